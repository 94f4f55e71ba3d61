// The server's side of Quest Studio, the client's window for writing quests. The window keeps nothing: each of its
// commands is checked and applied here, and answered with a whole new picture of the definitions and a notice.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/shownBoxes.h"
#include "quests/arguments.h"
#include "quests/outcome.h"
#include "quests/quest.h"

namespace drelkan {
class BasePlayer;
struct Game;
}  // namespace drelkan

namespace drelkan::quests {

class Definitions;
class Edits;

class Studio {
public:
    Studio(Game& game, Definitions& definitions, Edits& edits) : game(game), definitions(definitions), edits(edits) {}

    // Opens or refreshes a moderator's window. Without an id the selection stays; an unknown one gives the first quest.
    void SyncEditor(const BasePlayer& staff, const std::optional<std::string>& selectedId = std::nullopt,
                    std::string_view notice = "");
    // Takes an answer on the transport's dialog id. Anything but a moderator's command is dropped without a word.
    void handleQuestStudioCommand(const BasePlayer& staff, std::string_view data);

private:
    const Quest* select(const BasePlayer& staff, const std::optional<std::string>& id);
    void create(const BasePlayer& staff, const Arguments& arguments);
    void clone(const BasePlayer& staff, const Arguments& arguments);
    void armGiverPicker(const BasePlayer& staff, const Quest& quest);

    // These return the notice.
    std::string runOnQuest(const BasePlayer& staff, Quest& quest, const std::string& command,
                           const Arguments& arguments);
    std::string validate(const Quest& quest);
    std::string publish(const BasePlayer& staff, Quest& quest);
    std::string disable(const BasePlayer& staff, Quest& quest, std::string_view change, const std::string& notice);

    Game& game;
    Definitions& definitions;
    Edits& edits;
};

// An entry that a command names by its place in a list of the window, and that list as it is now.
struct ListedEntry {
    std::string place;
    BoxContent now;
    std::optional<std::size_t> line;
    std::string_view notFound;
};

// A command that changes a definition in memory, or refuses and changes nothing.
struct StudioEdit {
    std::string_view command;
    // For the audit trail and the notice.
    std::string_view change;
    // Takes the arguments after the quest's id.
    Outcome (*apply)(Quest&, const Arguments&);
    // For a command that names an entry by its place: it is applied only while the window's last picture showed that
    // very entry there.
    ListedEntry (*listed)(Quest&, const Arguments&) = nullptr;
};

// Where the window shows the lists whose entries it names by place, and what each entry of them stands for.
std::string studioRequirementsPlace(const Quest& quest, std::string_view scope, StageIndex stage,
                                    std::string_view choiceId);
std::string studioRewardsPlace(const Quest& quest, StageIndex stage);
BoxContent studioEntries(const Requirements& list);
BoxContent studioEntries(const std::vector<Reward>& list);

// Null for any other command.
const StudioEdit* findStudioEdit(std::string_view command);

}  // namespace drelkan::quests
