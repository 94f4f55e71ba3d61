#pragma once

namespace drelkan {

class ChatColorHelper;
class CommandHandler;
class GuiHelper;
class PositionSafetyHelper;

// The modules that the event handlers call by name. The rest attach themselves through the event bus.
struct Features {
    CommandHandler& commandHandler;
    PositionSafetyHelper& positionSafetyHelper;
    ChatColorHelper& chatColorHelper;
    GuiHelper& guiHelper;
};

}  // namespace drelkan
