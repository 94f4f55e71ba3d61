/*
 * Drives a server through simulated clients and compares what the speaker and the readers get as
 * chat lines or as boxes. says() forgets what was recorded and then sends, so the expectations
 * after it see that line alone; a plain say() lets results add up. The server keeps the channel,
 * the colour and the reading mode between lines, which makes the order of the rows in several case
 * tables part of the test. Settings and scripts are in place before startServer().
 */
#include "chat/fixture.h"
#include "core/customEventHooks.h"
#include "core/output.h"
#include "core/script.h"
#include "logic/game.h"

namespace drelkan {
namespace {

using Channels = ChatTest;

TEST_F(Channels, AVoiceCarriesStrictlyLessThanItsRangeAndStaysSelected) {
    startServer();
    Client alice = guest("Alice");
    Client bob = guest("Bob");
    struct Case {
        std::string command;
        double range;
        std::string tag;
    };
    const Case cases[] = {
        {"/w", 1000, "{SkyBlue} [quietly]"}, {"/shout", 3500, "{LightCoral} [loudly]"}, {"/s", 2500, ""}};
    for (const auto& [command, range, tag] : cases) {
        SCOPED_TRACE(command);
        // Alice stands at 0, 0, so Bob is range - 1 away on the plane. His height of 9000 exceeds
        // all three ranges, and he still has to hear her: height does not count.
        bob.set({{"GetPosX", 0}, {"GetPosY", range - 1}, {"GetPosZ", 9000}});
        says(alice, command + "  hi   there");
        EXPECT_THAT(alice.chat(), Are({"{SkyBlue}Alice" + tag + ": {LightSteelBlue}{White}hi there\n"}));
        alice.say("again");
        const std::string start = "{SkyBlue}Alice" + tag + ": {White}{White}";
        EXPECT_THAT(bob.chat(), Are({start + "hi there\n", start + "again\n"}));

        // A 3-4-5 triangle puts him at exactly the range: for /w that is 600 and 800, hence 1000.
        // Both coordinates are below the range, so a check per axis would still let him hear.
        bob.set({{"GetPosX", range * 3 / 5}, {"GetPosY", range * 4 / 5}});
        says(alice, "too far");
        EXPECT_THAT(bob.chat(), IsEmpty());
    }
    says(alice, "/w");
    EXPECT_THAT(boxes(alice), Are({"{SlateGray}Whisper mode enabled.{Default}"}));
}

TEST_F(Channels, EachKindReachesItsOwnCircle) {
    startServer();
    Client alice = guest("Alice");
    Client neighbour = guest("Neighbour");
    enter(neighbour, "Yard");
    Client away = join("Away");
    Client waiting = connect("Waiting");
    struct Case {
        std::string line;
        Strings forNeighbour;
        bool isGlobal = false;
    };
    // The order matters: "still" goes out globally because "/// hi" selected that channel, whereas
    // the first "hi" does not leave Alice's cell. One space after the command belongs to it, so
    // "//  hi" keeps the second one, and "//hi" without a space reaches nobody here.
    const Case cases[] = {
        {"hi", {}},
        {"//  hi", {"{Yellow}[L] {SkyBlue}Alice (0): {Khaki}{White} hi\n"}},
        {"/// hi", {"{Turquoise}[G] {SkyBlue}Alice (0): {Khaki}{White}hi\n"}, true},
        {"still", {"{Turquoise}[G] {SkyBlue}Alice (0): {Khaki}{White}still\n"}, true},
        {"/me waves", {"{Red}| {SkyBlue}Alice {SlateGray}{White}waves\n"}},
        {"/do rain", {"{DarkKhaki}{White}rain\n"}},
        {"/try jumps", {"{Red}| {SkyBlue}Alice {Red}[failure] {SlateGray}{White}jumps\n"}},
        {"/try jumps", {"{Red}| {SkyBlue}Alice {Turquoise}[success] {SlateGray}{White}jumps\n"}},
        {"/me", {}},
        {"//hi", {}},
    };
    // The rolls serve the two /try rows in turn: 1 fails, 2 succeeds.
    loadDice({1, 2});
    for (const auto& [line, forNeighbour, isGlobal] : cases) {
        SCOPED_TRACE(line);
        says(alice, line);
        EXPECT_THAT(neighbour.chat(), Are(forNeighbour));
        EXPECT_EQ(away.chat(), isGlobal ? neighbour.chat() : Strings());
        EXPECT_THAT(waiting.chat(), IsEmpty());
        EXPECT_THAT(calls("PublishLauncherGlobal"), SizeIs(isGlobal ? 1 : 0));
    }

    says(away, "nobody has my cell");
    EXPECT_THAT(calls("SendMessage"), IsEmpty());
}

TEST_F(Channels, MarkupIsResolvedAndItsColourLastsUntilTheDisconnection) {
    startServer();
    Client alice = guest("Alice");
    struct Case {
        std::string typed;
        std::string shown;
        Strings fragments = {};
    };
    // The colour carries over from row to row. \r turns the first row red, so the second starts
    // red. In the third, text between asterisks is plum and keeps its brackets, and the white
    // after it opens the fourth. There "((((a*))))" opens and closes at the first three brackets
    // it meets, which gives the fragment "(a*" and a leftover ")". In the last row the fourth
    // fragment has to share the third box.
    const Case cases[] = {
        {"a \\rb\\x #00FF00c", "{White}a {Red}{Red}b\\x #00FF00c"},
        {"a (((b\\g))) c((()))", "{Red}a {Red} c", {"{Red}b\\g", "{Red}"}},
        {"a *(((b)))* c * ((( d", "{Red}a {Plum}(((b))){White} c * ((( d"},
        {"))) ((((a*))))*\\y", "{White}))) {White})*{Yellow}", {"{White}(a*"}},
        {"(((a)))(((b)))x(((c)))(((d)))", "{Yellow}x", {"{Yellow}a", "{Yellow}b", "{Yellow}c {Yellow}d"}},
    };
    const std::string prefix = "{Turquoise}[G] {SkyBlue}Alice (0): ";
    // Taken by value, because the body puts the prefix in front of the fragments.
    for (auto [typed, shown, fragments] : cases) {
        SCOPED_TRACE(typed);
        says(alice, "/// " + typed);
        EXPECT_THAT(alice.chat(), Are({prefix + "{Khaki}" + shown + "\n"}));
        for (std::string& fragment : fragments) fragment.insert(0, prefix);
        EXPECT_THAT(boxes(alice), Are(fragments));
        EXPECT_EQ(calls("PublishLauncherGlobal").at(0).at(1), Value(typed));
    }

    // The new connection drops both the yellow of the last row and the global channel. She enters
    // the hall again because a plain line from a speaker without a cell reaches nobody.
    reconnectWith(alice, R"({"customVariables": {"jrpChatName": "Lady A"}})");
    enter(alice, "Hall");
    says(alice, "back");
    EXPECT_THAT(alice.chat(), Are({"{SkyBlue}Lady A: {LightSteelBlue}{White}back\n"}));
}

TEST_F(Channels, TheOtherModeReadsBoxesWithAFooterInItsOwnLanguage) {
    startServer();
    Client alice = guest("Alice");
    Client bob = guest("Bob");
    Client boris = guest("Boris", 0, Rank::Player, {{"GetLanguage", "RU"}});
    reconnectWith(bob, R"({"customVariables": {"jrpChatName": "Sir B"}})");
    enter(bob, "Hall");
    alice.say("/w");
    alice.say("/rp");
    const std::string fromRp = "{Gray}\n(RP chat, limit 250)";
    const std::string fromOoc = "{Gray}\n(OOC chat, limit 250)";

    says(alice, "a(((b)))");
    const std::string start = "{LightCoral}[RP] {SkyBlue}Alice: {White}";
    EXPECT_THAT(boxes(bob), Are({start + "a" + fromRp, start + "b" + fromRp}));
    EXPECT_THAT(boxes(boris), Each(EndsWith("(RP-чат, лимит 250)")));
    EXPECT_THAT(bob.chat(), IsEmpty());
    says(alice, "/do rain");
    EXPECT_THAT(boxes(bob), Are({"{LightCoral}[RP-do] {DarkKhaki}{White}rain" + fromRp}));
    says(alice, "/rp war(((dropped)))");
    EXPECT_THAT(boxes(alice), Are({"{SkyBlue}Alice{White} announces:\n{White}war"}));
    EXPECT_THAT(boxes(bob), Are({"{LightCoral}[RP-Global] {SkyBlue}Alice{White} announces:\n{White}war" + fromRp}));
    EXPECT_THAT(boxes(boris), ElementsAre(HasSubstr("объявляет")));

    const std::pair<std::string, std::string> fromBob[] = {
        {"hi", "{Turquoise}[L] {SkyBlue}Bob: {White}hi"},
        {"/me nods", "{Turquoise}[OOC-me] {Red}| {SkyBlue}Sir B {SlateGray}{White}nods"},
        {"// hi", "{Yellow}[L] {SkyBlue}Bob (1): {White}hi"},
    };
    for (const auto& [line, box] : fromBob) {
        says(bob, line);
        EXPECT_THAT(boxes(alice), Are({box + fromOoc}));
    }

    // Bob uses say() so that Alice's refusal stays on record beside his. Her refused line leaves
    // her channel as it was and writes nothing in her chat, which then holds just the next line.
    says(alice, "/// hi");
    bob.say("/rp war");
    EXPECT_THAT(boxes(alice), ElementsAre(HasSubstr("not available in RP mode")));
    EXPECT_THAT(boxes(bob), ElementsAre(HasSubstr("need RP mode")));
    alice.say("still speaking");
    EXPECT_EQ(alice.chatText(), "Alice: still speaking\n");
}

TEST_F(Channels, ALineForEveryoneGivesItsReadersTheirDefaults) {
    startServer();
    Client alice = guest("Alice", 0, Rank::Admin);
    alice.say("/rp");
    // A new reader for each line, since the first announcement has already given Bob his defaults.
    for (const auto& [name, line] : {std::pair{"Bob", "/rp war"}, std::pair{"Carl", "//// war"}}) {
        // No login has given him his defaults while he is still making his character.
        Client reader = client(name);
        reader.connect();
        reader.answer(usualPassword);
        says(alice, line);
        says(reader, "/chatcolor");
        // A drawn colour, where a reader without defaults would have none (0).
        EXPECT_THAT(reader.hiddenLines("@@DKN_COLOR@@"),
                    ElementsAre(AllOf(StartsWith("@@DKN_COLOR@@STATE\t"), Not(StartsWith("@@DKN_COLOR@@STATE\t0\t")))))
            << line;
    }
}

TEST_F(Channels, BoxesAreCutBetweenCharactersAndModesOutliveACrash) {
    startServer();
    const auto [alice, popup, actor] = readersOfEachMode();
    killServer();
    startServer();
    for (const Client& player : {alice, popup, actor}) logIn(player);

    // The letter takes two bytes in UTF-8, and the heading takes 36 with its three colour codes of
    // seven bytes. So 82 letters make 36 + 164 = 200 and fit. Of 150 letters a pop-up keeps 80: 36
    // + 160 + 3 for the dots is 199, and one more letter would make 201. In RP mode the footer
    // counts as well: 36 + 182 + 3 + 29 = 250.
    const auto letters = [](int count) { return replaceAll(std::string(count, '.'), ".", "я"); };
    const std::string start = "{Turquoise}[G] {SkyBlue}Alice (0): {White}";
    says(alice, "/// " + letters(82));
    EXPECT_THAT(boxes(popup), Are({start + letters(82)})) << "exactly 200 bytes";
    says(alice, "/// " + letters(150));
    EXPECT_THAT(boxes(popup), Are({start + letters(80) + "..."}));
    EXPECT_THAT(boxes(actor), Are({start + letters(91) + "...{Gray}\n(OOC chat, limit 250)"}));
    EXPECT_THAT(popup.chat(), IsEmpty());
}

TEST_F(Channels, ALineOfFragmentsOpensAtMostThreeBoxesForEachReader) {
    startServer();
    const auto [alice, popup, actor] = readersOfEachMode();

    std::string line = "///";
    for (int count = 0; count < 100; ++count) line += " ((()))";
    says(alice, line);
    const std::string start = "{Turquoise}[G] {SkyBlue}Alice (0): ";
    // Twenty more fragments fit in the third box: 36 bytes of heading and first colour, 8 for each
    // further space and colour code, and 4 for the closing " ..." make 36 + 160 + 4 = 200.
    const std::string rest = replaceAll(std::string(20, '.'), ".", " {White}") + " ...";
    EXPECT_THAT(boxes(alice), Are({start + "{White}", start + "{White}", start + "{White}" + rest})) << "200 bytes";
    // The line is a box of its own for these two.
    EXPECT_THAT(boxes(popup), SizeIs(3));
    EXPECT_THAT(boxes(actor), SizeIs(3));
    EXPECT_THAT(boxes(actor).back(), EndsWith("(OOC chat, limit 250)"));
}

TEST_F(Channels, OnlyAdministratorsShowAPopupToEveryone) {
    setSetting("rankColors.admin", "#111111");
    setSetting("rankColors.serverOwner", "#222222");
    startServer();
    Client owner = join("Owner", Rank::Owner);
    Client admin = join("Admin", Rank::Admin);
    Client moderator = join("Mod", Rank::Moderator);

    says(moderator, "//// hi");
    admin.say("////");
    EXPECT_THAT(moderator.chat(), Are({"{Red}Only administrators can use this command.{Default}\n"}));
    EXPECT_THAT(admin.chatText(), StartsWith("Use //// <text>"));
    EXPECT_THAT(calls("MessageBox"), IsEmpty());

    moderator.say("/rp");
    // Longer than the limits of 200 and 250 bytes, yet an administrator's popup arrives whole and
    // without a footer. The moderator is in RP mode by now, so the refusal of the attempt below,
    // being a system line, shows up neither in chat nor as a box.
    const std::string text(300, 'a');
    says(moderator, "//// hi");
    admin.say("//// " + text);
    owner.say("//// b(((c)))");
    EXPECT_THAT(boxes(moderator),
                Are({"#111111[ADMIN] {White}Admin: {White}" + text, "#222222[ADMIN] {White}Owner: {White}b"}));
    EXPECT_THAT(moderator.chat(), IsEmpty());
}

TEST_F(Channels, LauncherLinesAreCleanedAndNeverFormattedOrMirrored) {
    startServer();
    Client alice = guest("Alice");
    // A number loses its fraction and keeps its low 24 bits: 255.9 becomes 255, 16777216 is
    // 0x1000000 and leaves 0, and -1 leaves all of them set. What is no number becomes grey, and
    // 1e300, which no integer type holds, becomes black.
    const std::pair<Value, std::string> colors[] = {
        {0xAB12EF, "#AB12EF"}, {16777216, "#000000"}, {-1, "#FFFFFF"},
        {255.9, "#0000FF"},    {"red", "#C8C8C8"},    {1e300, "#000000"},
    };
    for (const auto& [value, code] : colors) {
        forget();
        send("OnLauncherGlobalChat", {"Ve\nra", 7, 1, value, "*a*\r\n\\r"});
        EXPECT_THAT(alice.chat(), Are({"{Turquoise}[G] " + code + "Ve ra: {Khaki}*a*  \\r\n"}));
        EXPECT_THAT(calls("PublishLauncherGlobal"), IsEmpty());
    }
    forget();
    // An empty author or missing arguments show nothing. In the third call the two-byte letter
    // would be bytes 64 and 65 of the name and is dropped whole, while the text loses its last
    // character.
    send("OnLauncherGlobalChat", {"", 7, 1, 0, "a"});
    send("OnLauncherGlobalChat", {"Vera"});
    send("OnLauncherGlobalChat", {std::string(63, 'v') + "я", 7, 1, 0, std::string(4001, 'a')});
    EXPECT_EQ(alice.chatText(), "[G] " + std::string(63, 'v') + ": " + std::string(4000, 'a') + "\n");

    host.withhold("PublishLauncherGlobal");
    says(alice, "/// hi");
    EXPECT_THAT(alice.chat(), SizeIs(1));
}

TEST_F(Channels, TheFilterKeepsSystemLinesFromRolePlayersAndControlLinesPrivate) {
    startServer();
    Client alice = join("Alice");
    Client actor = join("Actor");
    Client waiting = connect("Waiting");
    actor.say("/rp");
    struct Case {
        Pid pid;
        std::string text;
        bool toOthers;
        bool skipAttached;
        std::vector<int> readers;
    };
    // Alice is 0, Actor 1 and Waiting 2. Actor, in RP mode, misses system lines, even one
    // addressed to him, but gets the hidden line, and he alone gets it although toOthers is set.
    // Pid 9 belongs to no client here and is still sent its own line.
    const Case cases[] = {
        {alice.pid, "a\n", false, false, {0}},         {alice.pid, "a\n", false, true, {}},
        {actor.pid, "a\n", false, false, {}},          {actor.pid, "a\n", true, false, {0, 2}},
        {alice.pid, "a\n", true, true, {2}},           {Pid{9}, "a\n", true, false, {0, 2, 9}},
        {actor.pid, "@@DKN_X@@a\n", true, false, {1}},
    };
    for (const auto& [pid, text, toOthers, skipAttached, readers] : cases) {
        forget();
        game().output.SendMessage(pid, text, toOthers, skipAttached);
        std::vector<Values> expected;
        for (const int reader : readers) expected.push_back({reader, text, false, false});
        EXPECT_EQ(calls("SendMessage"), expected);
    }
}

TEST_F(Channels, ALaterValidatorCanGiveAPlainLineBackToTheDefaultChat) {
    startServer();
    Client alice = join("Alice");
    alice.say("/chatcolor 5");
    // Registered once the server runs, it comes after the chat's own validator and can overrule
    // it, so the default chat prints the line, with the # doubled.
    game().customEventHooks.OnPlayerSendMessage.registerValidator(
        [](EventStatus&, Pid, const std::string&) { return makeEventStatus(true, std::nullopt); });
    says(alice, "#1");
    EXPECT_THAT(alice.chat(), Are({"{Pink}Alice (0){White}: ##1\n"}));
}

TEST_F(Channels, AScriptsValidatorCancelsAnyLineBeforeTheChatSendsIt) {
    addCustomScript(
        "quiet", script([](Game& game) {
            game.customEventHooks.OnPlayerSendMessage.registerValidator([](EventStatus&, Pid, const std::string& line) {
                return line.ends_with("secret") ? makeEventStatus(false, std::nullopt) : Verdict{};
            });
        }));
    setSetting("customScripts", Table::array({"quiet"}));
    startServer();
    Client alice = guest("Alice");
    Client bob = guest("Bob");
    for (const char* line : {"a secret", "// a secret", "/// a secret", "//// a secret"}) {
        says(alice, line);
        EXPECT_THAT(bob.chat(), IsEmpty()) << line;
        EXPECT_THAT(alice.chat(), IsEmpty()) << line;
    }
    // The word is in the line but not at its end, so the validator lets it pass. The missing [G]
    // shows that the cancelled "/// a secret" did not select the global channel either.
    says(alice, "no secrets");
    EXPECT_THAT(bob.chat(), Are({"{SkyBlue}Alice: {White}{White}no secrets\n"}));
}

}  // namespace
}  // namespace drelkan
