/*
 * Checks how the server collects a list of quest items from its clients and keeps it in a JSON
 * file. A client that has been asked uploads in stages: 1 declares the list, 2 carries entries and
 * 3 completes it. Depending on the settings and the sender's rank, one valid upload is enough or
 * several accounts must agree. The tests send whole or spoiled uploads, then look at the requests,
 * the log, the stored file and the index in memory.
 */
#include "instancing/questIndexStore.h"
#include "logic/game.h"
#include "support/gameTest.h"

namespace drelkan {
namespace {

constexpr const char* store = "custom/questIndex.json";
// The modes a client can be sent in SendQuestIndexRequest, as collected by requestsTo().
constexpr int off = 0, verify = 1, upload = 2;

// The packets of one upload.
struct Upload {
    // Must stay the first member: the initializers of hash and declared read it, and members are
    // initialized in order of declaration.
    Strings entries;
    std::string key = "0123456789abcdef";
    // Covers the lower-cased entries joined by line breaks, so {"Amulet", "ring"} is hashed as
    // "amulet\nring". It is computed once; changing the entries of a finished Upload leaves the
    // old hash in place.
    std::string hash = QuestIndexStore::Hash(toLower(join(entries, "\n")));
    int declared = static_cast<int>(entries.size());

    // The same fields go out at every stage; just the stage number differs.
    Table packet(int stage) const {
        Table answers{{"GetQuestIndexStage", stage},
                      {"GetQuestIndexContentKey", key},
                      {"GetQuestIndexHash", hash},
                      {"GetQuestIndexEntryCount", declared},
                      {"GetQuestIndexChunkSize", entries.size()}};
        for (const std::string& entry : entries) answers.subtable("GetQuestIndexChunkEntry").append(entry);
        return answers;
    }
    void sendFrom(const Client& player, std::initializer_list<int> stages = {1, 2, 3}) const {
        for (const int stage : stages) player.send("OnPlayerQuestIndex", {}, packet(stage));
    }
};

class QuestIndex : public GameTest {
protected:
    QuestIndexStore& index() { return game().modules.feature<QuestIndexStore>(); }

    // Reads the host's calls rather than the client's inbox and picks them by pid, so the result
    // can span several connections.
    std::vector<double> requestsTo(const Client& player) const {
        std::vector<double> modes;
        for (const Values& call : calls("SendQuestIndexRequest")) {
            if (call[0] == valueOf(player.pid)) modes.push_back(*call[1].number());
        }
        return modes;
    }

    const Upload honest{{"Amulet", "ring"}};
};

TEST(QuestIndexHash, IsTheOneThatClientsCompute) {
    EXPECT_EQ(QuestIndexStore::Hash(""), "0000000000000000");
    EXPECT_EQ(QuestIndexStore::Hash("abc"), "001998f2001bfc86");
    // A byte above 127 counts as 255, not as a negative char, which would change the digits.
    EXPECT_EQ(QuestIndexStore::Hash("\xff"), "000000ff000000ff");
}

TEST_F(QuestIndex, TheFirstValidUploadWinsAndIsReusedAfterARestart) {
    startServer();
    const Client alice = join("Alice"), bob = join("Bob");
    const Upload late{{"sword"}};
    // Bob begins before Alice and tries to finish after her. By then her list is in use, so his is
    // dropped and he is told to stop.
    late.sendFrom(bob, {1, 2});
    Upload{{"Amulet", "", "amulet", "r\xe9ng\xff"}}.sendFrom(alice);
    late.sendFrom(bob, {3, 1, 1});

    EXPECT_THAT(requestsTo(bob), ElementsAre(upload, off));
    // Bob sends stage 1 three times in all, yet the difference is logged once.
    EXPECT_THAT(logLines(), Contains(HasSubstr("Bob (1) reports content key")).Times(1));
    // The stored count is that of the upload, with the empty entry and the repeated one. After the
    // restart the status says 2, since only "amulet" and the name with the high bytes remain.
    EXPECT_THAT(readJson(store), Holds({{"entryCount", 4},
                                        {"generatedBy", "alice"},
                                        {"generatedAt", now()},
                                        {"generationMode", "automatic-first-valid-client-x020"}}));

    restartServer();
    EXPECT_EQ(index().GetStatus().entryCount, 2);
    EXPECT_TRUE(index().IsQuestItem("AMULET"));
    EXPECT_TRUE(index().IsQuestItem("r\xe9ng\xff"));
    EXPECT_FALSE(index().IsQuestItem("sword"));
    forget();
    logIn(alice);
    alice.disconnect();
    setSetting("questIndexVerifyOnLogin", true);
    wait(3000);
    logIn(alice);
    // A login normally switches uploading off once an index exists; with the setting on, it asks
    // for verification instead.
    EXPECT_THAT(requestsTo(alice), ElementsAre(off, verify));
}

TEST_F(QuestIndex, ABadUploadIsDiscardedAndTheClientMayStartOver) {
    startServer();
    const Client alice = join("Alice");
    // Copies the honest upload and changes one member. The hash is not recomputed, so swapping the
    // two entries leads to a mismatch.
    const auto spoiled = [&](auto member, auto value) {
        Upload bad = honest;
        bad.*member = value;
        return bad;
    };
    const struct {
        Upload handshake, rest;
        const char* warning;
    } cases[] = {
        {honest, spoiled(&Upload::key, "0123456789abcde"), "Discarding malformed keys from Alice (0)"},
        {honest, spoiled(&Upload::key, "fedcba9876543210"), "changed keys mid-upload"},
        {honest, spoiled(&Upload::entries, Strings{"ring", "amulet"}), "Hash mismatch from Alice (0)"},
        {spoiled(&Upload::declared, 1), honest, "sent more entries than declared"},
        {spoiled(&Upload::declared, -1), honest, "sent more entries than declared"},
        {spoiled(&Upload::declared, 3), honest, "Incomplete upload from Alice (0) (2/3)"},
        {Upload{{"ring", std::string(257, 'x')}}, Upload{{"ring", std::string(257, 'x')}},
         "Alice (0) sent 257 bytes in GetQuestIndexChunkEntry, more than most bytes of a record id (256); discarding"},
        {spoiled(&Upload::declared, 2000000000), honest,
         "Alice (0) declares 2000000000 entries, more than questIndexMaxEntries (50000); discarding"},
    };
    for (const auto& [handshake, rest, warning] : cases) {
        forget();
        handshake.sendFrom(alice, {1});
        rest.sendFrom(alice, {2, 3});
        // Honest stages 2 and 3 without a new stage 1 must not complete anything, because the
        // spoiled upload has been thrown away as a whole.
        honest.sendFrom(alice, {2, 3});
        EXPECT_THAT(logLines(LogLevel::WARN), Contains(HasSubstr(warning)));
        ASSERT_FALSE(index().IsTrusted()) << warning;
    }
    honest.sendFrom(alice);
    EXPECT_TRUE(index().IsQuestItem("ring"));
}

TEST_F(QuestIndex, OnlyAClientThatWasAskedMayUpload) {
    startServer();
    const Client alice = join("Alice");
    honest.sendFrom(alice, {1, 2});
    alice.disconnect();

    // Takes over the pid that Alice left in the middle of her upload. His first stage 3 after the
    // password must not complete what she began.
    const Client stranger{*this, alice.pid, "Stranger"};
    stranger.connect();
    honest.sendFrom(stranger);
    stranger.answer(usualPassword);
    honest.sendFrom(stranger, {3, 1, 2, 3});
    // From here on the host lacks the function that asks for an upload, so the end of character
    // generation can't turn him into a client that was asked.
    host.withhold("SendQuestIndexRequest");
    stranger.send("OnPlayerEndCharGen");
    honest.sendFrom(stranger);

    EXPECT_FALSE(index().IsTrusted());
    // A host that does without the request is told once, as a warning.
    join("Bob");
    EXPECT_THAT(logLines(LogLevel::WARN), Contains(HasSubstr("Native QuestIndex API is unavailable")).Times(1));
    EXPECT_THAT(logLines(LogLevel::ERROR), Not(Contains(HasSubstr("Native QuestIndex API"))));
}

TEST_F(QuestIndex, AQuorumCountsAccountsThatSentTheSameList) {
    setSetting("questIndexRequireQuorum", true);
    startServer();
    const Client mallory = join("Mallory"), alice = join("Alice"), bob = join("Bob");
    const Upload forged{{"amulet\nring"}};
    // One entry with a line break in it joins to the same text as two entries. Equal hashes are
    // thus no proof of equal lists, and Mallory's upload must not back Alice's.
    ASSERT_EQ(forged.hash, honest.hash);
    forged.sendFrom(mallory);
    honest.sendFrom(alice);
    alice.disconnect();
    logIn(alice);
    // The same account again, after a new login, still counts once. It takes Bob's upload to reach
    // the quorum.
    honest.sendFrom(alice);
    EXPECT_FALSE(index().IsTrusted());

    honest.sendFrom(bob);
    EXPECT_THAT(readJson(store), Holds({{"generationMode", "quorum"}, {"entries", Table::array({"amulet", "ring"})}}));
}

TEST_F(QuestIndex, AListLongerThanTheSettingAllowsIsRefused) {
    setSetting("questIndexMaxEntries", 2);
    startServer();
    const Client alice = join("Alice");
    Upload{{"amulet", "ring", "sword"}}.sendFrom(alice);
    EXPECT_THAT(logLines(LogLevel::WARN), Contains(HasSubstr("Alice (0) declares 3 entries")));
    EXPECT_FALSE(index().IsTrusted());
    // Two entries are exactly the limit and are accepted.
    honest.sendFrom(alice);
    EXPECT_TRUE(index().IsQuestItem("ring"));
}

TEST_F(QuestIndex, AnAccountBacksOnlyTheLastListThatItSent) {
    setSetting("questIndexRequireQuorum", true);
    startServer();
    const Client mallory = join("Mallory"), alice = join("Alice");
    // Each login brings a new request, so Mallory can send one list after another. Every new list
    // has to withdraw the account's support for the one before.
    for (const char* item : {"sword", "shield", "helmet"}) {
        Upload{{item}}.sendFrom(mallory);
        mallory.disconnect();
        logIn(mallory);
    }
    honest.sendFrom(mallory);
    EXPECT_EQ(index().GetStatus().pendingConfirmations.size(), 1);

    // Had Mallory's first list still counted, this second vote for "sword" would have reached the
    // quorum.
    Upload{{"sword"}}.sendFrom(alice);
    EXPECT_FALSE(index().IsTrusted());
    alice.disconnect();
    logIn(alice);
    honest.sendFrom(alice);
    EXPECT_TRUE(index().IsQuestItem("ring"));
}

TEST_F(QuestIndex, StaffNeedNoQuorumAndAResetAsksEveryoneAgain) {
    setSetting("questIndexRequireQuorum", true);
    startServer();
    const Client alice = join("Alice", Rank::Moderator);
    honest.sendFrom(alice);
    EXPECT_EQ(readJson(store)["generationMode"], "staff");

    index().Reset();
    EXPECT_FALSE(index().IsQuestItem("ring"));
    EXPECT_THAT(requestsTo(alice), ElementsAre(upload, off, upload));
    // Reset() empties the index in memory but leaves the stored list, which the restart brings
    // back.
    restartServer();
    EXPECT_TRUE(index().IsQuestItem("ring"));
}

TEST_F(QuestIndex, ADamagedFileIsNotTrustedAndIsReplaced) {
    const std::pair<std::string, const char*> cases[] = {
        {"{\"entries\": [", "is unreadable"},
        {R"({"contentKey": "k", "indexHash": "0000003100000031", "entries": [1]})", "is unreadable"},
        {R"({"contentKey": "k", "indexHash": "001998f2001bfc86", "entries": ["abd"]})", "Stored index hash mismatch"},
    };
    int players = 0;
    for (const auto& [text, error] : cases) {
        writeText(store, text);
        forget();
        startServer();
        EXPECT_THAT(logLines(LogLevel::ERROR), Contains(HasSubstr(error)));
        honest.sendFrom(join(fmt::format("Player{}", ++players)));
        EXPECT_EQ(readJson(store)["indexHash"], honest.hash);
        stopServer();
    }
}

TEST_F(QuestIndex, AFailedWriteIsReportedAndTriedAgain) {
    startServer();
    files.failWrites(store);
    const Client alice = join("Alice");
    honest.sendFrom(alice);
    // The failed write costs nothing while the server runs: the list is already in use.
    EXPECT_TRUE(index().IsTrusted());
    EXPECT_THAT(logLines(LogLevel::ERROR), Contains(HasSubstr("custom/questIndex.json cannot be written")));
    files.stopFailing();
    // Another player's joining is enough to have the write tried again.
    join("Bob");
    EXPECT_TRUE(hasFile(store));

    index().Reset();
    files.failWrites(store);
    Upload{{"sword"}}.sendFrom(alice);
    files.stopFailing();
    // Nobody joins between the failure and the restart, so the pending write has to be made up for
    // during the restart itself.
    restartServer();
    EXPECT_TRUE(index().IsQuestItem("sword"));
}

}  // namespace
}  // namespace drelkan
