// What a client reports about the objects and actors of a cell. A validator may correct a packet in place.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/objectData.h"
#include "records/packetEntries.h"

namespace drelkan {

class BasePlayer;

enum class ObjectPacketType {
    ObjectActivate,
    ObjectHit,
    ObjectSound,
    ObjectPlace,
    ObjectSpawn,
    ObjectDelete,
    ObjectMove,
    ObjectRotate,
    ObjectLock,
    ObjectDialogueChoice,
    ObjectMiscellaneous,
    ObjectRestock,
    ObjectTrap,
    ObjectScale,
    ObjectState,
    DoorState,
    ClientScriptLocal,
    ConsoleCommand,
};

enum class ActorPacketType { ActorList, ActorEquipment, ActorSpellsActive, ActorAI, ActorDeath };

struct Hit {
    bool success = false;
    double damage = 0;
    bool block = false;
    bool knockdown = false;
};

// One entry of an object packet: the fields that a cell can store, and those that only travel. A packet fills the
// fields of its own type. A character that a packet names carries one of its own, `BasePlayer::asTarget`.
struct PacketObject : ObjectData {
    UniqueIndex uniqueIndex;

    bool hasContainer = false;
    // The client's own claim about a deleted object; the server goes by its quest index.
    bool questItem = false;
    std::string questSourceId;
    std::string soundId;

    // Either a player or an actor.
    std::optional<Pid> activatingPid;
    std::optional<DrawState> drawState;
    std::optional<std::string> activatingRefId;
    std::optional<UniqueIndex> activatingUniqueIndex;

    Hit hit;
    // Either a player or an actor.
    std::optional<Pid> hittingPid;
    std::optional<std::string> hittingRefId;
    std::optional<UniqueIndex> hittingUniqueIndex;

    std::optional<DialogueChoice> dialogueChoiceType;
    std::optional<std::string> dialogueTopic;
};

// Both kinds of entry in the order of the received list.
struct ObjectPacket {
    // Each has its `refId`.
    PacketEntries<UniqueIndex, PacketObject> objects;
    // The entries that name a connected player in place of an object: the live player of the registry, never null,
    // on whose `asTarget` the reader has written what the packet says.
    PacketEntries<Pid, BasePlayer*> players;
};

struct PacketActor {
    UniqueIndex uniqueIndex;
    // In lists and deaths.
    std::string refId;
    // The slots that hold something.
    Equipment equipment;
    SpellsActive spellsActive;
    std::optional<SpellbookAction> spellActiveChangesAction;
    std::optional<AiPackage> ai;
    int deathState = 0;
    Agent killer;
    // Of a killer that is not a player; empty when nobody killed the actor.
    std::string killerName;
};

struct ActorPacket {
    // In the order of the received list.
    PacketEntries<UniqueIndex, PacketActor> actors;
};

// The containers that a packet is about. The cell reads their contents from the host itself.
struct ContainerPacket {
    struct Container {
        std::string refId;
        UniqueIndex uniqueIndex;
    };
    std::vector<Container> containers;
};

}  // namespace drelkan
