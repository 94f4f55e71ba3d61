#include <fmt/format.h>

#include <set>

#include "commands/command.h"
#include "commands/fixture.h"
#include "lib/tableHelper.h"
#include "logic/players.h"
#include "player/base.h"
#include "world/base.h"

namespace drelkan {
namespace {

struct NamedCommand {
    std::string name;
    const Command& row;
};

std::vector<NamedCommand> everyCommand() {
    std::vector<NamedCommand> all;
    for (const auto table : {builtInCommands(), defaultCommands()}) {
        for (const Command& row : table) {
            for (const std::string_view name : row.names) all.push_back({std::string(name), row});
        }
    }
    return all;
}

const Strings badArguments = {
    "",
    "77",
    "-1 -1 -1",
    "nan inf nan inf",
    "1e999 1e999",
    "0.5e-9999x",
    "\xff\xfe \xc3 \xd1",
    "\"\" {} {0} %s ../../x",
    std::string(5000, 'x') + " " + std::string(5000, '9'),
    "a b c d e f g h i j k l m n o p",
};

class Dispatch : public CommandTest {
protected:
    void SetUp() override { start(); }

    Strings storedState() {
        game().worldInstance.Save();
        for (BasePlayer* player : game().players.allLoggedIn()) player->Save();
        return {readText("world/world.json"), readText("player/Alice.json"), readText("player/Bob.json")};
    }
};

TEST_F(Dispatch, BuiltInNamesIgnoreCaseButRegisteredOnesAndKeywordsDoNot) {
    converse(alice, {
                        {"/", "Please enter a command after /.\n"},
                        {"/   ", "Please enter a command after /.\n"},
                        {"/nonsense", unknownCommand},
                        {"/  SetWait   1  on ", "Waiting for Bob enabled.\n"},
                        {"/setwait 1 ON", "Not a valid argument. Use /setwait <pid> on/off/default\n"},
                        {"/MSG 1 hello", unknownCommand},
                        {"/setauth 1", unknownCommand},
                        {"/unban ip", unknownCommand},
                    });
    converse(joinInRussian("Boris"), {
                                         {"/kick 1", "Неизвестная команда. Используйте /help для списка команд.\n"},
                                         {"/msg 1", "Нельзя отправить пустое сообщение.\n"},
                                     });
}

TEST_F(Dispatch, EveryCommandHasTheRankThatOperatorsRelyOn) {
    const std::map<Rank, std::string_view> expected = {
        {Rank::Owner, "addadmin removeadmin"},
        {Rank::Moderator,
         "teleport tp teleportto tpto setauthority setauth kick setattr setskill setmomentum getpos sethour "
         "setday setmonth settimescale resetkills confiscate advancedexample advex ban unban banlist "
         "ipaddresses ips cells regions overridedestination resetcell"},
        {Rank::Player,
         "suicide fix fixme anim a speech s help craft msg message invite join leave local l greentext gt "
         "players list"},
    };
    std::set<std::string> seen;
    for (const auto& [name, row] : everyCommand()) {
        Rank rank = Rank::Admin;
        for (const auto& [listed, names] : expected) {
            if (tableHelper::containsValue(split(names, " "), name)) rank = listed;
        }
        EXPECT_EQ(row.rank, rank) << name;
        EXPECT_TRUE(seen.insert(name).second) << name << " has two rows";
    }
}

TEST_F(Dispatch, NoCommandWorksBelowItsRank) {
    const Client byRank[] = {join("Pat"), join("Mod", Rank::Moderator), join("Adm", Rank::Admin)};
    for (const auto& [name, row] : everyCommand()) {
        for (const Client& issuer : std::span(byRank).first(static_cast<std::size_t>(row.rank))) {
            forget();
            converse(issuer, {{"/" + name + " 1 1 1 1", row.refusal.empty() ? unknownCommand : row.refusal}});
            EXPECT_THAT(callOrder(), ElementsAre("SendMessage")) << name;
            EXPECT_EQ(files.writes(), 0) << name;
        }
    }
}

TEST_F(Dispatch, BadWordsChangeNothing) {
    const Strings takeAnyWords = {"suicide", "fix", "fixme", "resetkills", "runstartup", "resetcell"};
    const Strings before = storedState();
    for (const auto& [name, row] : everyCommand()) {
        if (tableHelper::containsValue(takeAnyWords, name)) continue;
        forget();
        for (const std::string& arguments : badArguments) alice.say("/" + name + " " + arguments);
        EXPECT_THAT(alice.packets(), IsEmpty()) << name;
        EXPECT_THAT(bob.packets(), IsEmpty()) << name;
        EXPECT_EQ(files.writes(), 0) << name;
        ASSERT_EQ(storedState(), before) << name;
    }
}

TEST_F(Dispatch, NoWordsStopTheServerOrSpoilItsFiles) {
    enter(alice, "Hall");
    for (const auto& [name, row] : everyCommand()) {
        if (name == "ban") continue;
        for (const std::string& arguments : badArguments) {
            for (const char* target : {"", "0 ", "0 1e300 "})
                alice.say(fmt::format("/{} {}{}", name, target, arguments));
            ASSERT_THAT(calls("StopServer"), IsEmpty()) << name << " " << arguments.substr(0, 40);
            forget();
        }
    }
    wait(5);
    restartServer();
    logIn(alice);
    enter(alice, "Hall");
    wait(3000);
    EXPECT_THAT(calls("StopServer"), IsEmpty());
    EXPECT_TRUE(game().players.findLoggedIn(alice.pid));
}

}  // namespace
}  // namespace drelkan
