// The definitions in memory, which are the truth between two loads, with their files and the index that lists them.
// A pointer to a definition is good until the next `LoadAll`. Loading never writes a definition's file, and a file that
// is there but does not load stays listed, so that it loads again once it has been mended.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/roster.h"
#include "quests/outcome.h"
#include "quests/quest.h"
#include "quests/validation.h"

namespace drelkan {
struct Core;
}

namespace drelkan::quests {

class Definitions {
public:
    // `afterChange` follows every load and every save that was written.
    Definitions(Core& core, std::function<void()> afterChange);

    // False, after an error in the log, when the index is there but cannot be read or is damaged: what was loaded
    // before stays, and the index is not written until a later load reads it. At the start that stops the server.
    bool LoadAll();
    // Normalises, stamps, audits, registers, validates and writes. When only the write fails, a change to a quest
    // that was registered stays in memory and reaches the file with the next save; a new quest is forgotten again.
    Outcome SaveQuest(const Quest& quest, std::string_view actor, std::string_view action);
    // Rewrites the index from memory.
    Outcome SaveIndex();

    // Normalises the id.
    Quest* find(std::string_view id);
    // In order of id.
    std::vector<Quest*> all();
    // Those that players are offered, in order of id.
    std::vector<const Quest*> live() const;
    // Also true for a file that could not be loaded or that the index does not list.
    bool isTaken(const std::string& id) const;

    // What follows takes a registered definition.

    // The result of its last save, load or `revalidate`.
    const Validation& validationOf(const Quest& quest) const;
    const Validation& revalidate(const Quest& quest);
    // Published, and without errors.
    bool isLive(const Quest& quest) const;
    // The quest as a reader of that language sees it, good until its next save.
    const Quest& GetLocalizedQuest(Language language, const Quest& quest);

private:
    struct Entry {
        Quest quest;
        Validation validation;
        // In the language that is not the quest's own; made at first use.
        std::optional<Quest> translated;
        // As its file holds it. An edit changes `quest` in place before it is saved, and a failed save goes back here.
        Quest stored;

        bool isLive() const { return quest.isPublished() && validation.errors.empty(); }
    };

    // False when the file did not load.
    bool load(const std::string& id);
    bool isIndexUnreadable = false;
    const Entry& enter(Quest quest);
    Outcome saveJson(const std::string& path, const std::function<bool()>& write);

    Core& core;
    std::function<void()> afterChange;
    std::map<std::string, Entry> entries;
    // The summaries that the index held for files that are there but did not load, by id.
    std::map<std::string, Table> unloaded;
};

}  // namespace drelkan::quests
