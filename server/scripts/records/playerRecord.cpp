/*
 * Turns player records into JSON and back, and also accepts the shapes that older files have.
 * Absence is kept through a round trip: a setting without a value is stored as a word, and a
 * location remembers which groups of coordinates its file had. Return slots and profiles are read
 * leniently, so a bad value there costs only itself.
 */
#include "records/playerRecord.h"

#include "lib/codec.h"
#include "records/lenientReading.h"

namespace drelkan {

namespace {

using SettingsMembers = boost::describe::describe_members<PlayerSettings, boost::describe::mod_public>;
using Keys = std::span<const char* const>;

constexpr const char* followsServer = "default";
constexpr const char* positionKeys[] = {"posX", "posY", "posZ"};
constexpr const char* rotationKeys[] = {"rotX", "rotZ"};

template <typename T>
void writeSetting(JsonWriter& out, const std::optional<T>& setting) {
    setting ? codec::write(out, *setting) : out.text(followsServer);
}

// A rank is no optional, so it is written as itself and never as the word.
void writeSetting(JsonWriter& out, Rank rank) {
    codec::write(out, rank);
}

bool hasAll(const Value& object, Keys keys) {
    return std::ranges::none_of(keys, [&](const char* key) { return object[key].isNil(); });
}

// Takes out only zeros: with `posX` 5 alone in the file, `posY` and `posZ` go and `posX` stays, so
// the position reads as incomplete again.
void eraseZeros(Table& object, Keys keys) {
    for (const char* key : keys) {
        if (object[key] == Value(0)) object.erase(key);
    }
}

// Old files hold the base value in place of the object.
template <typename Statistic>
void readStatistic(const Value& in, Statistic& statistic) {
    // A bare 40 becomes `base` 40 and leaves the other members alone.
    in.table() ? codec::readMembers(in, statistic) : codec::read(in, statistic.base);
}

}  // namespace

void writeJson(JsonWriter& out, const PlayerSettings& settings) {
    out.beginObject();
    boost::mp11::mp_for_each<SettingsMembers>([&](auto member) {
        out.key(member.name);
        writeSetting(out, settings.*member.pointer);
    });
    for (const Table::Entry& entry : settings.unknown) out.member(entry);
    out.endObject();
}

void readJson(const Value& in, PlayerSettings& settings) {
    Value stored = in;
    if (Table* members = stored.table()) {
        boost::mp11::mp_for_each<SettingsMembers>([&](auto member) {
            // Taken out, the word counts as absent and is not decoded as the setting's own type.
            if (in[member.name] == Value(followsServer)) members->erase(member.name);
        });
        // Where old files kept the rank.
        if (!members->contains("staffRank")) {
            members->set("staffRank", in["admin"]);
            members->erase("admin");
        }
    }
    codec::readMembers(stored, settings);
}

void writeJson(JsonWriter& out, const PlayerLocation& location) {
    if (location.hasPosition && location.hasRotation) return codec::writeMembers(out, location);

    // A value that the file lacked must not come back as 0: the next login would move the character there.
    JsonWriter complete(JsonLayout::Compact);
    // Written out and parsed again, the record is a table from which single members can be erased.
    codec::writeMembers(complete, location);
    Value stored = parseJson(complete.finish());
    if (!location.hasPosition) eraseZeros(*stored.table(), positionKeys);
    if (!location.hasRotation) eraseZeros(*stored.table(), rotationKeys);
    out.value(stored);
}

void readJson(const Value& in, PlayerLocation& location) {
    codec::readMembers(in, location);
    // Asked of the input, since a missing coordinate and a stored 0 look alike once decoded.
    location.hasPosition = hasAll(in, positionKeys);
    location.hasRotation = hasAll(in, rotationKeys);
}

void readJson(const Value& in, Attribute& attribute) {
    readStatistic(in, attribute);
}

void readJson(const Value& in, Skill& skill) {
    readStatistic(in, skill);
}

void readJson(const Value& in, Spellbook& spellbook) {
    spellbook.clear();
    for (const Value& entry : codec::decode<std::vector<Value>>(in)) {
        // Old files wrap each id in an object.
        codec::read(entry.table() ? entry["spellId"] : entry, spellbook.emplace_back());
    }
}

void readJson(const Value& in, ReturnSlots& places) {
    if (!in.table()) return;
    for (const auto& [name, stored] : *in.table()) {
        Place place;
        readOrKeepDefault(stored, place);
        // A place that could not be read has no cell and is skipped. Entries already in `places`
        // stay, as nothing clears them.
        if (!place.cell.empty()) places[name.toString()] = std::move(place);
    }
}

void readJson(const Value& in, Profile& profile) {
    readMembersOrKeepDefaults(in, profile);
}

}  // namespace drelkan
