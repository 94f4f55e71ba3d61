/*
 * Builds custom records through chat: /storerecord gathers a draft for each type in the player's
 * account, and /createrecord turns it into a permanent or generated record. Alice, an admin, types
 * the commands, while Bob stands by to show what other clients are sent. The checks read replies,
 * packets, the account file and the record store files. A draft outlives both a restart and the
 * making of its record, so the order of lines within a test matters.
 */
#include "core/config.h"
#include "logic/game.h"
#include "logic/recordLayouts.h"
#include "support/gameTest.h"

namespace drelkan {
namespace {

class RecordBuilder : public GameTest {
protected:
    void SetUp() override {
        setSetting("useInstancedSpawn", false);
        startServer();
        alice = join("Alice", Rank::Admin);
        bob = join("Bob");
    }

    // Earlier chat is dropped first, so the result is the answer to this line alone.
    std::string replyTo(const std::string& line) {
        alice.forget();
        alice.say(line);
        return alice.chatText();
    }

    // The replies are not checked here, so a refused line would only show in what the test looks
    // at afterwards.
    void store(const std::string& type, const Strings& lines) {
        for (const std::string& line : lines) alice.say("/storerecord " + type + " " + line);
    }

    // Reads the draft from the account file, which is why Alice disconnects first. She is logged
    // in again before returning, so a test can go on typing, but what she had received before is
    // no longer a sound basis for a check.
    Value draft(const std::string& type) {
        alice.disconnect();
        const Value values = account(alice)["customVariables"]["storedRecords"][type];
        logIn(alice);
        return values;
    }

    Value storeFile(const std::string& type) { return readJson("recordstore/" + type + ".json"); }

    // Gives the ids in order of arrival, one for each record, which lets a test check that one
    // record came before another.
    static Values idsReceivedBy(const Client& player) {
        Values ids;
        for (const Table& entry : player.entries("SendRecordDynamic")) ids.push_back(entry["SetRecordId"]);
        return ids;
    }

    // Neither client is joined yet. SetUp assigns the joined ones once the server is running.
    Client alice{*this, Pid{}, ""};
    Client bob = alice;
};

struct Sample {
    std::string typed;
    Value stored;
};

// A value of the kind that the host takes for the field.
Sample sampleFor(const RecordField& field) {
    // The argument is only a tag from which the setter type is deduced. The field's setter is a
    // variant, and the alternative it holds tells which kind of value the field takes.
    const auto takes = [&]<typename Setter>(Setter) { return std::holds_alternative<Setter>(field.setter); };
    // The leading zeros show that text stays text: as a number, 007 would be stored as 7.
    if (takes(RecordField::Setter<std::string_view>())) return {"007", "007"};
    if (takes(RecordField::Setter<bool>())) return {"on", true};
    if (takes(RecordField::RangeSetter())) return {"2 9", Table{{"min", 2}, {"max", 9}}};
    if (takes(RecordField::ColorSetter())) return {"255 0 7", Table{{"red", 255}, {"green", 0}, {"blue", 7}}};
    return {"3", 3};
}

TEST_F(RecordBuilder, EveryFieldOfEveryTypeIsStoredAsItIsSentAndOutlivesAPowerCut) {
    // Each list pairs what is typed after "add" with the entry that must be stored. The values are
    // positional: in the effect, 14 is the id, 2 the rangeType, 5 the duration, and so on to the
    // skill, 4.
    const Table additions = json(R"({
        "effects": ["effect 14, 2, 5, 0, 1, 9, -1, 4", {"id": 14, "rangeType": 2, "duration": 5, "area": 0,
                    "magnitudeMin": 1, "magnitudeMax": 9, "attribute": -1, "skill": 4}],
        "parts": ["part 3, his arm, her arm", {"partType": 3, "malePart": "his arm", "femalePart": "her arm"}],
        "items": ["item iron arrow, 20", {"id": "iron arrow", "count": 20}]})");

    for (const RecordType type : enumerations::values<RecordType>()) {
        // Sound is not a type that /storerecord accepts, as the test of refusals shows.
        if (type == RecordType::SOUND) continue;
        const std::string name(enumerations::storeTypeName(type));
        SCOPED_TRACE(name);
        const RecordLayout& layout = *layoutOf(type);
        // The one setting beyond the layout's fields is the id. It is typed first and becomes the
        // key of the stored record, not one of its values.
        EXPECT_EQ(game().config.validRecordSettings.at(type).size(), layout.fields.size() + 1);

        Table expected;
        store(name, {"id my " + name});
        // Backwards, so that each stand-in is driven out by the field that it stands in for.
        for (const RecordField& field : layout.fields | std::views::reverse) {
            const Sample sample = sampleFor(field);
            EXPECT_THAT(replyTo(fmt::format("/storerecord {} {} {}", name, field.name, sample.typed)),
                        StartsWith("Storing "));
            // A fallback field is accepted when typed but must be gone from the finished record,
            // since the field it stands in for is typed later in this reversed order.
            if (!field.isFallback) expected.set(field.name, sample.stored);
        }
        if (layout.subList) {
            const Value& addition = additions[layout.subList->name];
            // Indexes into a Value list start at 1 here: addition[1] is the typed text and
            // addition[2] the expected entry.
            store(name, {"add " + addition[1].toString()});
            expected.set(layout.subList->name, Table::array({addition[2]}));
        }
        EXPECT_THAT(replyTo("/createrecord " + name), HasSubstr("saved as a permanent record"));
        // An id chosen by the player makes the record permanent, so it is looked for under
        // permanentRecords.
        EXPECT_EQ(storeFile(name)["permanentRecords"], Value(Table{{"my " + name, expected}}));
        EXPECT_EQ(bob.lastPacket("SendRecordDynamic").fields["SetRecordType"], static_cast<int>(type));
    }
    const std::vector<Table> sentAtOnce = bob.entries("SendRecordDynamic");
    // One record was made for each type that the loop did not skip.
    EXPECT_THAT(sentAtOnce, SizeIs(24));

    // The server is killed, not stopped, so no final save can help: each record must have reached
    // the disk when it was created. Bob then receives them all at login, in whatever order the
    // stores load.
    killServer();
    startServer();
    logIn(bob);
    EXPECT_THAT(bob.entries("SendRecordDynamic"), IsSupersetOf(sentAtOnce));
}

TEST_F(RecordBuilder, ARefusalSaysWhyAndStoresNothing) {
    const std::string tooFew = "Please provide the minimum number of arguments required.\n";
    const std::string badColor = "Please use three valid numerical values between 0 and 255 as the input for color\n";
    // Names are case-sensitive, so Model is refused where model is valid. A number must be finite:
    // inf and nan are refused, and so is 1e999, which is too large for a double. A skillId must
    // also be whole. Colours need three values up to 255, so 256 is the first one too high. A list
    // of bare commas counts as no arguments for an item.
    const std::pair<std::string, std::string> refusals[] = {
        {"static Model x", "Model is not a valid setting for static records. Try one of these:\nid, baseId, model\n"},
        {"npc gender Male", "Please use either 0/1 or female/male as the gender input.\n"},
        {"npc level 1 2", "Please use a valid numerical value as the input for level\n"},
        {"light weight inf", "Please use a valid numerical value as the input for weight\n"},
        {"book skillId 1.5", "Please use a valid numerical value as the input for skillId\n"},
        {"weapon damageChop 1", "Please use two valid numerical values as the input for damageChop\n"},
        {"weapon damageChop 1 1e999", "Please use two valid numerical values as the input for damageChop\n"},
        {"light color 0 0 256", badColor},
        {"light color -1 0 0", badColor},
        {"light color 1 2", badColor},
        {"book scrollState 2", "Please use a valid boolean as the input for scrollState\n"},
        {"npc add item", tooFew},
        {"npc add item , ,", tooFew},
        {"spell add effect nan, 1", "Please use a numerical value for the effect ID.\n"},
        {"armor add part ,", "Please use a numerical value for the part type.\n"},
        {"armor add effect 1", "effect is not a valid addition type for armor records.\n"},
        {"light add item torch", "item is not a valid addition type for light records.\n"},
        {"npc add spell fire", "spell is not a valid addition type for npc records.\n"},
    };
    for (const auto& [arguments, reply] : refusals) {
        EXPECT_EQ(replyTo("/storerecord " + arguments), reply);
        // A refusal leaves an empty table for the type. The type is the first word of the
        // arguments.
        EXPECT_EQ(draft(split(arguments, " ")[0]), Value(Table())) << arguments;
    }
    // The reply names the type in lower case even though it was typed with a capital.
    EXPECT_THAT(replyTo("/storerecord Sound id x"),
                AllOf(StartsWith("Record type sound is invalid. Please use one of the following valid types instead: "
                                 "activator, apparatus, "),
                      EndsWith(", weapon\n")));
}

TEST_F(RecordBuilder, ADraftIsEchoedShownKeptAcrossARestartAndCleared) {
    // The echo shows what was understood: the type in lower case, runs of blanks reduced to one,
    // and 05.0 read as the number 5. Gender is echoed as typed but stored as a number, so the
    // dialog below shows 0 for female. The item id 007 keeps its zeros.
    EXPECT_EQ(replyTo("/storerecord NPC name Old   Tom"), "Storing npc name with value Old Tom\n");
    EXPECT_EQ(replyTo("/storerecord npc gender female"), "Storing npc gender with value female\n");
    EXPECT_EQ(replyTo("/storerecord npc level 05.0"), "Storing npc level with value 5\n");
    EXPECT_EQ(replyTo("/storerecord npc add item 007"), "Added item 007 with count 1\n");

    restartServer();
    logIn(alice);
    store("npc", {"add item gold_001, 50", "print"});
    EXPECT_EQ(alice.lastDialog().id, game().config.customMenuIds.recordPrint);
    // The order of the fields is left open. The item added before the restart and the one added
    // after it must stand in the same list.
    EXPECT_THAT(
        split(alice.lastDialog().label, "\n"),
        UnorderedElementsAre(
            "You have the current values stored for a record of type npc:", "name: Old Tom", "gender: 0", "level: 5",
            AllOf(StartsWith("items: ["), HasSubstr("id: 007"), HasSubstr("], ["), HasSubstr("count: 50"))));

    EXPECT_EQ(replyTo("/storerecord npc clear"), "Clearing stored npc data\n");
    store("npc", {"print"});
    EXPECT_EQ(alice.lastDialog().label, "You have no values stored for a record of type npc.");
}

TEST_F(RecordBuilder, AnIngredientTakesFourEffectsHoweverTheAccountHoldsThem) {
    // The file is changed while Alice is offline, so that her login reads it and no save of hers
    // overwrites it.
    alice.disconnect();
    Table file = *account(alice).table();
    file.set("customVariables",
             json(R"({"storedRecords": {"ingredient": {"effects": {"1": {"id": 1}, "3": {"id": 2}}}}})"));
    writeJson("player/Alice.json", file);
    logIn(alice);

    // The account holds effects under the keys 1 and 3. The cap must count entries, not look at
    // the highest key: two are held, so two more fit and the fifth is refused. The finished list
    // is numbered without the gap.
    EXPECT_EQ(replyTo("/storerecord ingredient add effect 3"), "Added effect 3\n");
    // Values that are no usable number are left out one by one without refusing the effect. Here
    // x, inf and the attribute 1.5 go, the skill 2 in eighth place stays, and the ninth value, 99,
    // is ignored.
    store("ingredient", {"add effect 4, x, inf, x, x, x, 1.5, 2, 99"});
    EXPECT_EQ(replyTo("/storerecord ingredient add effect 5"),
              "You have already reached the cap of 4 effects on an ingredient record.\n");
    EXPECT_EQ(draft("ingredient")["effects"],
              Value(json(R"([{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4, "skill": 2}])")));
}

TEST_F(RecordBuilder, AnUnfitDraftBecomesNoRecord) {
    const std::string missing = " because it is missing the following required settings: ";
    // The cases run in order on the same drafts. The second armor case adds only an id, and its
    // reply depends on the enchantmentId left by the first. For the script, "id" without a value
    // leaves the id empty, so it is still missing.
    const std::tuple<std::string, Strings, std::string> cases[] = {
        {"static now", {}, "This command does not take more than 1 argument."},
        {"creature", {"name Rat", "model rat.nif"}, "As of now, you cannot create creatures from scratch"},
        {"npc", {"race nord"}, "You cannot create a record of type npc" + missing + "name, class, level\n"},
        {"script", {"id"}, "You cannot create a record of type script" + missing + "id\n"},
        {"enchantment", {"baseId fire"}, "Records of type enchantment require at least 1 effect.\n"},
        {"armor",
         {"baseId helm", "enchantmentId $drelk_enchantment_9"},
         "The generated enchantment record ($drelk_enchantment_9) you are trying to use for this armor record does "
         "not exist.\n"},
        {"armor",
         {"id helm"},
         "You cannot use a generated enchantment record ($drelk_enchantment_9) with a permanent record (helm).\n"},
    };
    for (const auto& [type, lines, reply] : cases) {
        store(type, lines);
        EXPECT_THAT(replyTo("/createrecord " + type), StartsWith(reply));
    }
    EXPECT_THAT(idsReceivedBy(bob), IsEmpty());
    // A refused record must not use up a number, or the generated ids would have gaps.
    EXPECT_EQ(storeFile("armor")["general"]["currentGeneratedNum"], 0);
}

TEST_F(RecordBuilder, GeneratedRecordsGetDefaultsHintsAndIdsThatAreNeverReused) {
    const std::string saved =
        "Your record has now been saved as a generated record that will be deleted when no longer used.\n";
    // An id without a value leaves the choice to the server, which makes the record a generated
    // one.
    store("npc", {"id", "name Tom", "race nord", "class guard", "level 3"});
    EXPECT_EQ(replyTo("/createrecord npc"), "autoCalc is defaulting to 1 for this record.\n" + saved +
                                                "You can spawn an instance of it using /spawnat <pid> $drelk_npc_1\n");
    store("book", {"baseId tome"});
    EXPECT_EQ(replyTo("/createrecord book"),
              "skillId is defaulting to -1 for this record.\n" + saved +
                  "You can place an instance of it using /placeat <pid> $drelk_book_1\n");
    // A spell cannot be placed or spawned, so its reply carries no hint.
    store("spell", {"name Spark"});
    EXPECT_EQ(replyTo("/createrecord spell"), saved);

    restartServer();
    logIn(alice);
    // The draft of the first npc is still there, so this line only adds a baseId to it. The
    // autoCalc default went into the first record but not back into the draft, and with a baseId
    // it is not applied again, so the second record lacks it. The restart must not set the count
    // back: the next id ends in 2.
    store("npc", {"baseId guard"});
    alice.say("/createrecord npc");
    EXPECT_EQ(storeFile("npc")["generatedRecords"], Value(json(R"({
        "$drelk_npc_1": {"name": "Tom", "race": "nord", "class": "guard", "level": 3, "autoCalc": 1},
        "$drelk_npc_2": {"name": "Tom", "race": "nord", "class": "guard", "level": 3, "baseId": "guard"}})")));
}

TEST_F(RecordBuilder, AGeneratedEnchantmentReachesThoseWhoLackItBeforeItsItem) {
    store("enchantment", {"add effect 14"});
    EXPECT_THAT(replyTo("/createrecord enchantment"), EndsWith("with an enchantmentId of $drelk_enchantment_1\n"));
    // Carol and Dave arrive after the enchantment was made, and Dave has not logged in yet. Bob
    // was there and was sent it, so his inbox is cleared to show only what the weapon brings.
    const Client latecomer = join("Carol");
    const Client stillAtTheDialog = connect("Dave");
    bob.forget();
    stillAtTheDialog.forget();

    store("weapon", {"baseId dagger", "enchantmentId $drelk_enchantment_1"});
    alice.say("/createrecord weapon");
    // The weapon refers to the enchantment by id, so a client must know the enchantment first. Bob
    // already has it and gets the weapon alone; the other two get both, in that order.
    EXPECT_THAT(idsReceivedBy(bob), ElementsAre("$drelk_weapon_1"));
    EXPECT_THAT(idsReceivedBy(latecomer), ElementsAre("$drelk_enchantment_1", "$drelk_weapon_1"));
    EXPECT_THAT(idsReceivedBy(stillAtTheDialog), ElementsAre("$drelk_enchantment_1", "$drelk_weapon_1"));
    EXPECT_EQ(storeFile("enchantment")["recordLinks"]["$drelk_enchantment_1"]["records"]["weapon"],
              Value(Table::array({"$drelk_weapon_1"})));

    // Making a record again under its id replaces it, also on the clients that have it.
    store("weapon", {"id $drelk_weapon_1", "name Sting"});
    // Unlike other typed ids, one with the generated prefix keeps the record among the generated
    // ones.
    EXPECT_THAT(replyTo("/createrecord weapon"), HasSubstr("saved as a generated record"));
    EXPECT_EQ(bob.lastPacket("SendRecordDynamic").entries.at(0)["SetRecordName"], "Sting");
}

TEST_F(RecordBuilder, ATypeWithoutAStoreIsRefused) {
    // Only the types named in this list get a store, and the server is restarted to apply it. The
    // draft is still accepted, so the refusal comes no earlier than /createrecord.
    setSetting("recordStoreLoadOrder", json(R"([["cell"], ["spell"]])"));
    restartServer();
    logIn(alice);
    store("static", {"model rock.nif"});
    EXPECT_EQ(replyTo("/createrecord static"), "This server has no record store for type static.\n");
}

}  // namespace
}  // namespace drelkan
