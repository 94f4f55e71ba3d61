// Every collection that a stored record keeps has a row that says who grows it and, where a client does, what bounds
// it.
#include <boost/describe.hpp>
#include <boost/mp11.hpp>

#include <algorithm>
#include <concepts>
#include <optional>
#include <ranges>
#include <set>
#include <string>
#include <type_traits>
#include <utility>

#include "core/packetBounds.h"
#include "host/getters.h"
#include "lib/boxed.h"
#include "records/cellRecord.h"
#include "records/playerRecord.h"
#include "records/storeRecord.h"
#include "records/worldRecord.h"

namespace drelkan {
namespace {

using namespace testing;

// What may be absent, with the type of what it holds; a member kept on the heap is such an optional too.
template <typename T>
struct Optional : std::false_type {};
// Only the specialisations define type, so asking for the held type of anything else does not
// compile. Callers test isOptional first, inside if constexpr.
template <typename T>
struct Optional<std::optional<T>> : std::true_type {
    using type = T;
};
template <typename T>
struct Optional<Boxed<T>> : std::true_type {
    using type = T;
};
template <typename T>
constexpr bool isOptional = Optional<T>::value;
template <typename T>
using OptionalValue = typename Optional<T>::type;

template <typename T>
constexpr bool isPair = false;
// A map's entries are pairs with a const key. They match as well, since K is then deduced as
// const.
template <typename K, typename V>
constexpr bool isPair<std::pair<K, V>> = true;

// Texts are ranges of characters, so they are excluded by their conversion to string_view. Table
// is named outright, so it counts whatever its own interface looks like.
template <typename T>
concept Collection = std::same_as<T, Table> ||(std::ranges::range<T> && !std::convertible_to<T, std::string_view>);

// The paths of the collections that a record of type T keeps, as the table names them.
class CollectionWalk {
public:
    // A set, because the same path can be reached more than once and must still ask for just one
    // row.
    std::set<std::string> paths;

    // Works on types alone, so no record is ever built. It sees the public members, inherited ones
    // included, that the type's Boost.Describe description lists; a member left out of the
    // description would go unnoticed.
    template <typename T>
    void members(const std::string& path) {
        using Members =
            boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;
        // mp_for_each hands over one descriptor object per member, and decltype takes the member's
        // type from its pointer without evaluating anything.
        boost::mp11::mp_for_each<Members>([&](auto member) {
            using Member = std::remove_cvref_t<decltype(std::declval<T&>().*member.pointer)>;
            value<Member>(path + "." + member.name);
        });
    }

private:
    template <typename T>
    void value(const std::string& path) {
        // The wrapper is removed without adding to the path, so an optional list has the same path
        // as a plain one.
        if constexpr (isOptional<T>) {
            value<OptionalValue<T>>(path);
        } else if constexpr (Collection<T>) {
            paths.insert(path);
            // A Table gets its path but is not entered, as it has no fixed entry type to follow.
            if constexpr (!std::same_as<T, Table>) entries<std::ranges::range_value_t<T>>(path);
        } else if constexpr (boost::describe::has_describe_members<T>::value) {
            members<T>(path);
        }
    }

    // A collection inside an entry is covered by the row of the outer one; a record inside it has rows of its own.
    template <typename E>
    void entries(const std::string& path) {
        // Only the mapped value is followed, since keys do not hold collections that need a row.
        if constexpr (isPair<E>) {
            entries<std::remove_cvref_t<typename E::second_type>>(path);
        } else if constexpr (isOptional<E>) {
            entries<OptionalValue<E>>(path);
        } else if constexpr (Collection<E> && !std::same_as<E, Table>) {
            // Goes deeper without inserting a path. A list of lists of records named T.a thus
            // gives T.a, plus T.a.b for a collection b inside the record.
            entries<std::ranges::range_value_t<E>>(path);
        } else if constexpr (boost::describe::has_describe_members<E>::value) {
            // Returns to members with the outer path, where collections are recorded again.
            members<E>(path);
        }
    }
};

// Every type of record that is stored in a file of its own, by the name that the tables use.
template <typename Visit>
void forEachStoredType(const Visit& visit) {
    // The type is passed explicitly because no argument carries it, and the word template is
    // needed because the type of visit is itself a template parameter. A new stored type has to be
    // added here, or neither its collections nor its budget are checked.
    visit.template operator()<PlayerRecord>("PlayerRecord");
    visit.template operator()<WorldRecord>("WorldRecord");
    visit.template operator()<CoreVariables>("CoreVariables");
    visit.template operator()<LegacySharedProgress>("LegacySharedProgress");
    visit.template operator()<CellRecord>("CellRecord");
    visit.template operator()<StoreRecord>("StoreRecord");
}

std::set<std::string> storedPaths() {
    CollectionWalk walk;
    forEachStoredType([&]<typename T>(const std::string& type) { walk.members<T>(type); });
    return walk.paths;
}

TEST(StoredCollections, EachHasOneRowThatSaysWhoGrowsIt) {
    const std::set<std::string> stored = storedPaths();
    std::set<std::string> rows;
    for (const StoredCollection& row : storedCollections()) {
        SCOPED_TRACE(row.path);
        // The second half of emplace's result is false when the path was there before, which
        // exposes a duplicate row.
        EXPECT_TRUE(rows.emplace(row.path).second) << "a second row";
        EXPECT_TRUE(stored.contains(std::string(row.path))) << "a row for no collection of a record";
        // Comparing the two as booleans works both ways: a client's row without a bound fails, and
        // so does a bound on a row that something else grows.
        EXPECT_EQ(row.bound.has_value(), row.grower == Grower::Client) << "a client's collection needs a bound";
        EXPECT_FALSE(row.reason.empty());
    }
    // The loop above finds rows without a collection; this one finds collections without a row.
    // Together they force the table and the records to match exactly.
    for (const std::string& path : stored) {
        EXPECT_TRUE(rows.contains(path)) << path << " has no row: decide who grows it, and bound it if a client does";
    }
}

TEST(StoredCollections, EveryBoundHasASetting) {
    std::set<Bound> seen;
    for (const BoundRow& row : boundRows()) {
        EXPECT_TRUE(seen.insert(row.bound).second);
        EXPECT_THAT(row.key, StartsWith("most "));
    }
    // Looks from the other side: every bound that a collection names must be among the settings
    // gathered above.
    for (const StoredCollection& row : storedCollections()) {
        if (row.bound) {
            EXPECT_TRUE(seen.contains(*row.bound)) << row.path;
        }
    }
}

TEST(TextBounds, EveryTextGetterHasOneRow) {
    std::set<std::string_view> texts;
    for (const ListedGetter& getter : listedGetters()) {
        // Cells and regions are answered as texts too, so all three kinds need a row.
        const bool isText = getter.answer == GetterAnswer::Text || getter.answer == GetterAnswer::Cell ||
                            getter.answer == GetterAnswer::Region;
        if (isText) texts.insert(getter.name);
    }
    std::set<std::string_view> rows;
    for (const TextGetter& row : textGetters()) {
        SCOPED_TRACE(row.getter);
        EXPECT_TRUE(rows.insert(row.getter).second) << "a second row";
        EXPECT_TRUE(texts.contains(row.getter)) << "a row for no getter that answers a text";
        EXPECT_FALSE(row.reason.empty());
        // A row may go without a bound, in which case its reason is all that explains why. With
        // one, the key must speak of bytes, since a count of entries would not limit the length of
        // a text.
        if (row.bound) {
            const auto bound = std::ranges::find(boundRows(), *row.bound, &BoundRow::bound);
            EXPECT_THAT(bound->key, StartsWith("most bytes of ")) << "a text is bounded in bytes";
        }
    }
    for (const std::string_view getter : texts) {
        EXPECT_TRUE(rows.contains(getter)) << getter
                                           << " answers a text and has no row: bound its bytes, or say that the host "
                                              "chooses it";
    }
}

TEST(FileBudgets, EveryStoredTypeHasABudget) {
    std::set<std::string> types;
    // Only the name is used here; the type parameter is there because the shared visitor passes
    // it.
    forEachStoredType([&]<typename T>(const std::string& type) { types.insert(type); });
    std::set<std::string_view> rows;
    for (const StoredBudget& row : storedBudgets()) {
        SCOPED_TRACE(row.type);
        EXPECT_TRUE(rows.insert(row.type).second) << "a second row";
        EXPECT_TRUE(types.contains(std::string(row.type))) << "a row for no stored type";
        // The projection compares the bound field of each row with the budget, and the matching
        // row then supplies the key and the scope.
        const auto budget = std::ranges::find(boundRows(), row.budget, &BoundRow::bound);
        EXPECT_THAT(budget->key, StartsWith("most bytes of ")) << "a budget is in bytes";
        EXPECT_EQ(budget->scope, BoundScope::Holder);
    }
    // The reverse check, so that a stored type cannot be added to the visitor without also getting
    // a budget.
    for (const std::string& type : types) {
        EXPECT_TRUE(rows.contains(type)) << type << " is stored and has no budget";
    }
}

}  // namespace
}  // namespace drelkan
