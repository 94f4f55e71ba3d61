// The same stories on both back ends.
#include "lib/codec.h"
#include "logic/game.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"
#include "support/gameTest.h"
#include "world/base.h"

namespace drelkan {
namespace {

// Every section, with values that no column expects and members that no struct knows.
constexpr std::string_view veteran = R"({
    "login": {"name": "O'Neil.", "note": "x"},
    "settings": {"staffRank": 2, "difficulty": 50.5, "consoleAllowed": true, "waitAllowed": false, "tier": [1, 2]},
    "character": {"race": "007", "gender": 5, "class": "custom", "modelOverride": "", "scar": {"left": true}},
    "customClass": {"name": "'); DROP TABLE player_login; --", "specialization": 2, "description": "a\\nb"},
    "location": {"cell": "-3, -2", "regionName": "coast", "posX": 0.1, "posY": -1e20, "posZ": 3, "rotX": 0, "rotZ": 1.5},
    "stats": {"level": 7, "levelProgress": 2.5, "experience": 10.25, "xpRewardKeys": ["book:a"], "luckyDay": 4},
    "attributes": {"Strength": {"base": 40, "damage": 1.5, "skillIncrease": 2, "cursed": true}, "Wit": 9},
    "skills": {"Block": {"base": 15, "progress": 0.75}},
    "equipment": {"0": {"refId": "helm", "charge": 10}, "16": {"refId": "sword", "rune": "x"}},
    "inventory": [{"refId": "gold", "count": 5000000000}, {"refId": "gem", "soul": "rat", "enchantmentCharge": 0.5},
                  {"refId": "gold", "count": 5000000000}, {"refId": "10", "poisonId": "bile", "maker": {"id": "007"}}],
    "spellbook": ["fire", "10"],
    "quickKeys": {"1": {"keyType": 1, "itemId": "fire"}},
    "journal": [{"type": 1, "quest": "q", "index": 10}],
    "customVariables": {"007": {"10": "text keys"}, "quote\"d": "a,b:{["},
    "guild\"hall": {"rooms": 3}
})";

// Each TEST_P below runs once per driver named at the end of the file, with the driver as its
// parameter.
class EitherStorage : public GameTest, public testing::WithParamInterface<const char*> {
protected:
    EitherStorage() { setSetting("databaseType", GetParam()); }

    // Returns a copy, which stays valid when the player object goes away, and looks the account up
    // by name, so the player need not be logged in.
    PlayerRecord stored(const std::string& name) { return game().logicHandler.GetPlayerByName(name)->data; }

    // The kill skips the saving of an orderly stop, so the new server knows only what was already
    // written.
    void crashAndStart() {
        killServer();
        startServer();
    }
};

TEST_P(EitherStorage, AFullAccountComesBackEqualAfterEitherKindOfSave) {
    startServer();
    const Client player = join("O'Neil.");
    // Holds pointers to two member functions, so both kinds of save go through the same steps. The
    // second round works on the account that the first one stored.
    for (const auto save : {&BasePlayer::quicksaveNow, &BasePlayer::SaveToDrive}) {
        PlayerRecord& record = live(player).data;
        const Login login = record.login;
        // Replaces the whole record, salt and hash included, and the veteran text has neither.
        // They are put back from the copy, as logIn below would fail without them.
        record = codec::decode<PlayerRecord>(json(veteran));
        record.login.passwordSalt = login.passwordSalt;
        record.login.passwordHash = login.passwordHash;
        // The length is given because the literal contains a zero byte at which a plain C string
        // would end. The bytes D0 and FF are not valid UTF-8 here, so the store must keep text
        // that JSON cannot hold as it stands.
        record.character.head = std::string("\xD0\0\xFF", 3);
        const Value expected = codec::toValue(record);
        ASSERT_TRUE((live(player).*save)());

        crashAndStart();
        EXPECT_EQ(codec::toValue(stored("O'Neil.")), expected);
        logIn(player);
        ASSERT_TRUE(live(player).IsLoggedIn());
    }
}

// Each string is one state of the lists, a letter per entry. "abcde" to "bcde" drops the first
// entry, "bde" one from the middle, "bdefg" adds two at the end, "xbdefg" one at the front, and
// "xg" cuts out the middle. The other runs cover duplicates, a swap and an emptied list.
TEST_P(EitherStorage, ListsKeepTheirOrderThroughEveryKindOfChange) {
    startServer();
    const Client player = join("Alice");
    for (const auto& steps : {std::vector<std::string_view>{"abcde", "bcde", "bde", "bdefg", "xbdefg", "xg"},
                              {"aaab", "ab", "ba"},
                              {"ab", ""}}) {
        PlayerRecord& record = live(player).data;
        for (const std::string_view ids : steps) {
            record.inventory.clear();
            record.spellbook.clear();
            record.equipment.clear();
            for (const char id : ids) {
                record.inventory.push_back({.refId = {id}});
                record.spellbook.emplace_back(1, id);
                // The letter chooses the slot: 'a' is 0 and 'x' is 23. Equal letters share a slot,
                // so "aaab" fills two.
                record.equipment[id - 'a'] = {.refId = {id}};
            }
            // Present for three letters or more and set to an empty Value otherwise, so "xg" must
            // also clear what "xbdefg" had saved.
            record.unknown.set("passing", ids.size() > 2 ? Value(ids) : Value());
            // Saving after every step takes the store from one state to the next; a single save at
            // the end would not exercise removals and moves.
            live(player).quicksaveNow();
        }
        const Value expected = codec::toValue(record);

        crashAndStart();
        EXPECT_EQ(codec::toValue(stored("Alice")), expected) << steps.back();
        logIn(player);
    }
}

// No save is called here, so what the crash leaves must have been written while the events were
// handled.
TEST_P(EitherStorage, TheWorldItsCounterAndItsCellsOutliveACrash) {
    setSetting("shareTopics", true);
    startServer();
    const Client alice = join("Alice");
    enter(alice, "Hall");
    BaseWorld& world = game().worldInstance;
    world.data.unknown.set("era", json(R"({"name": "third"})"));
    // The key looks like a number but must come back as the text "007", not as 7.
    world.data.kills["007"] = 3;
    world.coreVariables.unknown.set("seed", 12);
    world.coreVariables.hasRunStartupScripts = true;
    alice.send("OnPlayerTopic", {}, {{"GetTopicChangesSize", 1}, {"GetTopicId", "rumours"}});
    // The counter is raised to 41 before an object with that number is placed, as the two belong
    // together in the game.
    send("OnMpNumIncrement", {41});
    alice.send("OnObjectPlace", {"Hall"}, objects({{{"GetObjectRefId", "cup"}, {"GetObjectMpNum", 41}}}));
    const Value record = codec::toValue(world.data);

    crashAndStart();
    const BaseWorld& loaded = game().worldInstance;
    EXPECT_THAT(loaded.data.topics, ElementsAre("rumours"));
    EXPECT_EQ(loaded.data.unknown["era"], Value(json(R"({"name": "third"})")));
    EXPECT_EQ(codec::toValue(loaded.data.time), record["time"]);
    EXPECT_TRUE(loaded.data.kills.contains("007"));
    EXPECT_EQ(loaded.GetCurrentMpNum(), 41);
    EXPECT_EQ(loaded.coreVariables.unknown["seed"], Value(12));
    logIn(alice);
    // Entering the cell again makes the server send its objects, so the cup in the packet shows
    // that the cell itself was stored.
    enter(alice, "Hall");
    EXPECT_THAT(alice.entries("SendObjectPlace"), Contains(Holds{{"SetObjectRefId", "cup"}}));
}

TEST_P(EitherStorage, ANameInAnotherSpellingIsTheSameAccountAndNeedsItsPassword) {
    startServer();
    join("Bob.", Rank::Admin).disconnect();

    // Differs from "Bob." by a leading space, by case and by a comma for the dot, and still names
    // the same account.
    const Client impostor = connect(" BOB,");
    impostor.answer("guess");
    EXPECT_THAT(impostor.chatText(), HasSubstr("Incorrect password!"));
    EXPECT_FALSE(live(impostor).IsAdmin());
    // Creating an account must fail for a spelling that is already taken, or it would replace
    // Bob's password and rank.
    EXPECT_FALSE(live(impostor).CreateAccount());

    const Client bob = client("bob.");
    logIn(bob);
    EXPECT_TRUE(live(bob).IsAdmin());
}

// The driver's name becomes the suffix of the test name, which GoogleTest requires to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Storage, EitherStorage, testing::Values("json", "sqlite3"),
                         [](const auto& run) { return std::string(run.param); });

}  // namespace
}  // namespace drelkan
