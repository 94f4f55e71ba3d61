#include "commands/fixture.h"

namespace drelkan {
namespace {

using RussianStaff = CommandTest;

// The replies are put together from pieces, so a changed wording would silently miss its row.
TEST_F(RussianStaff, NoReplyStaysEnglish) {
    setSetting("worldStartupScripts", Table::array({"dawn"}));
    start();
    const Client boris = join("Boris", Rank::Admin, {{"GetLanguage", "RU"}});
    enter(boris, "Hall");
    boris.send("OnActorList", {"Hall"}, actors({{{"GetActorRefId", "guard"}, {"GetActorRefNum", 7}}}));

    const std::string_view script =
        "/msg 1 hi;/l hi;/ips Bob;/setattr 1 0 50;/disguise 1 rat;/disguise 1;/setwerewolf 1 on;/setwerewolf 1 off;"
        "/setphysicsfps 1 60;/setloglevel 1 2;/setconsole 1 on;/setbedrest 1 off;/setwildrest 1 default;/setwait 1 on;"
        "/setcollision actor on;/overridecollision x on;/overridecollision x on;/overridecollision x off;"
        "/setauth 1 Hall;/overridedestination;/overridedestination all \"a\" \"b\";/resetcell;/setmodel 1;/runstartup;"
        "/setai 7-0 cancel;/setai 7-0 travel 1 2 3;/setai 7-0 wander 1 2;/setai 7-0 activate 8-0;/setai 7-0 combat 1;"
        "/setai 7-0 escort 1;/setai 7-0 follow 8-0;/anim x;/anim;/speech;/speech x;/local;/ban 0;/ban 2;/kick 2;"
        "/ban ip 10.0.0.1;/sethour -1;/setday 0;/setmonth 0;"
        "/storerecord npc x y;/storerecord npc add x;/storerecord npc add x y;/storerecord npc gender x;"
        "/storerecord npc level x;/storerecord weapon damageChop x;/storerecord light color x;"
        "/storerecord book scrollState x;/storerecord armor add part x;/storerecord spell add effect x;"
        "/createrecord npc x;/createrecord npc;/createrecord creature;"
        "/storerecord creature baseId rat;/createrecord creature;"
        "/storerecord enchantment baseId x;/createrecord enchantment;"
        "/storerecord enchantment add effect 1;/createrecord enchantment;"
        "/storerecord book baseId x;/storerecord book id x;/createrecord book";
    for (const std::string& line : split(script, ";")) {
        forget();
        boris.say(line);
        const Strings replies = split(boris.chatText(), "\n");
        EXPECT_THAT(replies, Not(IsEmpty())) << line;
        for (const std::string& reply : replies) {
            const bool isCyrillic = reply.find_first_of("\xD0\xD1") != std::string::npos;
            const bool followsHeading = &reply != &replies.front() && replies.front().ends_with(':');
            EXPECT_TRUE(isCyrillic || followsHeading) << line << ": " << reply;
        }
    }
}

// Every refusal of a deed on somebody out of the issuer's reach.
TEST_F(RussianStaff, EveryRefusalOfReachIsRussian) {
    start();
    join("Ann", Rank::Admin, {{"GetIP", "10.0.0.2"}});
    join("Max", Rank::Moderator, {{"GetIP", "10.0.0.3"}});
    const Client boris = join("Boris", Rank::Moderator, {{"GetLanguage", "RU"}});
    const Client ivan = join("Ivan", Rank::Admin, {{"GetLanguage", "RU"}});
    const std::pair<const Client*, std::string_view> refusals[] = {
        {&boris, "/kick 2"},
        {&boris, "/kick 3"},
        {&boris, "/ban 2"},
        {&boris, "/ban name Max"},
        {&boris, "/ban ip 10.0.0.2"},
        {&boris, "/ban ip 10.0.0.3"},
        {&boris, "/setattr 2 0 50"},
        {&boris, "/tp 0"},
        {&ivan, "/setattr 0 0 50"},
        {&ivan, "/addmoderator 0"},
        {&ivan, "/removemoderator 2"},
    };
    for (const auto& [issuer, line] : refusals) {
        forget();
        issuer->say(line);
        const std::string reply = issuer->chatText();
        EXPECT_NE(reply.find_first_of("\xD0\xD1"), std::string::npos) << line << ": " << reply;
    }
}

// A ban that closes some addresses of an account and leaves others open answers one line for each.
TEST_F(RussianStaff, EachLineOfABanThatLeavesAnAddressOpenIsTranslated) {
    startServer();
    join("Alice", Rank::Owner, {{"GetIP", "10.0.0.1"}}).disconnect();
    const Client ivan = join("Ivan", Rank::Moderator, {{"GetLanguage", "RU"}});
    const Client bob = join("Bob", Rank::Player, {{"GetIP", "10.0.0.1"}});
    bob.disconnect();
    logIn(bob, {{"GetIP", "10.0.0.9"}});
    join("Carol", Rank::Player, {{"GetIP", "10.0.0.9"}});
    forget();
    ivan.say("/ban name Bob");
    ivan.say("/ban name Carol");
    ivan.say("/unban name Bob");
    EXPECT_THAT(
        ivan.chat(),
        ElementsAre("Bob теперь заблокирован.\n", "10.0.0.9 теперь заблокирован.\n",
                    "10.0.0.1 остаётся открытым: с него последним входил Alice, на кого ваши права не "
                    "распространяются.\n",
                    "Все IP-адреса игрока Carol заблокированы.\n", "Bob теперь разблокирован.\n",
                    "10.0.0.1 теперь разблокирован.\n", "10.0.0.9 остаётся заблокированным другой блокировкой.\n"));
}

}  // namespace
}  // namespace drelkan
