/*
 * Turns one input into client text, a settings file or a stored file, and lets the server work on
 * it. Targets for client text mostly recover the stage and play the input as a script. Targets for
 * files write the input to disk, let the server read it, use the server, and then make it read the
 * files again. Refusing an input is a normal result; refusing what the server wrote after
 * accepting it breaks a promise. Since the stage is shared by many inputs, settings and refused
 * files are put back or removed before the next one.
 */
#include "fuzz/targets.h"

#include "core/config.h"
#include "core/configFile.h"
#include "core/controlLine.h"
#include "core/output.h"
#include "fuzz/stage.h"
#include "lib/ascii.h"
#include "locales/localization.h"
#include "quests/transport.h"
#include "serverCore.h"
#include "standin/play.h"

namespace drelkan::fuzz {
namespace {

constexpr std::string_view readsItsOwnWriting = "the server reads what it has written";

// A little of everything that uses stored data.
constexpr std::string_view shortVisit = R"(hello
/group
/mapmark add 0 Hall 0 0 1 1
/groupmark add 0 Hall 0 0 2 2
/profile
/banlist names
/resets
/storerecord potion name Brew
/createrecord potion
*@DrelkQuestChoice:ring:ask:yes
/quest journal
~)";

void feedChat(Stage& stage, std::string_view input) {
    stage.recover();
    stage.play(input);
}

void feedControlLines(Stage& stage, std::string_view input) {
    stage.recover();
    // Sent after recover has cleared the inboxes, so whatever it makes the server send is among
    // the messages that play checks at its end.
    stage.guest.send("OnPlayerDeath");
    stage.play(input);
    const std::string line = ControlLine("TAG").text(input).recordText(input).line();
    // The line has one tab and one newline of its own, so an input such as "a\tb\n" must not add
    // another of either.
    require(std::ranges::count(line, '\t') == 1 && std::ranges::count(line, '\n') == 1, "a field stays one field");
}

void feedQuestTransport(Stage& stage, std::string_view input) {
    require(quests::splitTabsDecoded(quests::transportLine("KIND", {input})) == Strings{"KIND", std::string(input)},
            "a field arrives as it was sent");
    feedChat(stage, input);
}

void feedTranslation(Stage& stage, std::string_view input) {
    Core& core = stage.server().core();
    stage.forget();
    core.output.SendMessage(stage.owner.pid, input, true);
    core.output.CustomMessageBox(stage.guest.pid, 1, input, input);
    core.output.ListBox(stage.guest.pid, 1, input, input);
    core.localization.Get(Language::RU, "core", "welcome_login", {{"name", input}});
    // Holds for an input that is not a control line without translating it; a control line must
    // come back unchanged.
    require(!isControlLine(input) || core.localization.TranslateText(Language::RU, input) == input,
            "a control line is not translated");
}

// A setting with all its lines, or the heading of a table. Comments are left out.
Strings entriesOf(std::string_view settings) {
    Strings entries;
    for (const std::string& line : split(settings, "\n")) {
        if (line.front() == '#') continue;
        // An indented line or a closing bracket continues the entry above, so "a = [", "  1," and
        // "]" become one entry. The very first line opens an entry whatever it begins with,
        // because back() needs one to exist.
        if (entries.empty() || !(isSpace(line.front()) || line.front() == ']')) entries.emplace_back();
        entries.back() += line + '\n';
    }
    return entries;
}

// So that a short input makes a complete file, its entries replace those of the same key, or follow the last that did.
std::string overlay(std::string_view settings, std::string_view changes) {
    // The key ends before the first "=" or newline and keeps its spaces: "a = 1" gives "a ", and
    // the heading "[t]" is its own key.
    const auto keyOf = [](std::string_view entry) { return entry.substr(0, entry.find_first_of("=\n")); };
    Strings entries = entriesOf(settings);
    auto next = entries.begin();
    for (const std::string& change : entriesOf(changes)) {
        // The search begins after the last entry placed, so a heading steers the settings below
        // it. With [a], x = 1, [b], x = 2 and the changes [b], x = 3, the heading matches at 2 and
        // the search for x starts at 3, which leaves the x of [a] alone.
        const auto same = std::ranges::find(next, entries.end(), keyOf(change), keyOf);
        // Inserting can move the whole list, so next must be taken from what insert returns.
        next = same == entries.end() ? entries.insert(next, "") : same;
        *next++ = change;
    }
    return join(entries, "");
}

void visit(Stage& stage) {
    stage.recover();
    stage.play(shortVisit);
    if (stage.guest.isConnected()) stage.guest.send("OnPlayerDeath");
    stage.wait(2000);
    for (const Client& player : {stage.owner, stage.guest}) {
        // Both players leave before the stop, and the caller may then start the server again on
        // the files that are left.
        if (player.isConnected()) player.disconnect();
    }
    stage.stopServer();
}

void feedSettings(Stage& stage, std::string_view input) {
    const std::string shipped = stage.settingsText();
    const ConfigFile changed{"config.toml", overlay(shipped, input)};
    try {
        const Config config = parseConfig(changed, stage.dataPath());
        // These would let the server write anywhere on the machine.
        if (config.dataPath != stage.dataPath() || config.databaseType != "json") return;
        // A script that is not compiled in ends the start, as it should.
        if (!config.customScripts.empty()) return;
    } catch (const ConfigError&) {
        // The parser may refuse an input; the stage still has its shipped settings at this point.
        return;
    }
    stage.setSettingsText(changed.contents);
    if (stage.startAnew()) visit(stage);
    // Reached whether or not the start succeeded, so that the changed settings do not carry over
    // to the next input.
    stage.setSettingsText(shipped);
}

// The account gets the password of the others, so that the login goes through.
std::string withLogin(const Stage& stage, std::string_view account) {
    if (!account.starts_with('{') || contains(account, "\"login\"")) return std::string(account);
    const Value login = stage.readJson("player/Ann.json")["login"];
    // The new member goes in front and the input follows without its opening brace: {"a":1}
    // becomes {"login": {...}, "a":1}.
    return fmt::format(R"({{"login": {{"name": "Cid", "passwordSalt": "{}", "passwordHash": "{}"}}, {})",
                       login["passwordSalt"].toString(), login["passwordHash"].toString(), account.substr(1));
}

// The file is read twice: as the input has it and, if that was accepted, as the server has written it back.
void useTwice(Stage& stage, const std::function<void()>& use) {
    use();
    // A stop during the first use only means that the input was refused. After it, the data counts
    // as accepted and the second use may not stop the server.
    if (stage.host.exitCode()) return;
    use();
    require(!stage.host.exitCode(), readsItsOwnWriting);
}

// A file that stopped the server would stop every later start too, and keep the next inputs from being heard.
void forgetIfRefused(Stage& stage, std::string_view file) {
    if (stage.host.exitCode()) stage.removeFile(file);
}

void feedAccount(Stage& stage, std::string_view input) {
    stage.recover();
    stage.writeText("player/Cid.json", withLogin(stage, input));
    const Client player(stage, Pid{2}, "Cid");
    useTwice(stage, [&] {
        player.connect();
        if (player.isConnected()) player.send("OnGUIAction", {player.lastDialog().id, usualPassword});
        for (const char* line : {"/profile", "/mapmark", "/group", "/quest journal", "/craft", "/fixme"}) {
            if (player.isConnected()) player.say(line);
        }
        for (const char* event : {"OnPlayerLevel", "OnPlayerCellChange", "OnPlayerDeath"}) {
            if (player.isConnected()) player.send(event);
        }
        // Ends the visit, so that the second use connects and logs in afresh.
        if (player.isConnected()) player.disconnect();
    });
    forgetIfRefused(stage, "player/Cid.json");
}

void feedCell(Stage& stage, std::string_view input) {
    stage.recover();
    stage.writeText("cell/0, 0.json", input);
    useTwice(stage, [&] {
        for (const Client& player : {stage.owner, stage.guest}) player.loadCell("0, 0");
        stage.wait(1000);
        for (const Client& player : {stage.owner, stage.guest}) player.unloadCell("0, 0");
        stage.send("OnCellDeletion", {"0, 0"});
    });
    forgetIfRefused(stage, "cell/0, 0.json");
}

void feedQuest(Stage& stage, std::string_view input) {
    stage.recover();
    // An input that could not be read must not keep the next ones out of the index.
    stage.writeText("custom/quests/index.json", R"({"quests":["ring"]})");
    stage.writeText("custom/quests/ring.json", input);
    // No restart is needed here: the reload makes the server read the two files. The script has no
    // "!", so the owner speaks every line.
    stage.play(R"(/quest reload
/quest validate ring
/queststudio ring
*@DrelkQuest:ring:ask
*@DrelkQuestChoice:ring:ask:yes
*@DrelkQuestChoice:ring:ask:give
/quest start ring 1
/quest advance ring 20 1
/quest journal
/quest publish ring
/quest reset ring 0
/quest reset ring 1)");
}

void startWithFile(Stage& stage, const std::string& file, std::string_view contents) {
    // The old server has to be gone before the file is written, so that the start below is what
    // reads it.
    stage.killServer();
    stage.writeText(file, contents);
    if (stage.startAnew()) {
        visit(stage);
        // The first start may refuse the file, but this one reads what is there after a whole
        // visit and has to succeed.
        require(stage.startAnew(), readsItsOwnWriting);
    }
    stage.killServer();
    stage.removeFile(file);
}

void feedWorld(Stage& stage, std::string_view input) {
    startWithFile(stage, "world/world.json", input);
}

void feedStore(Stage& stage, std::string_view input) {
    // One input serves as the contents of six stores; shortVisit stores and creates a potion, so
    // that store is also used while the server runs.
    for (const char* type : {"potion", "npc", "armor", "spell", "enchantment", "cell"}) {
        stage.writeText(fmt::format("recordstore/{}.json", type), input);
    }
    startWithFile(stage, "recordstore/potion.json", input);
}

// The first line names the file.
void feedFeatureFiles(Stage& stage, std::string_view input) {
    constexpr std::string_view known[] = {
        "banlist.json",
        "custom/cellResetTimers.json",
        "custom/groupHelper.json",
        "custom/groupMapMarkers.json",
        "custom/questIndex.json",
        "custom/quests/index.json",
        "world/coreVariables.json",
        "world/legacySharedProgress.json",
    };
    // "banlist.json\n{}" gives the file "banlist.json" and the contents "\n{}", newline included.
    // Without a newline the whole input is the name and the contents are empty. A name that is not
    // in the list above writes nothing.
    const std::string file(input.substr(0, input.find('\n')));
    if (std::ranges::count(known, file) > 0) startWithFile(stage, file, input.substr(file.size()));
}

constexpr Target all[] = {
    {"chat", feedChat},
    {"controlLines", feedControlLines},
    {"questTransport", feedQuestTransport},
    {"translation", feedTranslation},
    {"settings", feedSettings},
    {"account", feedAccount},
    {"cell", feedCell},
    {"world", feedWorld},
    {"store", feedStore},
    {"quest", feedQuest},
    {"featureFiles", feedFeatureFiles},
};

}  // namespace

// The span points into a constant array that lives as long as the program, so callers may keep
// pointers to its elements.
std::span<const Target> targets() {
    return all;
}

}  // namespace drelkan::fuzz
