#pragma once

#include "core/core.h"

namespace drelkan {

class BanList;
class BaseWorld;
class ClientDataFiles;
class ClientVariableScopes;
class ContainerPhasing;
class ContentFixes;
class LoadedCells;
class LogicHandler;
class PacketBuilder;
class PacketReader;
class Players;
class PrivateCells;
class RecordStores;
class RecoveryWindow;
class ServerQuestSystem;
class Storage;

// What the game layer, the features, the event handlers and custom scripts stand on.
struct Game : Core {
    Players& players;
    LoadedCells& loadedCells;
    RecordStores& recordStores;
    // Holds the defaults, and is never written, until the server's start has loaded or created it.
    BaseWorld& worldInstance;
    Storage& storage;
    ClientDataFiles& clientDataFiles;
    BanList& banList;
    // Empty before post-initialisation.
    ClientVariableScopes& clientVariableScopes;

    LogicHandler& logicHandler;
    PacketBuilder& packetBuilder;
    PacketReader& packetReader;

    // For custom scripts, in their hooks: it is loaded after them.
    ServerQuestSystem& serverQuestSystem;

    // Features, as far as the game layer needs them.
    ContainerPhasing& containerPhasing;
    ContentFixes& contentFixes;
    PrivateCells& privateCells;
    RecoveryWindow& recoveryWindow;
};

}  // namespace drelkan
