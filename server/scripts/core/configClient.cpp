// What the server tells the clients: their game settings and the client scripts that it watches or disables.
#include <fmt/core.h>

#include <algorithm>

#include "core/configSetting.h"
#include "lib/tableHelper.h"

namespace drelkan {
namespace {

// One row that ties a name on the client side to a key in the settings file. The same type serves
// single settings and whole categories; for a category, `name` is just the middle part of the
// names that setCategorySetting builds.
struct Forwarded {
    // What the client calls it.
    std::string_view name;
    // The top-level key of the settings file. boundedValues stores its result under the same key,
    // so readGameSettings can look it up there.
    std::string_view key;
};

// Settings with one value each. readGameSettings sets them in this order, so a row put in the
// middle moves every row after it by one place.
constexpr Forwarded derivedGameSettings[] = {
    {"tactical combat", "drelkTacticalCombat"},
    {"combat weapon sheathe delay", "drelkCombatWeaponSheatheDelay"},
    {"combat pursuit through doors", "drelkCombatPursuitThroughDoors"},
    {"combat pursuit guaranteed distance", "drelkCombatPursuitGuaranteedDistance"},
    {"combat pursuit door max distance", "drelkCombatPursuitDoorMaxDistance"},
    {"combat pursuit minimum chance", "drelkCombatPursuitMinimumChance"},
    {"combat pursuit max actors", "drelkCombatPursuitMaxActors"},
    {"combat pursuit max distance", "drelkCombatPursuitMaxDistance"},
    {"followers attack on sight", "drelkFollowersAttackOnSight"},
    {"NPCs avoid collisions", "drelkNpcAvoidCollisions"},
    {"NPCs give way", "drelkNpcGiveWay"},
    {"allow actors to follow over water surface", "drelkAllowActorsFollowOverWater"},
    {"actors processing range", "drelkActorsProcessingRange"},
    {"can loot during death animation", "drelkCanLootDuringDeathAnimation"},
    {"weapon sheathing", "drelkWeaponSheathing"},
    {"shield sheathing", "drelkShieldSheathing"},
    {"graphic herbalism", "drelkGraphicHerbalism"},
    {"long blades use agility for damage scaling", "drelkLongBladesUseAgility"},
    {"two handed weapons receive an accuracy penalty", "drelkTwoHandedAccuracyPenalty"},
    {"staves receive accuracy bonus instead of two handed penalty", "drelkStavesAccuracyBonus"},
    {"skill books have level limit", "drelkSkillBooksLevelLimit"},
    {"use new constant effect difficulty logic", "drelkNewConstantEffectDifficulty"},
    {"global XP gain multiplier", "drelkGlobalXpMultiplier"},
    {"npcs use best attack", "drelkNpcsUseBestAttack"},
    {"combat magic bias", "drelkCombatMagicBias"},
    {"combat heal threshold", "drelkCombatHealThreshold"},
};

// Tables whose members are sent one by one. A member needs no row of its own: boundedValues copies
// whatever the file holds under the key, which is how clients get settings that the server knows
// nothing about.
constexpr Forwarded categories[] = {
    {"XP Leveling", "xpLeveling"},  {"Equipment Requirements", "equipmentRequirements"},
    {"Arrow Stick", "arrowStick"},  {"DrelkMW Alchemy", "refinedAlchemy"},
    {"Alchemy", "alchemyGameplay"},
};

// The scripted objects of Tamriel_Data.esm ("T_") and TR_Mainland.esm ("TR_") whose state every client must share.
constexpr std::string_view alwaysSynchronizedScriptIds[] = {
    "T_ScObj_DaeWardA",
    "T_ScObj_DaeWardB",
    "T_ScObj_DaeWardC",
    "T_ScObj_DaeWardD",
    "T_ScObj_DaeWardE",
    "T_ScObj_DaeWardF",
    "T_ScObj_DaeWardG",
    "T_ScObj_DaeWardH",
    "T_ScObj_DaeWardI",
    "T_ScObj_DaeWardJ",
    "T_ScObj_DaeWardK",
    "T_ScObj_DaeWardL",
    "T_ScObj_DaeWardM",
    "T_ScObj_DaeWardN",
    "T_ScObj_DaeWardO",
    "T_ScObj_DaeWardP",
    "T_ScObj_DaeWardQ",
    "T_ScObj_DaeWardR",
    "T_ScObj_DaeWardS",
    "T_ScObj_DaeWardT",
    "T_ScObj_DaeWardU",
    "T_ScObj_DaeWardV",
    "T_ScObj_DaeWardW",
    "T_ScObj_DaeWardZ",
    "TR_FM_Act_RecallFixer_FMGH_sc",
    "TR_FM_Act_RecallFixer_FMK_sc",
    "TR_FM_Act_RecallFixer_FMKT_sc",
    "TR_FM_Act_RecallFixer_SWI_sc",
    "TR_FM_Act_RecallFixer_SWLH_sc",
    "TR_FM_Act_SkullTrap_sc",
    "TR_m1_bthalastatue_sc",
    "TR_m1_bthalight_sc",
    "TR_m1_FW_TG6_BoneFragScr",
    "TR_M1_FW_TG6_Display",
    "TR_m1_IL_teleportscript",
    "TR_m1_q_FG_BoatStuffDisable",
    "TR_m2_445_sc_switch",
    "TR_m2_445_sc_templegrate",
    "TR_M2_MzankhDoorCrank_sc",
    "TR_m3_Btharch_Mousetrap1",
    "TR_m3_BtharchPipe_sc",
    "TR_m3_Hal_FelmsShrineAct_sc",
    "TR_m3_HH_GM_ritualshrine_scr",
    "TR_m3_MG_OE_Q7_CeilingDoor4_sc",
    "TR_m3_MG_OE_Q7_CeilingDoor5_sc",
    "TR_m3_MoraAshpitEmpty_sc",
    "TR_m3_MoraTSancGGFence_sc",
    "TR_m3_OE_CuriaVaultHole01SCP",
    "TR_m3_OE_CuriaVaultHole02SCP",
    "TR_m3_OE_CuriaVaultResetSCP",
    "TR_m3_OE_fiendchest_scr1",
    "TR_m3_OE_fiendchest_scr2",
    "TR_m3_OE_fiendchest_scr3",
    "TR_m3_OE_GhoulBusines_Coffin",
    "TR_m3_OE_RumaDisableSCP",
    "TR_m3_OE_TG_RaathimTrapSc",
    "TR_m3_Oth_TT_Punavit_1_sc",
    "TR_m3_Oth_TT_Punavit_2_sc",
    "TR_m3_speakercandle_scr",
    "TR_m3_TT_Dar_2_Sand_sc",
    "TR_m3_Vr_BoundHelp_Cart",
    "TR_m4_AA_DamiloCrate_scp",
    "TR_m4_AA_DeadBelBetu_scp",
    "TR_m4_AA_MasterSehutu_Script",
    "TR_m4_AA_SehutuBarrier_scp",
    "TR_m4_AA_SehutuLid1Script",
    "TR_m4_AA_SehutuRod2_Scp",
    "TR_m4_AA_SehutuRod_Scp",
    "TR_m4_AA_SehutuTalk02_scp",
    "TR_m4_AA_SehutuTalk06_scp",
    "TR_m4_AlynuChestScript",
    "TR_m4_AlynuPileScript",
    "TR_m4_And_IncThreat_Dw_sc",
    "TR_m4_AndasHiddenSwitch_scp",
    "TR_m4_AndasPrayerStool_scp",
    "TR_m4_AndasSewerCrank2_script",
    "TR_m4_AndasSewerCrank_script",
    "TR_m4_AndasSewerLock_Script",
    "TR_m4_Ando_FaulerChestScript",
    "TR_m4_Ando_NevusaBarrelScript",
    "TR_m4_AndoHH_CrateDisable",
    "TR_m4_AndoHH_ShipDoorScript",
    "TR_m4_AndoHH_SujammaCrate",
    "TR_m4_Andoth_AndasLift_scp",
    "TR_m4_Andoth_Rivenwake_Scp",
    "TR_m4_AndothDweBarDart1_scp",
    "TR_m4_AndothDweCoinPurse01_scp",
    "TR_m4_AndothDweCrank_scp",
    "TR_m4_AndothDweDummy01_scp",
    "TR_m4_AndothDweLift_scp",
    "TR_m4_AndothDweLock01_scp",
    "TR_m4_BahrundActivator_scp",
    "TR_m4_Bal_AmuletCaster_Sc",
    "TR_m4_FelmsCargoLift_scp",
    "TR_m4_HH_DelayedCaravanSc",
    "TR_m4_HH_GreefCrate",
    "TR_m4_HH_GreefDisable",
    "TR_m4_HH_SavrethiDeskScript",
    "TR_m4_OmaynisInnBanner_script",
    "TR_m4_orlukhgate01_scr",
    "TR_m4_orlukhgate02_scr",
    "TR_m4_q_AAB_containerscript",
    "TR_m4_ShalmuratCrank_script",
    "TR_m4_ShalmuratLock_Script",
    "TR_m4_T_Nuccius_mover_1_sc",
    "TR_m4_TG_BaseNPCMover_scp",
    "TR_m4_TG_GeldrasUrn_scp",
    "TR_m4_TG_GeldrasUrnTracker_scp",
    "TR_m4_TG_VendicciCoach01_scp",
    "TR_m4_TG_VendicciCoach02_scp",
    "TR_m4_TJ_GhostFence_sc",
    "TR_m4_TT_DonationBoxScript",
    "TR_m4_TT_LastWillEnable_sc",
    "TR_m4_TT_OlmsDoor_sc",
    "TR_m4_TT_TempleCoffers_sc",
    "TR_m4_TT_VathriDoorLocked",
    "TR_m4_TT_VathriDoorOrig",
    "TR_m4_UshkuKurPlat_Scp",
    "TR_m4_UshuKurPlat2_Scp",
    "TR_m4_UshuKurRockFall_scp",
    "TR_m4_UshuKurRockSink_scp",
    "TR_m4_VA_andasbattle_scr",
    "TR_m7_HH_Alvynu2_Desk_sc",
    "TR_m7_HH_Alvynu_4_Urn_sc",
    "TR_m7_HH_Alvynu_7_Ship_sc",
    "TR_m7_HH_Alvynu_7_ShipExpls_sc",
    "TR_m7_HH_GM_perfume_scr",
    "TR_m7_HOGuide_Ruin_scr",
    "TR_m7_Ns_MG_Arch02_Cont_sc",
    "TR_m7_Oth_MG_ScVandirRubble",
    "TR_RothRoryn_Monastery_AlmSc",
};

// The members of "XP Leveling" that the server reads itself. The clients get every member.
constexpr std::string_view xpGainMultiplier = "xp gain multiplier";
// The server takes this one from the file itself, while the multiplier above comes from the
// bounded copy, where drelkXpRateMultiplier has replaced it.
constexpr std::string_view zeroXpDeathCooldown = "zero xp death cooldown per level";

// What a client can take for one of its settings.
const Value& clientValue(const Setting& setting) {
    // Static, because the function returns a reference and this value has to outlive the call.
    static const Value nothing;
    // Anything but a table passes unchanged, including a missing value, which readGameSettings
    // turns into an entry without a value.
    if (!setting.value().table()) return setting.value();
    setting.reportLeftOut("true, false, a number or a text");
    return nothing;
}

// Handles A to Z alone and leaves every other byte as it is, so the result does not depend on the
// locale.
char lowerCase(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

// Letters that differ, go missing or come in, with letter case ignored; only small distances are worth counting.
std::size_t editDistance(std::string_view from, std::string_view to) {
    // One row is enough for the whole distance table. Before a round, row[column] is the distance
    // between the letters of `from` handled so far and the first `column` letters of `to`; with
    // none handled yet, that is `column` insertions.
    std::vector<std::size_t> row(to.size() + 1);
    for (std::size_t column = 0; column < row.size(); ++column) row[column] = column;
    for (std::size_t line = 1; line <= from.size(); ++line) {
        // Keeps the value up and to the left, which the next assignment to the row would destroy.
        std::size_t diagonal = row[0];
        row[0] = line;
        for (std::size_t column = 1; column <= to.size(); ++column) {
            const std::size_t above = row[column];
            const bool same = lowerCase(from[line - 1]) == lowerCase(to[column - 1]);
            // The cheapest of dropping a letter, adding one, or pairing two, which is free if they
            // match. For "ab" and "b" the row starts as 0, 1, becomes 1, 1 after the "a" and 2, 1
            // after the "b", so the distance is 1.
            row[column] = std::min({above + 1, row[column - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    // The last cell compares both texts in full. If `from` is empty the loop never runs and this
    // is the length of `to`.
    return row.back();
}

// A member of a category that comes close to a name that the server reads is most likely that name misspelt: the
// clients get it, and the server goes on with its own value.
void reportNearMisses(const Setting& category, std::string_view readHere, std::string_view used) {
    // The conditional yields a Table by value, so the loop walks a copy that lives as long as the
    // loop. A category that is missing or not a table gives an empty one and no reports.
    for (const auto& [key, value] : category.value().table() ? *category.value().table() : Table()) {
        const std::string name = key.toString();
        // The exact name is skipped by a comparison that heeds case, while the distance ignores
        // it: "XP Gain Multiplier" has distance 0 and is still reported. Two swapped letters, as
        // in "xp gian multiplier", count as 2 and are reported as well.
        if (name != readHere && editDistance(name, readHere) <= 2) {
            category[key].reportOutcome(fmt::format(
                "only goes to the clients, as the server reads \"{}\"; {} is used for that", readHere, used));
        }
    }
}

// The values of the forwarded keys, brought into range. A category goes to the clients as it stands.
Table boundedValues(const Setting& file) {
    Table values;
    // Copies first what the file says, unbounded. The calls further down then overwrite the keys
    // that have limits, so they have to stay below this loop.
    for (const auto& [name, key] : derivedGameSettings) values.set(key, clientValue(file[key]));
    for (const auto& [name, key] : categories) {
        const Setting category = file[key];
        Table members;
        for (const auto& [member, value] : category.whole().table() ? *category.whole().table() : Table()) {
            // A member that is itself a table is reported and replaced by an empty value, as one
            // client setting cannot hold a table.
            members.set(member, clientValue(category[member]));
        }
        // Set even when the category is missing from the file, so that each category has a table
        // here, if only an empty one.
        values.set(key, std::move(members));
    }

    // `fallback` goes in as the default and comes back as the value in effect, which then replaces
    // the raw copy. A key handled this way therefore reaches the clients even if the file leaves
    // it out: without drelkGlobalXpMultiplier they are sent 1.
    const auto number = [&](std::string_view key, double minimum, double maximum, double fallback) {
        file.prefer(key, fallback, minimum, maximum);
        values.set(key, fallback);
    };
    // As above for whole numbers, and it returns the result so that later limits can build on it.
    const auto integer = [&](std::string_view key, int minimum, int maximum, int fallback) {
        file.preferRounded(key, fallback, minimum, maximum);
        values.set(key, fallback);
        return fallback;
    };
    number("drelkCombatWeaponSheatheDelay", 0, 60, 2);
    number("drelkCombatPursuitMinimumChance", 0, 1, 0.1);
    number("drelkGlobalXpMultiplier", 0.01, 100, 1);
    integer("drelkCombatPursuitMaxActors", 0, 100, 3);
    const int guaranteed = integer("drelkCombatPursuitGuaranteedDistance", 0, 100000, 200);
    // The guaranteed distance serves as the lower limit, so it has to be read first. Its own upper
    // limit of 100000 is the same as the one here, which keeps the two limits from crossing.
    const int throughDoors = integer("drelkCombatPursuitDoorMaxDistance", guaranteed, 100000, 800);
    const int pursuit = integer("drelkCombatPursuitMaxDistance", 0, 1000000, 4000);
    // An actor beyond this range stands still, so it could not keep up a pursuit. Both pursuits raise the bound and the
    // default alike, so that what the log names as used is what the clients get.
    const int covering = std::max({500, pursuit, throughDoors});
    // With pursuits of 4000 and 800, both the lower limit and the default are 4000. With a pursuit
    // of 9000 both are 9000. With 300 and 200 the limit is 500 and the default 4000.
    integer("drelkActorsProcessingRange", covering, 1000000, std::max(4000, covering));

    double multiplier = 1;
    // This key alone decides the XP rate. It is not in derivedGameSettings; clients see it as a
    // member of "XP Leveling".
    file.prefer("drelkXpRateMultiplier", multiplier, 0.05, 10);
    const Setting written = file["xpLeveling"][xpGainMultiplier];
    // Speaks up only if the file also sets the member and to another number. With a rate of 2, a
    // member of 3 is reported and one of 2 passes without a word.
    if (!written.value().isNil() && written.value() != Value(multiplier)) {
        written.reportWrongType("left to drelkXpRateMultiplier", formatNumber(multiplier));
    }
    reportNearMisses(file["xpLeveling"], xpGainMultiplier, formatNumber(multiplier));
    // Overwrites the member copied from the file, so that the clients and the server, which reads
    // it back from here, work with the same rate.
    values.subtable("xpLeveling").set(xpGainMultiplier, multiplier);
    return values;
}

// Group is the answer for a missing value, for an unknown word and for a value that is not a text;
// the last two are also reported.
FriendlyFireMode friendlyFireModeOf(const Setting& setting) {
    const std::optional<FriendlyFireMode> mode =
        setting.value().text() ? parseFriendlyFireMode(*setting.value().text()) : std::nullopt;
    if (!mode && !setting.value().isNil())
        setting.reportWrongType("\"disabled\", \"enabled\" or \"group\"", "\"group\"");
    return mode.value_or(FriendlyFireMode::Group);
}

void setCategorySetting(Config& config, std::string_view category, std::string_view name, const Value& value) {
    // The rate, for example, is sent under "@Drelkan|XP Leveling|xp gain multiplier". The value
    // travels as text.
    config.setGameSetting(fmt::format("@Drelkan|{}|{}", category, name), value.toString());
}

void readGameSettings(const Setting& file, const Setting& bounded, Config& config) {
    std::vector<GameSetting> listed;
    file.require("gameSettings", listed);
    // The free list goes in before the derived settings, so a name that appears in both is set a
    // second time from its own key below.
    for (const auto& [name, value] : listed) config.setGameSetting(name, value);

    // A key that the file leaves out still has its entry, so that every later one keeps its place; nothing is sent for
    // it, and each client keeps its own value.
    for (const auto& [name, key] : derivedGameSettings) {
        const Value& value = bounded.value()[key];
        // Held in a local, because the view passed on the next line points into it.
        const std::string text = value.toString();
        config.setGameSetting(name, value.isNil() ? std::nullopt : std::optional<std::string_view>(text));
    }
    config.setFriendlyFireMode(friendlyFireModeOf(file["friendlyFireMode"]));

    for (const auto& [category, key] : categories) {
        for (const auto& [name, value] : bounded[key].members()) {
            setCategorySetting(config, category, name.toString(), value);
        }
    }
}

void readClientScripts(const Setting& file, Config& config) {
    file.require(DRELKAN_KEY(config, disabledClientScriptIds));
    file.require(DRELKAN_KEY(config, synchronizedClientScriptIds));
    // Runs after the file's list was read and adds to it. Letter case is ignored in the check: if
    // the file lists "t_scobj_daewarda", the first id is not added again.
    for (const std::string_view id : alwaysSynchronizedScriptIds) {
        if (!tableHelper::containsCaseInsensitiveString(config.synchronizedClientScriptIds, id)) {
            config.synchronizedClientScriptIds.emplace_back(id);
        }
    }
}

}  // namespace

void readClientSettings(const Setting& file, Config& config) {
    // Has to come first: everything below that reads `bounded` relies on the limits and on the XP
    // rate having been settled here.
    const Value values = boundedValues(file);
    // Whatever was to be said of these values was said as they were bounded.
    const Setting bounded(values, file.path());
    // Gets both views: the free list and the friendly fire mode come from the file, the forwarded
    // values from the bounded copy.
    readGameSettings(file, bounded, config);
    // Reads the bounded copy and not the file, so the server uses the same rate that the clients
    // are sent. boundedValues puts the member there in every case.
    bounded["xpLeveling"].require(xpGainMultiplier, config.xpLeveling.xpGainMultiplier);
    file["xpLeveling"].prefer(zeroXpDeathCooldown, config.xpLeveling.zeroXpDeathCooldownPerLevel, 0);
    // Placed after the value was read, so that the message can name the number really in use.
    reportNearMisses(file["xpLeveling"], zeroXpDeathCooldown,
                     formatNumber(config.xpLeveling.zeroXpDeathCooldownPerLevel));
    file.require(DRELKAN_KEY(config, vrSettings));
    file.require(DRELKAN_KEY(config, enforcedCollisionRefIds));
    readClientScripts(file, config);
}

}  // namespace drelkan
