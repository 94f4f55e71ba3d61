// What the content file MFR.esm needs of the settings and the world, so that its quests work for every player.
#include "core/clientDataFiles.h"
#include "core/config.h"
#include "core/configHotReload.h"
#include "core/log.h"
#include "logic/game.h"
#include "upkeep/contentFixer.h"
#include "world/base.h"

namespace drelkan {
namespace {

using Mfr = Config::MfrCompatibility;

// Answers how many were missing.
int addScripts(Strings& list, const Strings& ids) {
    // Ids are compared without regard to case. Since each added id joins the list at once, a
    // second spelling of it in ids is found there and not counted again.
    int added = 0;
    for (const std::string& id : ids) {
        if (id.empty() || std::ranges::any_of(list, std::bind_front(ciEqual, id))) continue;
        list.push_back(id);
        ++added;
    }
    return added;
}

Strings scriptsToDisable(const Mfr& mfr) {
    Strings ids = mfr.disabledScripts;
    // Takes out the scripts that the settings want to keep running: the mist script by its exact
    // name, the option scripts by a prefix in any case.
    std::erase_if(ids, [&](const std::string& id) {
        return (!mfr.disableWaterMist && id == "al_mistScript") ||
               (!mfr.disableOptionMenu && toLower(id).starts_with("al_option"));
    });
    return ids;
}

int addPrivateCells(std::map<std::string, Config::PrivateCell>& definitions, const Strings& cells) {
    int added = 0;
    for (std::size_t position = 1; position <= cells.size(); ++position) {
        const std::string& cell = cells[position - 1];
        const auto covers = [&](const auto& entry) { return ciEqual(entry.second.baseCellDescription, cell); };
        // Cells that a definition already covers are skipped, so settings made by hand win over
        // the generated ones.
        if (cell.empty() || std::ranges::any_of(definitions, covers)) continue;

        // The number is the cell's place in the list, not a running count of additions. If the
        // first two cells are covered already, the third still gets mfrQuest03, or mfrQuest03x
        // should that key be taken.
        std::string key = fmt::format("mfrQuest{:02}", position);
        while (definitions.contains(key)) key += 'x';
        definitions[key] = {.baseCellDescription = cell, .neverReset = true};
        ++added;
    }
    return added;
}

// Serves both the first set-up and every reload, so it works only on the Config that it is given.
// Running it twice on the same Config adds nothing the second time.
ContentFixer::MfrAdditions amend(const Mfr& mfr, Config& config) {
    return {
        .privateInstances =
            mfr.privateQuestInstances ? addPrivateCells(config.privateCellInstances, mfr.privateQuestCells) : 0,
        .synchronizedScripts = addScripts(config.synchronizedClientScriptIds, mfr.synchronizedScripts),
        .disabledScripts = addScripts(config.disabledClientScriptIds, scriptsToDisable(mfr)),
        .startupScripts = addScripts(config.playerStartupScripts, mfr.playerStartupScripts),
    };
}

// Answers whether the world had anything else.
bool force(ClientGlobals& globals, const Config::ForcedGlobal& forced) {
    // Only the field that fits the type is filled in. The other keeps its default, and the
    // comparison below covers both.
    ClientGlobal wanted{.variableType = forced.type};
    if (forced.type == VariableType::FLOAT) {
        wanted.floatValue = forced.value;
    } else {
        // A value beyond the range of int is clamped to its limit instead of overflowing:
        // 3000000000 becomes 2147483647 where int has 32 bits.
        wanted.intValue = saturate<int>(forced.value);
    }
    ClientGlobal& stored = globals[toLower(forced.id)];
    if (stored.variableType == wanted.variableType && stored.intValue == wanted.intValue &&
        stored.floatValue == wanted.floatValue) {
        return false;
    }
    stored = wanted;
    return true;
}

}  // namespace

bool ContentFixer::ConfigureMfrCompatibility() {
    const Mfr& mfr = game.config.mfrCompatibility;
    // On this way out mfrAdditions stays empty, which later makes forceMfrGlobals return at once.
    if (!mfr.enabled || !game.clientDataFiles.contains(mfr.dataFile)) return false;
    mfrAdditions = amend(mfr, game.config);
    // Or a reload would hand the private copies to the cell resets.
    configHotReload.amendEveryReload([mfr](Config& reloaded) { amend(mfr, reloaded); });
    return true;
}

void ContentFixer::forceMfrGlobals() {
    if (!mfrAdditions) return;
    const Mfr& mfr = game.config.mfrCompatibility;
    int replaced = 0;
    for (const Config::ForcedGlobal& forced : mfr.fullContentGlobals) {
        // With forceFullContent off, force is not called, so the globals stay as they are and the
        // count logged below is 0.
        if (mfr.forceFullContent && force(game.worldInstance.clientGlobals(), forced)) ++replaced;
    }
    // The world is saved only if at least one global really changed.
    if (replaced > 0) game.worldInstance.QuicksaveToDrive();

    game.log.info(
        "[Drelkan MFR] active: full-content globals={}, private instances={}, sync scripts={}, disabled scripts={}, "
        "startup scripts={}",
        replaced, mfrAdditions->privateInstances, mfrAdditions->synchronizedScripts, mfrAdditions->disabledScripts,
        mfrAdditions->startupScripts);
}

}  // namespace drelkan
