// Corrects the places where content that was made for one player does not fit a shared world.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "logic/ports.h"

namespace drelkan {

class ConfigHotReload;
struct Game;
struct JournalItem;

class ContentFixer : public ContentFixes {
public:
    // How many entries the set-up for MFR.esm has added to each of the settings' lists.
    struct MfrAdditions {
        int privateInstances = 0;
        int synchronizedScripts = 0;
        int disabledScripts = 0;
        int startupScripts = 0;
    };

    ContentFixer(Game& game, ConfigHotReload& configHotReload);

    // Takes the leftovers of character creation away for this player. The cell's record knows nothing of it.
    void FixCell(Pid pid, const std::string& cellDescription) override;
    // Takes off what would kill its wearer again at once.
    void UnequipDeadlyItems(Pid pid) override;

    // With a shared journal, the story infects and cures everyone. Answers whether an entry was about that.
    bool AdjustWorldCorprusVariables(std::span<const JournalItem> journal);
    void AdjustSharedCorprusState(Pid pid);

    // When MFR.esm is required, adds what it needs to the settings and to every later version of them.
    bool ConfigureMfrCompatibility();
    // The rest of that set-up. It must follow the start-up work of the cell resets, which removes the world's globals.
    void forceMfrGlobals();

private:
    Game& game;
    ConfigHotReload& configHotReload;
    // Absent unless the set-up has run.
    std::optional<MfrAdditions> mfrAdditions;
};

}  // namespace drelkan
