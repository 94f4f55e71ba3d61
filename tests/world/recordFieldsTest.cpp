/*
 * Checks how permanent records in the store files turn into the calls that a new player receives.
 * Each test writes one record named "made" per store type, starts the server, signs a player up
 * and compares the entry sent for each type with what it expects. The stores must be written
 * before recordsOfANewPlayer runs, because that starts the server itself. The first test covers
 * which fields each type sends, the second how lists, pairs, missing values and values of the
 * wrong kind are sent.
 */
#include "support/gameTest.h"

namespace drelkan {
namespace {

class PermanentRecords : public GameTest {
protected:
    // Replaces the whole store file, so a test can store one record per type.
    void store(const std::string& storeType, const Table& record) {
        writeJson("recordstore/" + storeType + ".json", Table{{"permanentRecords", Table{{"made", record}}}});
    }

    // By store type.
    std::map<std::string, Table> recordsOfANewPlayer() {
        setSetting("useInstancedSpawn", false);
        startServer();
        const Client alice = client("Alice");
        signUp(alice);
        std::map<std::string, Table> received;
        for (const SentPacket& packet : alice.packets("SendRecordDynamic")) {
            const auto type = static_cast<RecordType>(*packet.fields["SetRecordType"].number());
            for (const Table& entry : packet.entries) {
                // Other records that a new player is sent are skipped. The name is looked at as
                // well, because a cell's record is known by its name and has no id.
                if (entry["SetRecordId"] != "made" && entry["SetRecordName"] != "made") continue;
                // Emplace refuses a key that is already there, so this also fails when a type's
                // record is sent twice.
                EXPECT_TRUE(received.emplace(enumerations::storeTypeName(type), entry).second);
            }
        }
        return received;
    }
};

TEST_F(PermanentRecords, EachTypeSendsItsOwnFieldsAndNoOthers) {
    const std::string item = "name model icon weight value script ";
    const std::string enchanted = item + "enchantmentId enchantmentCharge ";
    const std::string actor = "name level health magicka fatigue aiFight aiFlee aiAlarm aiServices script ";
    const std::string damage = "damageChop damageSlash damageThrust ";
    // Lists what is expected beyond baseId, which each type sends. A game setting sends one
    // variable: the record also has floatVar and stringVar, but intVar goes before them.
    const std::map<std::string, std::string> fieldsByType = {
        {"activator", "name model script"},
        {"apparatus", item + "subtype quality"},
        {"armor", enchanted + "subtype health armorRating parts"},
        {"bodypart", "subtype part model race vampireState flags"},
        {"book", enchanted + "text scrollState skillId"},
        {"cell", ""},
        {"clothing", enchanted + "subtype parts"},
        {"container", "name model weight flags script items"},
        {"creature", actor + damage + "model subtype scale bloodType soulValue flags items"},
        {"door", "name model openSound closeSound script"},
        {"enchantment", "subtype cost charge flags effects"},
        {"gamesetting", "intVar"},
        {"ingredient", item + "effects"},
        {"light", item + "sound time radius color flags"},
        {"lockpick", item + "quality uses"},
        {"miscellaneous", item + "keyState"},
        {"npc", actor + "inventoryBaseId gender race hair head class autoCalc faction items"},
        {"potion", item + "autoCalc effects"},
        {"probe", item + "quality uses"},
        {"repair", item + "quality uses"},
        {"script", "scriptText"},
        {"sound", "sound volume minRange maxRange"},
        {"spell", "name subtype cost flags effects"},
        {"static", "model"},
        {"weapon", enchanted + damage + "subtype health speed reach flags"},
    };
    // The calls that are not named after their field.
    const Table irregular = json(R"({
        "part": "SetRecordBodyPartType", "intVar": "SetRecordIntegerVariable", "aiFight": "SetRecordAIFight",
        "aiFlee": "SetRecordAIFlee", "aiAlarm": "SetRecordAIAlarm", "aiServices": "SetRecordAIServices",
        "effects": "AddRecordEffect", "parts": "AddRecordBodyPart", "items": "AddRecordInventoryItem"})");

    // One record has every field of every type, each with a value of its own.
    Table record = json(R"({"baseId": "base", "floatVar": 1.5, "stringVar": "text",
        "vampireState": true, "scrollState": true, "keyState": true, "color": {"red": 1, "green": 2, "blue": 3},
        "damageChop": {"min": 1, "max": 2}, "damageSlash": {"min": 3, "max": 4}, "damageThrust": {"min": 5, "max": 6},
        "effects": [{"id": 1}], "parts": [{"partType": 2}], "items": [{"id": "gold"}]})");
    // The size grows with each field that is added, so no two added fields share a value and a
    // mix-up shows. The record starts with 13 members, so name becomes 13, model 14 and script 15.
    for (const auto& [type, fields] : fieldsByType) {
        for (const std::string& field : split(fields, " ")) {
            if (!record.contains(field)) record.set(field, record.size());
        }
    }
    for (const auto& [type, fields] : fieldsByType) store(type, record);

    auto received = recordsOfANewPlayer();
    // Must stop the test here, for the lookup by type below would quietly add an empty entry for a
    // type that was never sent.
    ASSERT_THAT(received, SizeIs(25));
    for (const auto& [type, fields] : fieldsByType) {
        SCOPED_TRACE(type);
        Table& entry = received[type];
        // The identifier is dropped first, since it is "made" and not a value from the record.
        entry.erase(type == "cell" ? "SetRecordName" : "SetRecordId");
        for (const std::string& field : split("baseId " + fields, " ")) {
            const std::string call =
                irregular.contains(field) ? irregular[field].toString() : "SetRecord" + capitalizeFirstLetter(field);
            // Compared as text, because a number given for a text field is sent as text. The exact
            // form of lists and pairs is left to the next test.
            EXPECT_EQ(entry[call].toString(), record[field].toString()) << field;
            // Each checked call is removed, so whatever is left at the end is a field that this
            // type should not have sent.
            entry.erase(call);
        }
        EXPECT_EQ(entry, Table());
    }
}

// Wrong kinds are left out without spoiling their neighbours: the weapon loses a damage without
// its max, a damage of 7, a name that is a list and a value that is a word, but keeps its chop of
// 1 to 5. Where another value can stand in, it does: autoCalc becomes flag 1, an unusable intVar
// gives way to stringVar, "0.5" is read as a number, and a radius of 1e99 is limited to
// 2147483647.
TEST_F(PermanentRecords, ListsPairsAndStandInsAreSentAndValuesOfTheWrongKindDoNoHarm) {
    // In lists, an entry that is no object is dropped, while one that lacks its id is sent with
    // -1, or with an empty text for an item. A missing count is not sent at all. An ingredient's
    // effects go by position and stop at four: with 1, 3 and 5 given, places 2 and 4 are filled
    // with -1 and the fifth is ignored.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"enchantment", R"({"autoCalc": true, "effects": "none"})", R"({"SetRecordFlags": 1})"},
        {"gamesetting", R"({"intVar": {}, "stringVar": 12})", R"({"SetRecordStringVariable": "12"})"},
        {"light", R"({"color": {"red": 255, "green": 200, "blue": 100}, "radius": 1e99, "weight": "0.5"})",
         R"({"SetRecordColor": [255, 200, 100], "SetRecordRadius": 2147483647, "SetRecordWeight": 0.5})"},
        {"weapon", R"({"damageChop": {"min": 1, "max": 5}, "damageSlash": {"min": 1}, "damageThrust": 7,
                       "name": ["a"], "value": "dear"})",
         R"({"SetRecordDamageChop": [1, 5]})"},
        {"armor", R"({"parts": [{"partType": 0, "malePart": "m"}, {"femalePart": "f"}, 4,
                                {"partType": 1, "femalePart": "f"}]})",
         R"({"AddRecordBodyPart": [{"SetRecordBodyPartType": 0, "SetRecordBodyPartIdForMale": "m"},
                                   {"SetRecordBodyPartType": -1, "SetRecordBodyPartIdForFemale": "f"},
                                   {"SetRecordBodyPartType": 1, "SetRecordBodyPartIdForFemale": "f"}]})"},
        {"container", R"({"items": [{"id": "gold", "count": 9}, null, {"id": "key"}, {"count": 2}]})",
         R"({"AddRecordInventoryItem": [{"SetRecordInventoryItemId": "gold", "SetRecordInventoryItemCount": 9},
                                        {"SetRecordInventoryItemId": "key"},
                                        {"SetRecordInventoryItemId": "", "SetRecordInventoryItemCount": 2}]})"},
        {"spell", R"({"effects": [{"id": 7}, {"magnitudeMin": 5}]})",
         R"({"AddRecordEffect": [{"SetRecordEffectId": 7},
                                 {"SetRecordEffectId": -1, "SetRecordEffectMagnitudeMin": 5}]})"},
        {"ingredient", R"({"effects": {"1": {"id": 7}, "3": {"id": 8}, "5": {"id": 9}}})",
         R"({"AddRecordEffect": [{"SetRecordEffectId": 7}, {"SetRecordEffectId": -1}, {"SetRecordEffectId": 8},
                                 {"SetRecordEffectId": -1}]})"},
    };
    for (const auto& [type, record, sent] : cases) store(type, json(record));

    auto received = recordsOfANewPlayer();
    for (const auto& [type, record, sent] : cases) {
        received[type].erase("SetRecordId");
        // The whole entry is compared, so an extra call fails as well. A type that was never sent
        // appears here as an empty table and fails too.
        EXPECT_EQ(received[type], json(sent)) << type;
    }
}

}  // namespace
}  // namespace drelkan
