#pragma once

namespace drelkan {

class ChatColorHelper;
class CommandHandler;
class GroupHelper;
class GuiHelper;
class MenuHelper;
class PositionSafetyHelper;
class PrivateCellInstances;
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
};

}  // namespace drelkan
