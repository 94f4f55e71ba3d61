/*
 * Checks what becomes of the values in the server's settings file: taken as written, bounded,
 * replaced with a warning, or refused. Most tests start from the shipped config.toml, change
 * settings in its text through withSetting, parse it, and look at the Config, the warnings or the
 * text of the ConfigError. One test instead walks the parsed document and hands readConfig a wrong
 * value for one setting after another. The last tests feed the parser deep nesting and damaged
 * text.
 */
#include <cmath>
#include <random>
#include <set>

#include "core/config.h"
#include "core/configFile.h"
#include "core/configToml.h"
#include "lib/files.h"
#include "standin/installation.h"
#include "support/serverTest.h"

namespace drelkan {
namespace {

using Changes = std::vector<std::pair<std::string_view, Value>>;

// Given to withSetting, this takes the setting out of the text, which sets a setting left out
// apart from one of the wrong type.
const Value absent;

std::string shippedText() {
    return *StandardFiles().read("server/scripts/config.toml");
}

// The name config.toml comes back in syntax errors, as in "config.toml:2: nested too deeply", and
// host/data is what dataPath holds for the shipped file.
Config parse(std::string text) {
    return parseConfig({"config.toml", std::move(text)}, "host/data");
}

// Applies the changes in order, each to the text that the one before it left, and parses once at
// the end. A dot in a key leads into a table: "xpLeveling.xp gain multiplier" is a member of
// xpLeveling. A refused config leaves here as a ConfigError.
Config shippedWith(const Changes& changes) {
    std::string text = shippedText();
    for (const auto& [key, value] : changes) text = withSetting(text, key, value);
    return parse(text);
}

// Turns both outcomes into a text, so a table of cases can expect "accepted" or a reason. An
// exception other than ConfigError passes through and fails the test.
std::string refusalOf(const Changes& changes) {
    try {
        shippedWith(changes);
        return "accepted";
    } catch (const ConfigError& error) {
        return error.what();
    }
}

// Keeps two kinds of absence apart: "nothing" when no setting has the name, "no value" when the
// setting is listed without a value.
std::string sent(const Config& config, std::string_view name) {
    const auto setting = std::ranges::find(config.gameSettings, name, &GameSetting::name);
    if (setting == config.gameSettings.end()) return "nothing";
    return setting->value.value_or("no value");
}

// The config must still be accepted: a refusal throws past this function, and refusalOf is the one
// for such cases.
ConfigWarnings warningsOf(const Changes& changes) {
    std::string text = shippedText();
    for (const auto& [key, value] : changes) text = withSetting(text, key, value);
    ConfigWarnings warnings;
    parseConfig({"config.toml", text}, "host/data", &warnings);
    return warnings;
}

std::string repeated(std::string_view piece, int count) {
    std::string text;
    while (count-- > 0) text += piece;
    return text;
}

TEST(ShippedSettings, TextsHaveTheirColoursAndKeepTheirPlaceholders) {
    const Config config = parse(shippedText());
    // The colours have become codes, while {name}, {count} and {seconds} must still stand in their
    // braces to be filled in.
    EXPECT_EQ(config.startupMessage.at(Language::EN).registration,
              "#87CEEBWelcome to the server#FFFFFF\nDrelkan, #40E0D0{name}#FFFFFF\n#87CEEBPlayers online: "
              "#40E0D0{count}#87CEEB.\nYou have #40E0D0{seconds}#87CEEB sec. to#FFFFFF register.\n");
    EXPECT_EQ(config.rankColors.admin, "#FF0000");
    EXPECT_EQ(config.dataPath, "host/data");
    EXPECT_EQ(config.instancedSpawn->position, (std::array{1130.3388671875, -387.14947509766, 193.0}));
    EXPECT_THAT(config.instancedSpawn->items, ElementsAre(Item{"chargen statssheet", 1, -1, -1, ""}));
}

TEST(ShippedSettings, EveryRecordStoreIsLoadedAndTheBuilderCanMakeWhatItRequires) {
    const Config config = parse(shippedText());
    std::vector<RecordType> order;
    for (const auto& level : config.recordStoreLoadOrder) order.insert(order.end(), level.begin(), level.end());
    // Fails for a record type left out of the load order as well as for one listed twice.
    EXPECT_THAT(order, testing::UnorderedElementsAreArray(enumerations::values<RecordType>()));
    EXPECT_THAT(config.recordStoreLoadOrder.front(), Contains(RecordType::CELL));
    for (const RecordType type : config.enchantableRecordTypes) {
        // The joined list keeps the order of the levels, so the smaller iterator is loaded
        // earlier. A type that is not in the list would give end() and pass here, which the check
        // of the whole list above rules out.
        EXPECT_TRUE(std::ranges::find(order, RecordType::ENCHANTMENT) < std::ranges::find(order, type));
    }

    EXPECT_THAT(config.validRecordSettings, SizeIs(24));
    for (const auto& [type, required] : config.requiredRecordSettings) {
        EXPECT_THAT(config.validRecordSettings.at(type), IsSupersetOf(required));
    }
}

TEST(ShippedSettings, NoTwoDialogsShareAnId) {
    // Starts with ids that customMenuIds must keep clear of. insert reports false for an id
    // already in the set, so the loop catches a clash with one of these as well as one between two
    // entries.
    std::set<double> taken{-35036, -1, 1, 2, 3, 4, 31339, 31341, 20560001, 20560002, 44332202, 44332203};
    const Table document = parseToml({"config.toml", shippedText()});
    for (const auto& [name, id] : *document["customMenuIds"].table()) {
        EXPECT_TRUE(taken.insert(id.number().value()).second) << name.toString();
    }
}

TEST(ConfigFile, LanguagesAndFriendlyFireKnowTheirAliases) {
    // serverLanguage is optional: a text that names no known language and a number both leave it
    // empty without a refusal.
    const std::pair<Value, std::optional<Language>> languages[] = {
        {"Russian", Language::RU}, {"EN-GB", Language::EN}, {"fr", std::nullopt}, {7, std::nullopt}};
    for (const auto& [written, language] : languages) {
        EXPECT_EQ(shippedWith({{"serverLanguage", written}}).serverLanguage, language) << written.toString();
    }
    // defaultLanguage has no empty state. It takes "ru", but "russian" becomes EN, though
    // serverLanguage accepts "Russian".
    EXPECT_EQ(shippedWith({{"defaultLanguage", "ru"}}).defaultLanguage, Language::RU);
    EXPECT_EQ(shippedWith({{"defaultLanguage", "russian"}}).defaultLanguage, Language::EN);

    // The text "false" means disabled, but the boolean false is no text and ends up at group, as
    // does the unknown "war".
    const std::pair<Value, std::string_view> modes[] = {
        {"ON", "enabled"}, {"false", "disabled"}, {false, "group"}, {"war", "group"}};
    for (const auto& [written, mode] : modes) {
        const Config config = shippedWith({{"friendlyFireMode", written}});
        EXPECT_EQ(friendlyFireModeName(config.friendlyFireMode), mode);
        EXPECT_EQ(sent(config, "friendly fire mode"), mode);
    }
}

// The number of actors is rounded, 2.5 to 3 and 2.4 to 2, and HUGE_VAL is held at 100. A text or
// NaN counts as no number, so "7" gives the default 3 and NaN gives 0.1. drelkCombatMagicBias lets
// a text through as written, and without a value it is still listed.
TEST(ConfigFile, ClientsGetBoundedValues) {
    // Some bounds hang on other settings. The door distance 250 is raised to the guaranteed
    // distance 300. The least processing range follows drelkCombatPursuitMaxDistance: 6000 there
    // gives 6000, 0 gives 800, and the shipped value gives 4000. The XP gain comes from
    // drelkXpRateMultiplier, whose 0.01 is raised to 0.05; the 3 written in xpLeveling has no say.
    const struct {
        Changes changes;
        std::string_view name;
        std::string_view value;
    } cases[] = {
        {{{"drelkCombatPursuitMaxActors", 2.5}}, "combat pursuit max actors", "3"},
        {{{"drelkCombatPursuitMaxActors", 2.4}}, "combat pursuit max actors", "2"},
        {{{"drelkCombatPursuitMaxActors", "7"}}, "combat pursuit max actors", "3"},
        {{{"drelkCombatPursuitMaxActors", HUGE_VAL}}, "combat pursuit max actors", "100"},
        {{{"drelkCombatPursuitMinimumChance", std::nan("")}}, "combat pursuit minimum chance", "0.1"},
        {{{"drelkCombatPursuitGuaranteedDistance", 300}, {"drelkCombatPursuitDoorMaxDistance", 250}},
         "combat pursuit door max distance",
         "300"},
        {{{"drelkActorsProcessingRange", 1000}}, "actors processing range", "4000"},
        {{{"drelkActorsProcessingRange", 1}, {"drelkCombatPursuitMaxDistance", 0}}, "actors processing range", "800"},
        {{{"drelkActorsProcessingRange", "far"}, {"drelkCombatPursuitMaxDistance", 6000}},
         "actors processing range",
         "6000"},
        {{{"drelkXpRateMultiplier", 0.01}, {"xpLeveling.xp gain multiplier", 3}},
         "@Drelkan|XP Leveling|xp gain multiplier",
         "0.05"},
        {{{"drelkCombatMagicBias", "high"}}, "combat magic bias", "high"},
        {{{"drelkCombatMagicBias", absent}}, "combat magic bias", "no value"},
    };
    for (const auto& [changes, name, value] : cases) EXPECT_EQ(sent(shippedWith(changes), name), value) << name;
    EXPECT_EQ(shippedWith({{"drelkXpRateMultiplier", 20}}).xpLeveling.xpGainMultiplier, 10);
}

TEST(ConfigFile, GameSettingsAreTheListedThenTheDerivedThenTheCategoriesInTheOrderOfTheFile) {
    // zeta stands before alpha so that sorting by name would fail the test.
    std::string text = replaceAll(shippedText(), "[arrowStick]\n", "[arrowStick]\nzeta = 1.5\nalpha = true\n");
    text = replaceAll(text, "[alchemyGameplay]\n", "[alchemyGameplay]\n\"a b\" = \"c\"\n");
    // replaceAll needs the exact line, so a new shipped value for either setting has to be made
    // here too. Without its line the first falls back to 3, while the second stays listed without
    // a value and keeps the places after it from shifting.
    text = replaceAll(text, "drelkCombatPursuitMaxActors = 3\n", "");
    text = replaceAll(text, "drelkNpcGiveWay = true\n", "");
    const std::vector<GameSetting> settings = parse(text).gameSettings;

    // The places are fixed: a setting added among the listed or derived ones moves those after it,
    // and with them the 39 below.
    EXPECT_EQ(settings.at(0), (GameSetting{"best attack", "false"}));
    EXPECT_EQ(settings.at(19), (GameSetting{"combat pursuit max actors", "3"}));
    EXPECT_EQ(settings.at(23), (GameSetting{"NPCs give way", std::nullopt}));
    EXPECT_EQ(settings.at(25).name, "actors processing range");
    // The rest of the list must match in full, so another forwarded key in the shipped file would
    // show up here too. Values are texts whatever their type in the file, such as "true" and
    // "1.5".
    EXPECT_THAT(
        std::vector(settings.begin() + 39, settings.end()),
        ElementsAre(GameSetting{"friendly fire mode", "group"},
                    GameSetting{"@Drelkan|XP Leveling|zero xp death cooldown per level", "0"},
                    GameSetting{"@Drelkan|XP Leveling|xp gain multiplier", "1"},
                    GameSetting{"@Drelkan|Arrow Stick|zeta", "1.5"}, GameSetting{"@Drelkan|Arrow Stick|alpha", "true"},
                    GameSetting{"@Drelkan|Alchemy|a b", "c"}));
}

TEST(ConfigFile, TheOperatorsScriptsComeFirstAndAreNotRepeated) {
    // The first id differs only in case from one that the server adds itself. The operator's
    // spelling stays, and the server's is not added beside it.
    const Strings ids = shippedWith({{"synchronizedClientScriptIds", Table::array({"tr_m4_tt_olmsdoor_sc", "mine"})}})
                            .synchronizedClientScriptIds;
    EXPECT_THAT(Strings(ids.begin(), ids.begin() + 3), ElementsAre("tr_m4_tt_olmsdoor_sc", "mine", "T_ScObj_DaeWardA"));
    EXPECT_THAT(ids, Not(Contains("TR_m4_TT_OlmsDoor_sc")));
}

TEST(ConfigFile, OnlyARealNumberIsADeathTime) {
    const std::pair<Value, double> cases[] = {{Value("300"), 0}, {Value(-3), 0}, {Value(7.5), 7.5}, {absent, 0}};
    for (const auto& [written, seconds] : cases) {
        EXPECT_EQ(shippedWith({{"deathTime", written}}).deathTime, seconds) << written.toString();
    }
}

// Where a feature counts a text as not a number, "7" gives way to the default with a warning; elsewhere in the feature
// tables it counts as 7.
TEST(ConfigFile, ATextThatHoldsANumberCountsOnlyInTheFeatureTablesThatAcceptOne) {
    // read picks the member that the key fills and turns whole numbers into double, so one table
    // serves both. The lambdas must capture nothing to fit the function pointer.
    const struct {
        std::string_view key;
        double (*read)(const Config&);
        double expected;
    } cases[] = {
        {"positionSafety.autosaveSeconds", [](const Config& c) { return c.positionSafety.autosaveSeconds; }, 7},
        {"groupSystem.invite lifetime seconds", [](const Config& c) { return c.groupSystem.inviteLifetimeSeconds; }, 7},
        {"embeddedRestart.countdownSeconds", [](const Config& c) { return double(c.embeddedRestart.countdownSeconds); },
         7},
        {"packetBounds.most books", [](const Config& c) { return double(c.packetBounds.mostBooks); }, 7},
        {"customMenuIds.profileMain", [](const Config& c) { return double(c.customMenuIds.profileMain); }, 7},
        {"deathRecovery.xp decay seconds", [](const Config& c) { return c.deathRecovery.xpDecaySeconds; }, 30},
        {"deathRecovery.base potions required",
         [](const Config& c) { return double(c.deathRecovery.basePotionsRequired); }, 1},
        {"trainingLimit.per npc per restart", [](const Config& c) { return double(c.trainingLimit.perNpcPerRestart); },
         3},
        {"objectGrabPermissions.denyQuietSeconds",
         [](const Config& c) { return c.objectGrabPermissions.denyQuietSeconds; }, 4},
        {"embeddedRestart.intervalHours", [](const Config& c) { return c.embeddedRestart.intervalHours; }, 12},
        {"mapMarkerSystem.max personal markers",
         [](const Config& c) { return double(c.mapMarkerSystem.maxPersonalMarkers); }, 128},
        {"mapMarkerSystem.max group markers", [](const Config& c) { return double(c.mapMarkerSystem.maxGroupMarkers); },
         64},
        {"profileSystem.return unlock level", [](const Config& c) { return double(c.profileSystem.returnUnlockLevel); },
         25},
        {"profileSystem.return cooldown seconds", [](const Config& c) { return c.profileSystem.returnCooldownSeconds; },
         20},
        {"xpLeveling.zero xp death cooldown per level",
         [](const Config& c) { return c.xpLeveling.zeroXpDeathCooldownPerLevel; }, 0},
        {"localChatRadius", [](const Config& c) { return c.localChatRadius; }, 5000},
        {"drelkXpRateMultiplier", [](const Config& c) { return c.xpLeveling.xpGainMultiplier; }, 1},
    };
    for (const auto& [key, read, expected] : cases) {
        EXPECT_EQ(read(shippedWith({{key, "7"}})), expected) << key;
        const auto named = Contains(
            fmt::format("setting config.{} = \"7\" must be a number; {} is used instead", key, formatNumber(expected)));
        // 7 doubles as the mark for an accepted text, so a setting whose default is 7 cannot be
        // tested in this table.
        if (expected == 7) {
            EXPECT_THAT(warningsOf({{key, "7"}}), Not(named)) << key;
        } else {
            EXPECT_THAT(warningsOf({{key, "7"}}), named) << key;
        }
    }
    // The text "5" is not read as 5 here: the entry is kept, with the value 0.
    const Table global = json(R"([{"id": "a", "type": "long", "value": "5"}])");
    EXPECT_EQ(
        shippedWith({{"mfrCompatibility.fullContentGlobals", global}}).mfrCompatibility.fullContentGlobals.at(0).value,
        0);
}

TEST(ConfigFile, ReadersWithAFallbackGetAUsableValueFromAnything) {
    // All changes go into one file, so a single refusal would throw here and fail the whole test.
    // embeddedRestart is replaced as a whole table, which leaves commandName to its default.
    const Config config = shippedWith({
        {"rawConfigReloadInterval", 90},
        {"startLocation", ""},
        {"shareJournal", "true"},
        {"passTimeWhenEmpty", 0},
        {"syncPlayerScriptLocals", "no"},
        {"deathTime", -3},
        {"profileLoginGuardSeconds", "3"},
        {"actorEquipmentSaveInterval", "1"},
        {"actorCellChangeSaveInterval", "1"},
        {"localChatRadius", "100"},
        {"positionSafety.autosaveSeconds", 0},
        {"positionSafety.loginGuardDelaysMs", Table::array({0, -5, "soon", "250", 99.9})},
        {"deathRecovery.xp decay seconds", 60},
        {"deathRecovery.ally revive distance", "100"},
        {"deathRecovery.touch revive health fraction", 0},
        {"deathRecovery.restore health refId patterns", Table::array({1, "", "salve"})},
        {"embeddedRestart", Table{{"countdownSeconds", 2.9}, {"intervalHours", 0.1}, {"exitCode", 1e300}}},
        {"alchemySystem", Table{{"require bottle", 1}, {"bottle refid tokens", Table()}}},
        {"groupSystem", "off"},
        {"customMenuIds.profileMain", "none"},
        {"privateCellInstances", Table{{"a", Table{{"baseCellDescription", "Hut"}, {"instanceSuffix", ""}}},
                                       {"b", Table{{"enabled", true}}},
                                       {"c", 1}}},
        {"mfrCompatibility", absent},
    });
    EXPECT_EQ(config.rawConfigReloadInterval, 60);
    EXPECT_EQ(config.startLocation, "default");
    EXPECT_FALSE(config.shareJournal);
    EXPECT_TRUE(config.passTimeWhenEmpty);
    EXPECT_TRUE(config.syncPlayerScriptLocals);
    EXPECT_EQ(config.deathTime, 0);
    EXPECT_EQ(config.profileLoginGuardSeconds, 10);
    EXPECT_EQ(config.actorEquipmentSaveInterval, 5);
    EXPECT_EQ(config.actorCellChangeSaveInterval, 5);
    EXPECT_EQ(config.localChatRadius, 5000);
    EXPECT_EQ(config.positionSafety.autosaveSeconds, 1);
    // 0 and -5 are not above 0 and "soon" is no number, so they are dropped. The text "250"
    // counts, 99.9 is cut to 99, and the order stays as written.
    EXPECT_THAT(config.positionSafety.loginGuardDelaysMs, ElementsAre(250, 99));
    EXPECT_EQ(config.deathRecovery.xpDecaySeconds, 30);
    EXPECT_EQ(config.deathRecovery.allyReviveDistance, 256);
    EXPECT_EQ(config.deathRecovery.touchReviveHealthFraction, 0.01);
    EXPECT_THAT(config.deathRecovery.restoreHealthRefIdPatterns, ElementsAre("salve"));
    // 2.9 is raised to the least of 5 seconds, and 0.1 hours to 0.25. Nothing is expected of
    // exitCode except that its 1e300 does not stop the parse.
    EXPECT_EQ(config.embeddedRestart.countdownSeconds, 5);
    EXPECT_EQ(config.embeddedRestart.intervalHours, 0.25);
    EXPECT_EQ(config.embeddedRestart.commandName, "shutdown");
    EXPECT_FALSE(config.alchemySystem.requireBottle);
    EXPECT_THAT(config.alchemySystem.bottleRefidTokens, IsEmpty());
    EXPECT_EQ(config.groupSystem.inviteLifetimeSeconds, 120);
    EXPECT_EQ(config.customMenuIds.profileMain, 9040);
    EXPECT_EQ(config.privateCellInstances.at("a").instanceSuffix, " - Instance for ");
    // b names no base cell, so it stays in the map but is not enabled, although the file says
    // true. c is no table and gets no entry at all.
    EXPECT_FALSE(config.privateCellInstances.at("b").enabled);
    EXPECT_FALSE(config.privateCellInstances.contains("c"));
    EXPECT_FALSE(config.mfrCompatibility.enabled);
    // A table whose members have names is no list, even when each of them is a text.
    EXPECT_THAT(shippedWith({{"alchemySystem.bottle refids", Table{{"a", "jar"}}}}).alchemySystem.bottleRefids,
                IsEmpty());
}

TEST(ConfigFile, EveryValueThatIsDroppedCutOrReplacedIsNamedWithWhatWasWrittenAndWhatIsUsed) {
    // Places in a list count from 1, so "soon" in second place is [2]. When a value is both a
    // fraction and too low, only the bound is named, as with 2.9 for countdownSeconds. A long or
    // broken text is shown up to its line break or its first 40 characters: of ten times "long ",
    // which is 50 characters, eight are shown, then dots.
    const std::pair<Changes, Strings> cases[] = {
        {{{"positionSafety.loginGuardDelaysMs", Table::array({400, "soon", 3000, 0, 99.9})}},
         {"setting config.positionSafety.loginGuardDelaysMs[2] = \"soon\" must be a number of milliseconds above 0; it "
          "is left out",
          "setting config.positionSafety.loginGuardDelaysMs[4] = 0 must be a number of milliseconds above 0; it is "
          "left "
          "out",
          "setting config.positionSafety.loginGuardDelaysMs[5] = 99.9 must be a whole number; 99 is used instead"}},
        {{{"xpLeveling.zero xp death cooldown per levl", 5}},
         {"setting config.xpLeveling.zero xp death cooldown per levl = 5 only goes to the clients, as the server reads "
          "\"zero xp death cooldown per level\"; 0 is used for that"}},
        {{{"xpLeveling.xp gain multiplier", 3}},
         {"setting config.xpLeveling.xp gain multiplier = 3 must be left to drelkXpRateMultiplier; 1 is used instead"}},
        {{{"maxAttributeValue", 200.5}},
         {"setting config.maxAttributeValue = 200.5 must be a whole number; 200 is used "
          "instead"}},
        {{{"customMenuIds.confiscate", 3e9}},
         {"setting config.customMenuIds.confiscate = 3000000000 is above its most 2147483647; 2147483647 is used "
          "instead"}},
        {{{"drelkActorsProcessingRange", 1000}},
         {"setting config.drelkActorsProcessingRange = 1000 is below its least 4000; 4000 is used instead"}},
        // What a pursuit raises the range to is what is used, whether the range was too short or no number.
        {{{"drelkActorsProcessingRange", 100}, {"drelkCombatPursuitMaxDistance", 6000}},
         {"setting config.drelkActorsProcessingRange = 100 is below its least 6000; 6000 is used instead"}},
        {{{"drelkActorsProcessingRange", "far"}, {"drelkCombatPursuitMaxDistance", 6000}},
         {"setting config.drelkActorsProcessingRange = \"far\" must be a number; 6000 is used instead"}},
        {{{"drelkCombatPursuitMaxActors", 2.5}},
         {"setting config.drelkCombatPursuitMaxActors = 2.5 must be a whole number; 3 is used instead"}},
        {{{"groupSystem.summon check interval ms", 1500.5}},
         {"setting config.groupSystem.summon check interval ms = 1500.5 must be a whole number; 1500 is used instead"}},
        {{{"embeddedRestart.countdownSeconds", 2.9}},
         {"setting config.embeddedRestart.countdownSeconds = 2.9 is below its least 5; 5 is used instead"}},
        {{{"actorHomeReturnInterval", 0.5}},
         {"setting config.actorHomeReturnInterval = 0.5 is below its least 1; 1 is used instead"}},
        {{{"disallowedNameStrings", Table::array({"gm", 5, ""})}},
         {"setting config.disallowedNameStrings[2] = 5 must be a text that is not empty; it is left out",
          "setting config.disallowedNameStrings[3] = \"\" must be a text that is not empty; it is left out"}},
        {{{"deathRecovery.restore health refId patterns", Table{{"potion", "restore"}}},
          {"alchemySystem.bottle refids", Table{{"a", "jar"}}}},
         {"setting config.alchemySystem.bottle refids = a table must be a list of texts; the default list is used "
          "instead",
          "setting config.deathRecovery.restore health refId patterns = a table must be a list of texts; the default "
          "list is used instead"}},
        {{{"passTimeWhenEmpty", 0}, {"alchemySystem.require bottle", "yes"}},
         {"setting config.passTimeWhenEmpty = 0 must be true or false; true is used instead",
          "setting config.alchemySystem.require bottle = \"yes\" must be true or false; false is used instead"}},
        {{{"embeddedRestart.commandName", 5}},
         {"setting config.embeddedRestart.commandName = 5 must be a text; \"5\" is used instead"}},
        {{{"privateCellInstances.hut.enabled", true}},
         {"setting config.privateCellInstances.hut.baseCellDescription is missing and must be the name of a cell; the "
          "definition is left out"}},
        {{{"mfrCompatibility.fullContentGlobals", json(R"([{"value": 1}, {"id": "a", "type": "int", "value": 1.5}])")}},
         {"setting config.mfrCompatibility.fullContentGlobals[1].id is missing and must be a text; the entry is left "
          "out",
          "setting config.mfrCompatibility.fullContentGlobals[2].type = \"int\" must be \"short\", \"long\" or "
          "\"float\"; \"short\" is used instead",
          "setting config.mfrCompatibility.fullContentGlobals[2].value = 1.5 must be a whole number; 1 is used "
          "instead"}},
        {{{"drelkTacticalCombat", Table::array({1})}, {"arrowStick.bounce", Table{{"a", 1}}}},
         {"setting config.drelkTacticalCombat = a list must be true, false, a number or a text; it is left out",
          "setting config.arrowStick.bounce = a table must be true, false, a number or a text; it is left out"}},
        {{{"startupMessage.EN", 5}},
         {"setting config.startupMessage.EN = 5 must be a table; the default of each of its members is used instead"}},
        {{{"serverLanguage", "clients"}, {"defaultLanguage", Table()}, {"databaseType", 3}},
         {"setting config.defaultLanguage = [] must be \"EN\" or \"RU\"; \"EN\" is used instead",
          "setting config.databaseType = 3 must be a text; \"json\" is used instead"}},
        {{{"deathTime", "soon\nor later"}, {"profileLoginGuardSeconds", repeated("long ", 10)}},
         {"setting config.deathTime = \"soon...\" must be a number; 0 is used instead",
          "setting config.profileLoginGuardSeconds = \"long long long long long long long long ...\" must be a number; "
          "10 is used instead"}},
        {{{"startupScriptsInstructions", Table::array({"a"})}},
         {"setting config.startupScriptsInstructions = a list must be a text; nothing is used instead"}},
    };
    // Compares whole lists in order, so one warning too many fails as well. The order is not that
    // of the changes: alchemySystem is named before deathRecovery in the case that changes
    // deathRecovery first.
    for (const auto& [changes, lines] : cases) EXPECT_THAT(warningsOf(changes), testing::ElementsAreArray(lines));
}

// Whatever of the wrong type any setting of the file is given, and whatever wrong member a table or a list gets, the
// value is refused or a warning names it, unless it goes to the clients as it stands.
TEST(ShippedSettings, EverySettingIsRefusedOrNamedWhenItIsOfTheWrongType) {
    const std::string shipped = shippedText();
    const Table document = parseToml({"config.toml", shipped});
    const Config before = parse(shipped);
    // A warning about the unchanged file could be mistaken below for one that a wrong value
    // causes, so there must be none before the walk starts.
    ASSERT_THAT(warningsOf({}), IsEmpty());

    // The name as a whole, not the beginning of a longer one.
    const auto names = [](const std::string& line, const std::string& name) {
        const std::size_t at = line.find(name);
        // When the name is not found, this sum has no meaning; the condition tests for npos first,
        // so it is not used then.
        const std::size_t end = at + name.size();
        return at != std::string::npos &&
               (end == line.size() || std::string_view(" .[=").find(line[end]) != std::string_view::npos);
    };
    const auto forwarded = [&](const Config& config, const Value& written) {
        // A setting counts as taken when it carries the text of the wrong value and was not in the
        // list before. Without the second half, a setting that is "true" in the shipped file would
        // excuse a lost boolean elsewhere.
        const auto taken = [&](const std::vector<GameSetting>& now, const std::vector<GameSetting>& was) {
            return std::ranges::any_of(now, [&](const GameSetting& setting) {
                return setting.value == written.toString() && std::ranges::find(was, setting) == was.end();
            });
        };
        return taken(config.gameSettings, before.gameSettings) || taken(config.vrSettings, before.vrSettings);
    };

    int tried = 0;
    // Named is `name`, or for a member that a table or a list gains, the table or the list.
    const auto tryValue = [&](const std::vector<Key>& path, const Strings& named, const Value& wrong) {
        // The copy of the top-level value with `wrong` at the end of the path.
        std::function<Value(const Value&, std::size_t)> replaced = [&](const Value& at, std::size_t depth) -> Value {
            if (depth == path.size()) return wrong;
            // Rebuilds each level with one member exchanged. What a path passes through must be a
            // table, as table() is dereferenced unchecked; walk extends a path only below a table.
            Table copy = *at.table();
            copy.set(path[depth], replaced(at[path[depth]], depth + 1));
            return copy;
        };
        Value changed = document;
        // The first key is handled here, so the recursion starts at depth 1. For customMenuIds and
        // profileMain it rebuilds customMenuIds at depth 1 and returns the wrong value at depth 2;
        // a path of one key returns it straight away.
        changed.table()->set(path.front(), replaced(document[path.front()], 1));
        const auto namesIt = [&](const std::string& line) {
            return std::ranges::any_of(named, [&](const std::string& name) { return names(line, "config." + name); });
        };
        ++tried;
        ConfigWarnings warnings;
        try {
            const Config config = readConfig(changed, "host/data", &warnings);
            // The clients get such a value as written, so no warning is due. This must come before
            // the check of the warnings, which would fail for it.
            if (forwarded(config, wrong)) return;
        } catch (const ConfigError& error) {
            EXPECT_TRUE(namesIt(error.what())) << named.front() << " = " << wrong.toString() << ": " << error.what();
            return;
        }
        EXPECT_TRUE(std::ranges::any_of(warnings, namesIt))
            << named.front() << " = " << wrong.toString() << " passes without a word";
    };

    const Value aText("often");
    const Value aFraction(0.5);
    const Value aSwitch(true);
    const Value aList = Table::array({1});
    const Value aTable = Table{{"x", 1}};
    // Tries the wrong values on one setting, then goes down into its members. Each call has its
    // own path, so push_back and pop_back need to pair up only within a call. name is the same
    // path in the form that the messages use.
    std::function<void(const Value&, std::vector<Key>, const std::string&)> walk =
        [&](const Value& value, std::vector<Key> path, const std::string& name) {
            const Table* table = value.table();
            // The file does not say whether an empty one is a list or a table, so it gets both kinds of member.
            const bool empty = table && table->empty();
            // In a list length() covers all the members. An empty table would meet this too, so it
            // is treated apart.
            const bool isList = table && table->length() == table->size() && !empty;
            for (const Value* wrong : {&aText, &aFraction, &aSwitch, &aList, &aTable}) {
                // A value of the setting's own kind is not wrong and is passed over: for a number,
                // 0.5 is skipped and the other four are tried. Comparing pointers tells the list
                // from the table, as both have a table(). An empty table may be either, so neither
                // is tried on it.
                const bool sameKind = wrong->table()    ? table && (empty || (wrong == &aList) == isList)
                                      : wrong->text()   ? value.text() != nullptr
                                      : wrong->number() ? value.number().has_value()
                                                        : value.boolean().has_value();
                if (!sameKind) tryValue(path, {name}, *wrong);
            }
            if (!table) return;
            if (isList || empty) {
                // The added member takes the place after the last: 4 in a list of three, 1 in an
                // empty one. It is "soon" where the list starts with a number and 5 otherwise,
                // including the empty list, where first holds no number.
                const Value& first = (*table)[1];
                path.emplace_back(static_cast<double>(table->length() + 1));
                tryValue(path, {name}, first.number() ? Value("soon") : Value(5));
                path.pop_back();
            }
            if (!isList) {
                path.emplace_back("nosuchkey");
                // A key that the server does not know may be named itself or through its table,
                // but it must not pass in silence.
                tryValue(path, {name + ".nosuchkey", name}, Value(1));
                path.pop_back();
            }
            for (const auto& [key, member] : *table) {
                if (isList && !member.table()) continue;
                path.push_back(key);
                // Text keys are joined with a dot and other keys go in brackets, as in
                // config.recordStoreLoadOrder[2][1], because the messages are searched for this
                // very form.
                walk(member, path, key.text() ? name + "." + *key.text() : name + "[" + key.toString() + "]");
                path.pop_back();
            }
        };
    for (const auto& [key, value] : document) walk(value, {key}, key.toString());
    // Guards the walk itself: if it ended early, the test would pass with hardly a value tried.
    EXPECT_GT(tried, 1500);
}

TEST(ConfigFile, ForcedGlobalsTakeTheFormOfTheirType) {
    const Table written = json(R"([{"id": "a", "type": "float", "value": -1.5}, {"value": 1},
                                   {"id": "b", "type": "long", "value": -1.5}, {"id": "c", "type": "?", "value": "x"}])");
    using testing::FieldsAre;
    // The entry without an id is dropped. The long is rounded down, so -1.5 becomes -2 and not -1,
    // while the float keeps its fraction. The unknown type "?" counts as short, and the text "x"
    // as 0.
    EXPECT_THAT(shippedWith({{"mfrCompatibility.fullContentGlobals", written}}).mfrCompatibility.fullContentGlobals,
                ElementsAre(FieldsAre("a", VariableType::FLOAT, -1.5), FieldsAre("b", VariableType::LONG, -2),
                            FieldsAre("c", VariableType::SHORT, 0)));
}

// An operator who writes a file of their own, or trims the shipped one, learns from its comments what must stay.
TEST(ConfigFile, TheSettingsThatTheServerCannotStartWithoutAreMarkedRequired) {
    const std::string text = shippedText();
    const Strings lines = splitFields(text, '\n');
    Strings unmarked;
    Strings overmarked;
    int required = 0;
    std::string onlyTheRequired = text;
    for (const auto& [key, value] : parseToml({"config.toml", text})) {
        const std::string name = key.toString();
        // A setting can start as a key, as a heading or as the heading of a table inside it. The
        // space, bracket or dot after the name keeps a longer name from matching.
        const auto defines = [&](const std::string& line) {
            return line.starts_with(name + " =") || line == "[" + name + "]" || line.starts_with("[" + name + ".");
        };
        const auto line = std::ranges::find_if(lines, defines);
        ASSERT_NE(line, lines.end()) << name;
        // The comment above the key or the heading, or above the keys that it shares its comment with.
        auto above = line;
        while (above != lines.begin() && !(above - 1)->starts_with('#') && !trim(*(above - 1)).empty()) --above;
        // Collects the comment upwards and puts each line in front of those already taken, so it
        // reads in order. The first line that is no comment ends it; the mark may stand in any
        // line of the block.
        std::string comment;
        for (; above != lines.begin() && (above - 1)->starts_with('#'); --above) comment = *(above - 1) + comment;
        const bool isMarked = comment.find("(required") != std::string::npos;
        // Found by trial and not from a list: the setting alone is taken out, and it is required
        // if the shipped file is then refused.
        const bool isRequired = refusalOf({{name, absent}}) != "accepted";
        required += isRequired;
        if (isRequired && !isMarked) unmarked.push_back(name);
        if (isMarked && !isRequired) overmarked.push_back(name);
        // Each optional setting was dispensable alone. Here they go one after the other from the
        // same text, as a check that links two of them could still refuse a file without both.
        if (!isRequired) onlyTheRequired = withSetting(onlyTheRequired, name, absent);
    }
    EXPECT_THAT(unmarked, IsEmpty());
    EXPECT_THAT(overmarked, IsEmpty());
    EXPECT_GT(required, 40);
    // And those alone are enough, whatever the others are left to.
    EXPECT_NO_THROW(parse(onlyTheRequired));
}

TEST(ConfigFile, EveryFailingCheckGivesItsReason) {
    // Several failures are joined with "; " in an order that is not that of the changes: the first
    // case takes out loginTime first and sees it named last. A condition can lift a requirement:
    // without actorHomeReturnDelay the config is refused, but accepted once rememberActorHomes is
    // false.
    const std::pair<Changes, std::string_view> cases[] = {
        {{{"loginTime", absent}, {"difficulty", absent}, {"defaultRespawn", absent}, {"vrSettings", 1}},
         "required table config.vrSettings is missing; required table config.defaultRespawn is missing; required "
         "setting config.difficulty is missing; required setting config.loginTime is missing"},
        {{{"loginTime", absent}, {"allowConsole", "true"}},
         "setting config.allowConsole must be true or false; required setting config.loginTime is missing"},
        {{{"difficulty", "hard"}, {"loginTime", "60"}, {"xpLeveling", absent}},
         "required table config.xpLeveling is missing; setting config.difficulty must be "
         "a number; setting config.loginTime must be a number"},
        {{{"difficulty", "hard"}}, "setting config.difficulty must be a number"},
        {{{"physicsFramerate", absent}, {"enforceDataFiles", 1}},
         "required setting config.physicsFramerate is missing; setting config.enforceDataFiles must be true or "
         "false"},
        {{{"loginTime", "60"}, {"rankColors.admin", 1}, {"forbiddenCells", "Hut"}, {"customMenuIds", 5}},
         "setting config.loginTime must be a number; setting config.forbiddenCells must be a list; setting "
         "config.rankColors.admin must be a text; setting config.customMenuIds must be a table"},
        {{{"requiredRecordSettings", absent}, {"instancedSpawn.cellDescription", ""}},
         "setting config.instancedSpawn.cellDescription must be the name of a cell; required setting "
         "config.requiredRecordSettings is missing"},
        {{{"loginTime", absent}}, "required setting config.loginTime is missing"},
        // These may be left out, but a value that is no folder, list or spawn is not replaced by a guess.
        {{{"dataPath", 5}, {"cellPacketTypes", "all"}, {"noninstancedSpawn", "Balmora"}},
         "setting config.dataPath must be a text; setting config.noninstancedSpawn must be a table; setting "
         "config.cellPacketTypes must be a list"},
        {{{"dataPath", absent}, {"cellPacketTypes", absent}, {"noninstancedSpawn", absent}}, "accepted"},
        {{{"loginTime", "60"}}, "setting config.loginTime must be a number"},
        {{{"maximumObjectScale", std::nan("")}}, "setting config.maximumObjectScale must be a number"},
        {{{"forbiddenCells", "Hut"}}, "setting config.forbiddenCells must be a list"},
        {{{"forbiddenCells", Table::array({"Hut", 2})}}, "setting config.forbiddenCells[2] must be a text"},
        {{{"rankColors", absent}}, "required setting config.rankColors is missing"},
        {{{"customMenuIds.menuHelper", absent}}, "required setting config.customMenuIds.menuHelper is missing"},
        {{{"requiredRecordSettings.npc", absent}}, "required setting config.requiredRecordSettings.npc is missing"},
        {{{"actorHomeReturnDelay", absent}}, "required setting config.actorHomeReturnDelay is missing"},
        {{{"actorHomeReturnDelay", absent}, {"rememberActorHomes", false}}, "accepted"},
        {{{"generatedRecordIdPrefix", ""}}, "setting config.generatedRecordIdPrefix must be a text that is not empty"},
        {{{"defaultTimeTable.month", 13}}, "setting config.defaultTimeTable.month must be a number from 1 to 12"},
        {{{"instancedSpawn.position", Table::array({1, 2})}},
         "setting config.instancedSpawn.position must be a list of 3 numbers"},
        {{{"recordStoreLoadOrder", json(R"([["cell"], ["Spell"]])")}},
         "setting config.recordStoreLoadOrder[2][1] must be a record type in lower case, such as \"spell\""},
    };
    for (const auto& [changes, reason] : cases) EXPECT_EQ(refusalOf(changes), reason);
    // A file with nothing but a comment gets this one reason and not a list of all that is
    // required.
    EXPECT_THAT([] { parse("# nothing\n"); }, ThrowsMessage<ConfigError>("config did not produce a table"));
}

TEST(ConfigFile, AbsurdNestingIsASyntaxErrorButDotsAndBracketsInTextsAreNotNesting) {
    const std::string dotted = repeated("a.", 200'000) + "a";
    // The lines nest by dotted key, dotted heading, lists, inline tables, and a dotted key behind
    // three texts. In the last, the escaped backslash, the literal backslash and the text that
    // ends in a quote must each be seen to close; otherwise the dots after them would seem to lie
    // inside a text and not be counted.
    for (const std::string& line : {dotted + " = 1", "[" + dotted + "]", "x = " + repeated("[", 200'000),
                                    "x = " + repeated("{a=", 200'000), R"(x = ["\\", '\', """a"""", {)" + dotted}) {
        EXPECT_THAT([&] { parse("# it's\n" + line); },
                    ThrowsMessage<ConfigSyntaxError>("config.toml:2: nested too deeply"));
    }
    const std::string noise = repeated(".[{", 100);
    // The noise stands in a comment, behind an escaped quote, in a literal text and behind a
    // single quote in a multi-line one, and the list adds 100 numbers with dots. The shipped text
    // follows to supply the required settings, so that their absence cannot cause a refusal.
    EXPECT_NO_THROW(parse(fmt::format("# {0}\nx = [\"\\\"{0}\", '{0}', '''\n'{0}''', {1}]\n{2}", noise,
                                      repeated("1.5, ", 100), shippedText())));
}

TEST(ConfigFile, ADamagedFileIsAcceptedOrRefusedAndNothingElse) {
    const std::string shipped = shippedText();
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    std::minstd_rand random(1);
    for (int round = 0; round < 200; ++round) {
        std::string text = shipped;
        const std::size_t at = random() % text.size();
        // Even rounds cut the text off, possibly to nothing; odd rounds overwrite one byte, which
        // need not leave valid text.
        if (round % 2 == 0) {
            text.resize(at);
        } else {
            text[at] = static_cast<char>(random());
        }
        try {
            // A damaged file may still be valid, so returning is fine too. An exception of another
            // type is not caught and fails the test.
            parse(text);
        } catch (const ConfigError& error) {
            EXPECT_STRNE(error.what(), "");
        }
    }
}

}  // namespace
}  // namespace drelkan
