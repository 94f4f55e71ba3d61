/*
 * The part of the codec that needs no template: lenient readers for single values, and the loops
 * that write and read a struct through its type-erased members. The templates in the header pass
 * in the member list, the struct as a bare pointer and, where it has one, its table of unknown
 * entries. Whatever cannot be read ends in a `JsonError` that says what was expected and what was
 * found.
 */
#include "lib/codec.h"

#include <fmt/format.h>

#include <algorithm>

namespace drelkan::codec::detail {

namespace {

constexpr std::size_t longestQuotation = 60;

std::string describe(const Value& value) {
    if (const std::string* text = value.text()) return fmt::format("\"{}\"", text->substr(0, longestQuotation));
    if (const Table* table = value.table()) return table->length() == table->size() ? "a list" : "an object";
    return value.isNil() ? "null" : value.toString();
}

[[noreturn]] void reject(const Value& found, std::string_view expected) {
    throw JsonError(fmt::format("expected {}, found {}", expected, describe(found)));
}

// The pointer leads into the caller's span; null means that no member has the name.
const Member* findMember(std::span<const Member> members, std::string_view name) {
    const auto found = std::ranges::find(members, name, &Member::name);
    return found == members.end() ? nullptr : &*found;
}

// A number as the key matches no member, so such an entry counts as unknown.
const Member* findMember(std::span<const Member> members, const Key& key) {
    return key.text() ? findMember(members, std::string_view(*key.text())) : nullptr;
}

bool isListed(std::span<const std::string> names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

}  // namespace

// Takes 1, 0 and the texts "true" and "false" for flags as well; any other number or text is
// refused.
bool readBoolean(const Value& in) {
    if (const auto flag = in.boolean()) return *flag;
    if (in == Value(1) || in == Value("true")) return true;
    if (in == Value(0) || in == Value("false")) return false;
    reject(in, "true or false");
}

double readNumber(const Value& in) {
    if (const auto number = in.toNumber()) return *number;
    if (const auto flag = in.boolean()) return *flag ? 1 : 0;
    reject(in, "a number");
}

std::string readText(const Value& in) {
    if (!in.text() && !in.number()) reject(in, "a text");
    return in.toString();
}

// The reference leads into `in`, which must outlive it.
const Table& readTable(const Value& in) {
    if (!in.table()) reject(in, "an object or a list");
    return *in.table();
}

double readNumberKey(const Key& key) {
    if (key.number()) return *key.number();
    const auto number = parseNumber(*key.text());
    if (!number) reject(*key.text(), "a number as the key");
    return *number;
}

// Holes vanish because only the order of the keys counts: an object with the keys "10", "2" and
// "5" gives the elements of 2, 5 and 10. The pointers lead into the table of `in`.
std::vector<const Table::Entry*> readElements(const Value& in) {
    const Table& table = readTable(in);
    std::vector<const Table::Entry*> elements;
    elements.reserve(table.size());
    for (const Table::Entry& entry : table) elements.push_back(&entry);
    // An empty table leaves here too, so there is a first element below.
    if (table.length() == table.size()) return elements;

    // Sorting a single element would not look at its key.
    readNumberKey(elements.front()->key);
    // Sorted as numbers, since as text "10" would come before "2". Keys of equal value keep the
    // table's order.
    std::ranges::stable_sort(elements, {}, [](const Table::Entry* entry) { return readNumberKey(entry->key); });
    return elements;
}

void rejectText(const std::string& text) {
    throw JsonError(describe(text) + " does not have the expected form");
}

// Writes in three passes: the names in `keyOrder`, the remaining members as declared, then the
// remaining unknown entries. With members a and b, an unknown x and the order x, b, the result is
// x, b, a.
void writeStruct(JsonWriter& out, std::span<const Member> members, const void* owner, const Table* unknown,
                 std::span<const std::string> keyOrder) {
    out.beginObject();
    for (std::size_t i = 0; i < keyOrder.size(); ++i) {
        const std::string& name = keyOrder[i];
        // A name that `keyOrder` repeats is written at its first place only, as an object must not
        // get the same key twice.
        if (isListed(keyOrder.first(i), name)) continue;
        if (const Member* member = findMember(members, std::string_view(name))) {
            member->write(out, name, owner);
        } else if (unknown && unknown->contains(name)) {
            out.key(name);
            out.value((*unknown)[name]);
        }
    }
    for (const Member& member : members) {
        if (keyOrder.empty() || !isListed(keyOrder, member.name)) member.write(out, member.name, owner);
    }
    if (unknown) {
        for (const Table::Entry& entry : *unknown) {
            const bool isOrdered = entry.key.text() && isListed(keyOrder, *entry.key.text());
            // An unknown entry that shares its name with a member is left out, so the member's
            // value stands alone.
            if (!isOrdered && !findMember(members, entry.key)) out.member(entry);
        }
    }
    out.endObject();
}

// Members are filled one by one, so an exception leaves `owner` with those read before it.
void readStruct(const Value& in, std::span<const Member> members, void* owner, Table* unknown) {
    const Table* table = in.table();
    // An empty table passes, since an empty list and an empty object look alike here.
    if (!table || (!table->empty() && table->length() == table->size())) reject(in, "an object");
    // Entries from an earlier read must not mix with those of this document.
    if (unknown) *unknown = Table();
    for (const auto& [key, value] : *table) {
        if (const Member* member = findMember(members, key)) {
            try {
                member->read(value, owner);
            } catch (const JsonError& error) {
                // Each level of nesting adds its member's name on the way out, so the error tells
                // where the value stands.
                throw error.within(member->name);
            }
        } else if (unknown) {
            unknown->set(key, value);
        }
    }
}

// A list has no names to order and ignores `keyOrder`. Any other table is written as a struct
// without members whose entries are all unknown.
void writeTable(JsonWriter& out, const Table& table, std::span<const std::string> keyOrder) {
    if (table.length() == table.size()) {
        out.table(table);
    } else {
        writeStruct(out, {}, nullptr, &table, keyOrder);
    }
}

}  // namespace drelkan::codec::detail
