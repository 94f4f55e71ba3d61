// A confiscation freezes its target until the staff member picks an item, turns to somebody else, loses the rank or
// leaves.
#pragma once

namespace drelkan {

class BasePlayer;
class GuiHelper;
struct BoxContent;
struct Game;

// What the confiscation list of this target shows now: one key per stack, the whole entry.
BoxContent confiscationList(const BasePlayer& target);
// Shows the staff member the target's inventory, and remembers what each line stood for.
void showConfiscationList(Game& game, const GuiHelper& guiHelper, const BasePlayer& staffMember,
                          const BasePlayer& target);

// Frees whoever this staff member is confiscating from, even while they are away.
void releaseConfiscationTarget(Game& game, BasePlayer& staffMember);
// Frees the target of every open list. A list does not outlive the server, and its target would otherwise be frozen at
// every later login with nobody to free it.
void releaseEveryConfiscationTarget(Game& game);
// Frees the target of every confiscation whose staff member has not picked within its deadline.
void lapseConfiscations(Game& game);

}  // namespace drelkan
