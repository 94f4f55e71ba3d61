#pragma once

namespace drelkan {

class ChatColorHelper;
class CommandHandler;
class GroupHelper;
class GuiHelper;
class PositionSafetyHelper;

// The modules that the event handlers call by name. The rest attach themselves through the event bus.
struct Features {
    CommandHandler& commandHandler;
    PositionSafetyHelper& positionSafetyHelper;
    GroupHelper& groupHelper;
    ChatColorHelper& chatColorHelper;
    GuiHelper& guiHelper;
};

}  // namespace drelkan
