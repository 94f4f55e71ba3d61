/*
 * Reports attributes, skills, levels, health and scale as a client would and checks what the
 * server accepts, corrects on the client and stores. A refused value is answered by sending the
 * recorded one back, so many tests look at both the inbox and the account. After a login, sections
 * are guarded for some seconds against packets that contradict the stored character. Tests that
 * need a plain report to be accepted therefore begin with a newcomer or wait until the guard has
 * run out.
 */
#include "fixture.h"
#include "host/vantor.h"

namespace drelkan {
namespace {

class Stats : public CharacterTest {
protected:
    int attribute(std::string_view name) { return host.vantor().GetAttributeId(name); }
    int skill(std::string_view name) { return host.vantor().GetSkillId(name); }

    // The answers of a getter for every attribute or skill: `usual`, but for the ids that are given.
    static Table each(double usual, const std::map<int, double>& exceptions) {
        Table values;
        // 27 answers cover the ids 0 to 26, and 26 is the highest skill id read in these tests.
        for (int id = 0; id < 27; ++id) values.append(exceptions.contains(id) ? exceptions.at(id) : usual);
        return values;
    }
};

TEST_F(Stats, ACreatedCharacterComesBackAfterARestart) {
    Client alice = newcomer(json(R"({"GetRace": "elf", "GetHead": "h1", "GetHair": "h2", "GetIsMale": 0,
        "GetBirthsign": "lady", "IsClassDefault": 0, "GetClassName": "Poet", "GetClassDesc": "one\ntwo",
        "GetClassSpecialization": 2, "GetClassMajorAttribute": [3, 0], "GetClassMajorSkill": [1, 2, 3, 4, 5],
        "GetClassMinorSkill": [10, 9, 999, 7, 6]})"));
    alice.report("OnPlayerAttribute", {{"GetAttributeBase", 45}, {"GetAttributeDamage", 2.5}, {"GetSkillIncrease", 3}});
    alice.report("OnPlayerSkill", {{"GetSkillBase", 33}, {"GetSkillProgress", 0.5}});
    alice.report("OnPlayerLevel", json(R"({"GetLevel": 7, "GetExperience": 12.5, "GetSkillPoints": 2,
        "GetXpAttributeProgress": [0, 0.25], "GetXpRewardKeyCount": 1, "GetXpRewardKey": ["book:a"]})"));
    // The restart makes sure that the login sends what the file holds and not what was left in
    // memory.
    restartServer();
    logIn(alice);

    EXPECT_THAT(
        alice.lastPacket("SendBaseInfo").fields,
        Holds({{"SetRace", "elf"}, {"SetHead", "h1"}, {"SetHair", "h2"}, {"SetIsMale", 0}, {"SetBirthsign", "lady"}}));
    // The line break in the description goes out as two characters, a backslash and an n.
    const Table sentClass = alice.lastPacket("SendClass").fields;
    EXPECT_THAT(sentClass,
                Holds({{"SetClassName", "Poet"}, {"SetClassDesc", "one\\ntwo"}, {"SetClassSpecialization", 2}}));
    EXPECT_EQ(sentClass["SetClassMajorAttribute"], Table({{0, 3}, {1, 0}}));
    EXPECT_EQ(sentClass["SetClassMajorSkill"][4], 5);
    // 999 is no skill and is left out, but its place stays empty: 7 and 6 keep the indices 3 and 4
    // and do not move up.
    EXPECT_EQ(sentClass["SetClassMinorSkill"], Table({{0, 10}, {1, 9}, {3, 7}, {4, 6}}));

    const Table attributes = alice.lastPacket("SendAttributes").fields;
    EXPECT_EQ(attributes["SetAttributeBase"][7], 45);
    EXPECT_EQ(attributes["SetAttributeDamage"][7], 2.5);
    EXPECT_EQ(attributes["SetSkillIncrease"][7], 3);
    EXPECT_EQ(alice.lastPacket("SendSkills").fields["SetSkillBase"][26], 33);
    EXPECT_EQ(alice.lastPacket("SendSkills").fields["SetSkillProgress"][26], 0.5);

    const Table level = alice.lastPacket("SendLevel").fields;
    EXPECT_THAT(level, Holds({{"SetLevel", 7}, {"SetExperience", 12.5}, {"SetSkillPoints", 2}}));
    EXPECT_EQ(level["SetXpAttributeProgress"][1], 0.25);
    EXPECT_EQ(level["AddXpRewardKey"], Table::array({"book:a"}));
}

TEST_F(Stats, AnAttributeAboveItsCapIsResetWhileTheOthersAreKept) {
    setSetting("maxAttributeValue", 100);
    setSetting("maxSpeedValue", 80);
    Client alice = newcomer();
    // Records 50 for each attribute, the value to fall back on when the next report is refused.
    alice.report("OnPlayerAttribute", {{"GetAttributeBase", 50}});
    // A value equal to its cap is allowed, so 100 passes, while 81 breaks Speed's own cap of 80. A
    // modifier counts on top of the base: Luck's 100 and 0.5 exceed 100.
    alice.report("OnPlayerAttribute",
                 {{"GetAttributeBase", each(100, {{attribute("Speed"), 81}})},
                  {"GetAttributeModifier", each(0, {{attribute("Luck"), 0.5}, {attribute("Agility"), 1e300}})}});

    EXPECT_THAT(alice.chat(),
                UnorderedElementsAre(
                    "Your base Speed has exceeded the maximum allowed value and been reset to its last recorded one.\n",
                    "Your Luck fortification has exceeded the maximum allowed value and been removed.\n",
                    "Your Agility fortification has exceeded the maximum allowed value and been removed.\n"));
    EXPECT_THAT(calls("ClearAttributeModifier"), Contains(ElementsAre(0, attribute("Luck"))));
    const Value resent = alice.packets("SendAttributes").at(0).fields["SetAttributeBase"];
    EXPECT_EQ(resent[attribute("Speed")], 50);
    EXPECT_EQ(resent[attribute("Willpower")], 100);
    // Luck's base of 100 was within the cap, yet 50 stays stored: a refused fortification discards
    // the whole reading of that attribute, and of that one only.
    EXPECT_THAT(accountAfterLeaving(alice)["attributes"],
                Holds(json(R"({"Speed": {"base": 50}, "Luck": {"base": 50}, "Willpower": {"base": 100}})")));
}

TEST_F(Stats, SkillsHaveTheirOwnCapsAndMayIgnoreFortification) {
    setSetting("maxSkillValue", 100);
    setSetting("maxAcrobaticsValue", 300);
    setSetting("ignoreModifierWithMaxSkill", true);
    Client alice = newcomer();
    // With the modifier counted, 90 and 50 would exceed the cap of 100, so the single message
    // shows that it is ignored. Acrobatics may reach exactly 300, and Block falls back to 1, its
    // recorded base.
    alice.report("OnPlayerSkill", {{"GetSkillBase", each(90, {{skill("Acrobatics"), 300}, {skill("Block"), 101}})},
                                   {"GetSkillModifier", 50}});

    EXPECT_THAT(alice.chat(), ElementsAre(StartsWith("Your base Block has exceeded")));
    EXPECT_THAT(accountAfterLeaving(alice)["skills"],
                Holds(json(R"({"Acrobatics": {"base": 300}, "Block": {"base": 1}, "Sneak": {"base": 90}})")));
}

TEST_F(Stats, AnOldFileGainsAMissingSectionAndKeepsWhatItDoesNotKnow) {
    Client alice =
        returning({{"skills", Value()}, {"attributes", json(R"({"Luck": {"base": 4, "note": "x"}, "Wit": 9})")}});
    // Luck is the only attribute in the file that the server knows. Wit is not sent, and no value
    // is made up for the others.
    EXPECT_EQ(alice.lastPacket("SendAttributes").fields["SetAttributeBase"], Table({{attribute("Luck"), 4}}));
    // Outlasts the login guard, which would otherwise drop both reports as stale.
    wait(11'000);
    alice.report("OnPlayerSkill", {{"GetSkillBase", 20}});
    alice.report("OnPlayerAttribute", {{"GetAttributeBase", 30}});
    // The unknown note survives the change of Luck's base. Wit survives too, but its plain 9 is
    // written back as a table with a base.
    EXPECT_THAT(accountAfterLeaving(alice), Holds(json(R"({"skills": {"Block": {"base": 20}},
        "attributes": {"Luck": {"base": 30, "note": "x"}, "Wit": {"base": 9}}})")));
}

TEST_F(Stats, BaseHealthFallsOnlyForAWerewolf) {
    Client alice = newcomer({{"GetHealthBase", 80}});
    // The lower base is ignored and the current health of 7 is taken, so the two values of one
    // reading are judged apart.
    enter(alice, "Hall", {{"GetHealthBase", 1}, {"GetHealthCurrent", 7}});
    EXPECT_THAT(account(alice)["stats"], Holds({{"healthBase", 80}, {"healthCurrent", 7}}));

    // The werewolf's base of 60 goes into a field of its own and leaves the 80 alone. The reading
    // of 1 and 1 in the Cave then changes neither the 60 nor the current 55.
    enter(alice, "Den", {{"IsWerewolf", true}, {"GetHealthBase", 60}, {"GetHealthCurrent", 55}});
    enter(alice, "Cave", {{"GetHealthBase", 1}, {"GetHealthCurrent", 1}});
    EXPECT_THAT(account(alice)["stats"], Holds({{"healthBase", 80}, {"healthCurrent", 55}}));
    EXPECT_EQ(account(alice)["shapeshift"]["werewolfHealthBase"], 60);

    live(alice).LoadStatsDynamic();
    // The base sent is the werewolf's 60, although the stats section still says 80.
    EXPECT_EQ(alice.lastPacket("SendStatsDynamic").fields["SetHealthBase"], 60);
}

TEST_F(Stats, BaseFatigueIsDerivedAgainAtLogin) {
    Client alice = returning(json(R"({"stats": {"healthBase": 50, "fatigueBase": 500, "fatigueCurrent": 250},
        "attributes": {"Strength": 40, "Willpower": 40, "Agility": 40, "Endurance": {"base": 40}}})"));
    // The base is the sum of the four attributes, 4 x 40 = 160, whether they are stored as plain
    // numbers or as tables. Current fatigue keeps its share: 250 of 500 is half, so 80 of 160.
    EXPECT_THAT(alice.lastPacket("SendStatsDynamic").fields,
                Holds({{"SetHealthBase", 50}, {"SetFatigueBase", 160}, {"SetFatigueCurrent", 80}}));
    EXPECT_THAT(logLines(LogLevel::WARN), Contains("Repairing base fatigue for Alice from 500 to 160"));
}

TEST_F(Stats, EveryChangeOfExperienceIsWrittenAtOnce) {
    Client alice = newcomer();
    const auto storedAfter = [&](double milliseconds, Table report) {
        wait(milliseconds);
        alice.report("OnPlayerLevel", std::move(report));
        // Reads the file while she is still online, since leaving would write the experience
        // anyway and hide a delayed save.
        return account(alice)["stats"]["experience"];
    };
    EXPECT_EQ(storedAfter(0, {{"GetExperience", 10}}), 10);
    EXPECT_EQ(storedAfter(4000, {{"GetExperience", 20}}), 20);
    EXPECT_EQ(storedAfter(1000, {{"GetExperience", 30}}), 30);
    EXPECT_EQ(storedAfter(0, {{"GetExperience", 40}, {"GetSkillPoints", 1}}), 40);
    // Experience below zero is stored as 0, and the packet is still answered like the four before
    // it.
    EXPECT_EQ(storedAfter(0, {{"GetExperience", -5}, {"GetLevel", 2}}), 0);
    EXPECT_THAT(alice.packets("SendLevel"), SizeIs(5));
}

TEST_F(Stats, ProgressThatIsRefusedIsTakenBackOnTheClient) {
    Client alice = newcomer();
    live(alice).deathRecoveryActive = true;
    alice.report("OnPlayerSkill", {{"GetSkillBase", 70}});
    alice.report("OnPlayerLevel", {{"GetLevel", 9}});
    // Each of the two refused reports is answered with both skills and level, whichever of them it
    // was about.
    EXPECT_THAT(alice.inbox().order, ElementsAre("SendSkills", "SendLevel", "SendSkills", "SendLevel"));

    live(alice).deathRecoveryActive = false;
    refuse(game().customEventHooks.OnPlayerLevel);
    alice.forget();
    alice.report("OnPlayerLevel", {{"GetLevel", 9}});
    EXPECT_EQ(alice.lastPacket("SendLevel").fields["SetLevel"], 1);
    EXPECT_THAT(accountAfterLeaving(alice),
                Holds(json(R"({"stats": {"level": 1}, "skills": {"Block": {"base": 1}}})")));
}

TEST_F(Stats, AScaleOutOfBoundsIsCorrectedOnTheClient) {
    Client alice = returning(json(R"({"shapeshift": {"scale": 3}})"));
    EXPECT_EQ(alice.lastPacket("SendShapeshift").fields["SetScale"], 1.08);

    // The bounds are 0.85 and 1.08, and a value beyond them moves to the nearer one. NaN has no
    // nearer bound and becomes 1.
    for (const auto& [asked, kept] : {std::pair{1.2, 1.08}, {0.85, 0.85}, {notANumber, 1.0}, {0.1, 0.85}}) {
        alice.forget();
        alice.report("OnPlayerShapeshift", {{"GetScale", asked}});
        EXPECT_EQ(live(alice).data.shapeshift.scale, kept) << asked;
        EXPECT_EQ(host.vantor().GetScale(alice.pid), kept) << asked;
        // Only a corrected scale is sent back. NaN equals nothing, so it counts as corrected
        // without a case of its own.
        EXPECT_THAT(alice.packets("SendShapeshift"), SizeIs(asked == kept ? 0 : 1)) << asked;
    }
}

using LoginGuards = CharacterTest;

TEST_F(LoginGuards, AnEmptyLevelPacketDoesNotEraseExperience) {
    Client alice = returning(json(R"({"stats": {"experience": 250}})"));
    // Each answer opens the guard for eight more seconds.
    for (int attempt = 0; attempt < 2; ++attempt) {
        wait(8000);
        alice.forget();
        // 0.001 still counts as empty; the guard does not look for an exact zero.
        alice.report("OnPlayerLevel", {{"GetExperience", 0.001}});
        EXPECT_EQ(alice.lastPacket("SendLevel").fields["SetExperience"], 250);
    }
    EXPECT_THAT(logLines(LogLevel::WARN),
                Contains("[XP] Ignored stale empty PlayerLevel during login sync for Alice (0)"));

    // Nine seconds outlast the eight that the last answer opened, so a real zero is stored again.
    wait(9000);
    alice.report("OnPlayerLevel", {{"GetExperience", 0}});
    EXPECT_EQ(account(alice)["stats"]["experience"], 0);
}

TEST_F(LoginGuards, AnAcceptedLevelPacketClosesTheExperienceGuard) {
    Client alice = returning(json(R"({"stats": {"experience": 250}})"));
    // 251 is not empty and is accepted, which ends the guard at once: the zero right behind it
    // needs no waiting time.
    alice.report("OnPlayerLevel", {{"GetExperience", 251}});
    alice.report("OnPlayerLevel", {{"GetExperience", 0}});
    EXPECT_EQ(accountAfterLeaving(alice)["stats"]["experience"], 0);
}

TEST_F(LoginGuards, EachSectionIsGuardedUntilItsPacketAgreesOrTimeRunsOut) {
    Client alice = returning({});
    const PlayerRecord& record = live(alice).data;
    // A base of 1 agrees with the stored skills and closes their guard, so 2 is accepted straight
    // away. The attributes have a guard of their own, which this leaves open.
    alice.report("OnPlayerSkill", {{"GetSkillBase", 1}});
    alice.report("OnPlayerSkill", {{"GetSkillBase", 2}});
    EXPECT_EQ(record.skills.at("Block").base, 2);

    wait(10'000);
    alice.forget();
    alice.report("OnPlayerAttribute", {{"GetAttributeBase", 30}});
    EXPECT_EQ(alice.lastPacket("SendAttributes").fields["SetAttributeBase"][0], 1);
    EXPECT_THAT(logLines(), Contains("[Profile] Ignored stale PlayerAttribute during login sync for Alice (0)"));

    // Eleven seconds after the login the same report passes. Unlike the experience guard, this one
    // was not prolonged by the packet it dropped a second before.
    wait(1000);
    alice.report("OnPlayerAttribute", {{"GetAttributeBase", 30}});
    EXPECT_EQ(record.attributes.at("Luck").base, 30);
}

TEST_F(LoginGuards, OnlyTheSlotsOfAnEquipmentPacketAreCompared) {
    Client alice = returning(json(R"({"inventory": [{"refId": "helm", "count": 1}],
        "equipment": {"0": {"refId": "helm", "count": 1}}})"));
    const auto isSentBack = [&](int changes, int slot, std::string_view refId) {
        // Clears the inbox first, so that the result speaks for this one packet.
        alice.forget();
        alice.send("OnPlayerEquipment", {},
                   {{"GetEquipmentChangesSize", changes},
                    {"GetEquipmentChangesSlot", slot},
                    {"GetEquipmentItemRefId", refId}});
        return !alice.packets("SendEquipment").empty();
    };
    // The order of these calls matters. A packet without changes proves nothing, an empty slot 0
    // contradicts the stored helm, and a glove contradicts the empty slot 5. An empty slot 5
    // agrees and closes the guard, after which the same removal of the helm that was refused
    // before is accepted.
    EXPECT_TRUE(isSentBack(0, 0, ""));
    EXPECT_TRUE(isSentBack(1, 0, ""));
    EXPECT_TRUE(isSentBack(1, 5, "glove"));
    EXPECT_FALSE(isSentBack(1, 5, ""));
    EXPECT_FALSE(isSentBack(1, 0, ""));
}

}  // namespace
}  // namespace drelkan
