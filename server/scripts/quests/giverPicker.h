// Makes the next object that a staff member activates the giver of the quest they are editing. The editors arm it,
// through `EditorRecord::pickGiver`. The activation itself goes on as usual.
#pragma once

#include <string>

namespace drelkan {
class BasePlayer;
struct ObjectPacket;
}  // namespace drelkan

namespace drelkan::quests {

class Edits;
class Studio;

class GiverPicker {
public:
    GiverPicker(Edits& edits, Studio& studio) : edits(edits), studio(studio) {}

    // It stays armed when the packet has no object to pick, such as when a player was activated.
    void onObjectActivateQuestPicker(const BasePlayer& staff, const std::string& cellDescription,
                                     const ObjectPacket& packet);

private:
    Edits& edits;
    Studio& studio;
};

}  // namespace drelkan::quests
