#pragma once

namespace drelkan {

class ChatColorHelper;
class CommandHandler;
class FixCombatGuard;
class GroupHelper;
class GuiHelper;
class MenuHelper;
class ObjectPlacementPermissions;
class PositionSafetyHelper;
class PrivateCellInstances;
class ProfileHelper;
class QuestIndexStore;
class QuestItemPhasing;

// The modules that the event handlers call by name. The rest attach themselves through the event bus.
struct Features {
    MenuHelper& menuHelper;
    QuestIndexStore& questIndexStore;
    QuestItemPhasing& questItemPhasing;
    PrivateCellInstances& privateCellInstances;
    CommandHandler& commandHandler;
    PositionSafetyHelper& positionSafetyHelper;
    GroupHelper& groupHelper;
    ChatColorHelper& chatColorHelper;
    GuiHelper& guiHelper;
    ObjectPlacementPermissions& objectPlacementPermissions;
    FixCombatGuard& fixCombatGuard;
    ProfileHelper& profileHelper;
};

}  // namespace drelkan
