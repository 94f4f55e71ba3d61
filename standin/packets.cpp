/*
 * Reassembles packets from the separate calls with which the server fills and sends them. A table
 * of kinds says which functions fill, clear, copy and send each packet, and is turned once into a
 * lookup by function id. `onEvent` keeps the current event, because a list may start as a relay of
 * what the client sent or be replaced by one. `onCall` then applies each call to the lists it
 * serves, which persist between calls, and returns a packet when the call has a `to`. An event
 * must therefore be reported before the calls that respond to it.
 */
#include "standin/packets.h"

#include <utility>

#include "lib/utils.h"
#include "standin/hostFunctions.h"

namespace drelkan {

// Each text names functions, separated by spaces; a name that ends in "*" stands for all that begin so.
struct PacketAssembler::Kind {
    // Whether every player has a list of this kind.
    bool perPlayer = false;
    const char* send = "";
    // Empty for a packet that is no list. This decides how long the contents live: a list survives
    // being sent until it is cleared, while the fields of a player's packet without a clearing
    // call are used up by the send.
    const char* clear = "";
    const char* copy = "";
    // The first argument after any dropped pid is a key, so calls with different keys add up and a
    // call with the same key replaces the value.
    const char* keyedFields = "";
    const char* fields = "";
    // Lists of plain values inside the packet: AddX appends to one, ClearXs empties it.
    const char* valueLists = "";
    // Change the entry at the index that they are given.
    const char* amend = "";
    // Collected for an entry that does not exist yet; the next `add` call takes them.
    const char* entryFields = "";
    // AddX closes a part of the entry, which takes the fields that SetX... gave.
    const char* addPart = "";
    const char* add = "";
};

namespace {

using Kind = PacketAssembler::Kind;

constexpr const char* copyWorldstate = "CopyReceivedWorldstateToStore";

// For a player's current state: there is no clearing call, so each send takes the fields set since
// the last one.
constexpr Kind playerState(const char* send, const char* fields, const char* keyedFields = "",
                           const char* valueLists = "") {
    return {.perPlayer = true, .send = send, .keyedFields = keyedFields, .fields = fields, .valueLists = valueLists};
}

// For a player's list of changes: it can be cleared, and so starts out holding what the client
// sent.
constexpr Kind playerChanges(const char* send, const char* clear, const char* add, const char* fields = "") {
    return {.perPlayer = true, .send = send, .clear = clear, .fields = fields, .add = add};
}

constexpr Kind worldChanges(const char* send, const char* clear, const char* add) {
    return {.send = send, .clear = clear, .copy = copyWorldstate, .add = add};
}

// The order matters, since a function belongs to the first kind that names it.
// `SetActorCollisionState` also fits "SetActor*" of the actor list, and it is a collision field
// because that kind comes first. Within a kind the order of `roles` decides: `SetRecordType` is a
// field of the packet although "SetRecord*" fits it too.
constexpr Kind kinds[] = {
    {.send = "SendWorldCollisionOverride",
     .fields = "SetPlayerCollisionState SetActorCollisionState SetPlacedObjectCollisionState UseActorCollision*",
     .valueLists = "AddEnforcedCollisionRefId ClearEnforcedCollisionRefIds"},
    {.send = "SendObject* SendContainer SendDoorState SendConsoleCommand SendClientScriptLocal SendVideoPlay",
     .clear = "ClearObjectList",
     .copy = "CopyReceivedObjectListToStore",
     .keyedFields = "SetContainerItemActionCountByIndex",
     .fields = "SetObjectList*",
     .entryFields = "SetObject* SetPlayerAsObject SetContainerItem*",
     .addPart = "AddContainerItem AddClientLocal*",
     .add = "AddObject"},
    {.send = "SendActor*",
     .clear = "ClearActorList",
     .copy = "CopyReceivedActorListToStore",
     .fields = "SetActorList*",
     .entryFields = "SetActor*",
     .addPart = "AddActorAI* AddActorSpell* EquipActorItem UnequipActorItem SetActorEquipmentItemPoison",
     .add = "AddActor"},
    {.send = "SendRecordDynamic",
     .clear = "ClearRecords",
     .copy = copyWorldstate,
     .fields = "SetRecordType",
     .entryFields = "SetRecord*",
     .addPart = "AddRecordEffect AddRecordBodyPart AddRecordInventoryItem",
     .add = "AddRecord"},

    worldChanges("SendWorldKillCount", "ClearKillChanges", "AddKill"),
    worldChanges("SendWorldMap", "ClearMapChanges", "LoadMapTileImageFile"),
    worldChanges("SendClientScriptGlobal", "ClearClientGlobals", "AddClientGlobal*"),
    worldChanges("SendWorldDestinationOverride", "ClearDestinationOverrides", "AddDestinationOverride"),
    worldChanges("SendCellReset", "ClearCellsToReset", "AddCellToReset"),
    {.send = "SendWorldWeather", .copy = copyWorldstate, .fields = "SetWeather*"},
    {.send = "SendWorldTime", .fields = "SetHour SetDay SetMonth SetYear SetDaysPassed SetTimeScale"},
    {.send = "SendWorldRegionAuthority", .fields = "SetAuthorityRegion"},
    {.send = "SendClientScriptSettings", .valueLists = "AddSynchronized* ClearSynchronized*"},

    {.perPlayer = true,
     .send = "SendInventoryChanges",
     .clear = "ClearInventoryChanges",
     .fields = "SetInventoryChangesAction",
     .amend = "SetInventoryItemPoison",
     .add = "AddItemChange"},
    {.perPlayer = true,
     .send = "SendSpellsActiveChanges",
     .clear = "ClearSpellsActiveChanges",
     .fields = "SetSpellsActiveChangesAction",
     .addPart = "AddSpellActiveEffect",
     .add = "AddSpellActive"},
    {.perPlayer = true,
     .send = "SendFactionChanges",
     .clear = "ClearFactionChanges",
     .fields = "SetFactionChangesAction",
     .entryFields = "SetFaction*",
     .add = "AddFaction"},
    playerChanges("SendSpellbookChanges", "ClearSpellbookChanges", "AddSpell", "SetSpellbookChangesAction"),
    playerChanges("SendCooldownChanges", "ClearCooldownChanges", "AddCooldownSpell"),
    playerChanges("SendQuickKeyChanges", "ClearQuickKeyChanges", "AddQuickKey"),
    playerChanges("SendJournalChanges", "ClearJournalChanges", "AddJournal*"),
    playerChanges("SendTopicChanges", "ClearTopicChanges", "AddTopic"),
    playerChanges("SendBookChanges", "ClearBookChanges", "AddBook"),
    playerChanges("SendAlliedPlayers", "ClearAlliedPlayersForPlayer", "AddAlliedPlayerForPlayer"),

    playerState("SendBaseInfo", "SetRace SetHead SetHair SetIsMale SetModel SetBirthsign SetResetStats"),
    playerState("SendClass", "SetDefaultClass SetClass*", "SetClassMajor* SetClassMinor*"),
    playerState("SendStatsDynamic", "SetHealth* SetMagicka* SetFatigue*"),
    playerState("SendLevel", "SetLevel* SetExperience SetSkillPoints", "SetXpAttributeProgress",
                "AddXpRewardKey ClearXpRewardKeys"),
    playerState("SendAttributes", "", "SetAttribute* SetSkillIncrease ClearAttributeModifier"),
    playerState("SendSkills", "", "SetSkill* ClearSkillModifier"),
    playerState("SendEquipment", "", "EquipItem UnequipItem SetEquipmentItemPoison"),
    playerState("SendShapeshift", "SetScale SetWerewolfState SetCreature*"),
    playerState("SendCell", "SetCell SetExterior"),
    playerState("SendPos", "SetPos SetRot"),
    playerState("SendMomentum", "SetMomentum"),
    playerState("SendMarkLocation", "SetMark*"),
    playerState("SendSelectedSpell", "SetSelectedSpellId"),
    playerState("SendBounty", "SetBounty"),
    playerState("SendReputation", "SetReputation"),
    playerState("SendSettings",
                "SetDifficulty SetConsoleAllowed SetBedRestAllowed SetWildernessRestAllowed SetWaitAllowed "
                "SetEnforcedLogLevel SetPhysicsFramerate",
                "SetGameSettingValue SetVRSettingValue", "ClearGameSettingValues ClearVRSettingValues"),
};

enum class Role { Send, Clear, Copy, KeyedField, Field, ValueList, Amend, AddPart, EntryField, Add };

// Where two texts of a kind name the same function, the earlier one here holds.
constexpr std::pair<Role, const char * Kind::*> roles[] = {
    {Role::Send, &Kind::send},
    {Role::Clear, &Kind::clear},
    {Role::Copy, &Kind::copy},
    {Role::KeyedField, &Kind::keyedFields},
    {Role::Field, &Kind::fields},
    {Role::ValueList, &Kind::valueLists},
    {Role::Amend, &Kind::amend},
    {Role::AddPart, &Kind::addPart},
    {Role::EntryField, &Kind::entryFields},
    {Role::Add, &Kind::add},
};

struct Use {
    const Kind* kind;
    Role role;
};

// A function serves the first kind that names it; only a copy may fill several lists.
std::vector<std::vector<Use>> usesByFunction() {
    // Indexed by function id. A function that no kind names keeps an empty list.
    std::vector<std::vector<Use>> uses(hostFunctions().size());
    for (const Kind& kind : kinds) {
        for (const auto& [role, names] : roles) {
            for (const std::string& pattern : split(kind.*names, " ")) {
                // Without a star `find` gives `npos`, and the stem is the whole name. So
                // "AddActor" does not take in `AddActorSpell`, while "SendActor*" fits whatever
                // begins with "SendActor".
                const std::string_view stem = std::string_view(pattern).substr(0, pattern.find('*'));
                for (const HostFunction& function : hostFunctions()) {
                    const bool matches =
                        pattern.ends_with('*') ? function.name.starts_with(stem) : function.name == stem;
                    // `CopyReceivedWorldstateToStore` is named by several kinds, and one call has
                    // to refill the list of each.
                    if (matches && (role == Role::Copy || uses[function.id].empty())) {
                        uses[function.id].push_back({&kind, role});
                    }
                }
            }
        }
    }
    return uses;
}

// A call without the pid that only says whose list is meant.
struct ListCall {
    // The three members are views into the call and the function table, so a `ListCall` must not
    // outlive the call. Names and values run in parallel, which is why `withoutFirst` shortens
    // both.
    std::string_view name;
    std::span<const std::string> parameters;
    std::span<const Value> args;

    ListCall withoutFirst() const { return {name, parameters.subspan(1), args.subspan(1)}; }

    // True for a call that has no value to give.
    Value value() const {
        // A single argument stands for itself; the arguments 1, 2 and 3 become a table that lists
        // them in that order.
        if (args.size() <= 1) return args.empty() ? Value(true) : args[0];
        Table values;
        for (const Value& each : args) values.append(each);
        return values;
    }

    Key key() const { return args[0].number() ? Key(*args[0].number()) : Key(args[0].toString()); }

    void nameArguments(Table& table) const {
        for (std::size_t i = 0; i < parameters.size(); ++i) table.set(parameters[i], args[i]);
    }
};

// A call of F with 3 and 50 stores 50 under F and then 3. With nothing after the key, as a call
// that clears one modifier may have it, `value` stores true.
void setKeyedField(Table& fields, const ListCall& call) {
    Table& keyed = fields.subtable(call.name);
    const ListCall rest = call.withoutFirst();
    // The count of a container's item is keyed by its object and then by the item.
    if (call.name.ends_with("ByIndex")) return keyed.subtable(call.key()).set(rest.key(), rest.withoutFirst().value());
    keyed.set(call.key(), rest.value());
}

void changeValueList(Table& fields, const ListCall& call) {
    if (call.name.starts_with("Add")) return fields.subtable(call.name).append(call.value());
    // Cuts "Clear" from the front and the plural "s" from the end: `ClearXpRewardKeys` leaves
    // "XpRewardKey", and `AddXpRewardKey` is erased. The "Set" form serves
    // `ClearGameSettingValues`, whose values are keyed fields that `SetGameSettingValue` stored.
    const std::string singular(call.name.substr(5, call.name.size() - 6));
    fields.erase("Add" + singular);
    fields.erase("Set" + singular);
}

void addPart(Table& entry, const ListCall& call) {
    // `AddContainerItem` gathers the fields that begin with "SetContainerItem". For
    // `EquipActorItem` the prefix fits no field of an actor, so that part holds its arguments
    // alone.
    const std::string ownFields = "Set" + std::string(call.name.substr(3));
    Table part;
    for (const auto& [name, value] : entry) {
        // The comparison with the call's own name matters for `SetActorEquipmentItemPoison`, which
        // closes a part although it begins with "Set". Its earlier parts are stored under that
        // same name and would otherwise be swallowed by the next one.
        if (name != call.name && name.toString().starts_with(ownFields)) part.set(name, value);
    }
    // Erased in a second pass, because the first one is still iterating over the entry. Without it
    // the fields would leak into the next part.
    for (const auto& [name, value] : part) entry.erase(name);
    call.nameArguments(part);
    entry.subtable(call.name).append(std::move(part));
}

// A packet that is no list has no call that clears it: the first field that is set ends its relay.
bool emptiesPacket(Role role, bool isList, const SentPacket& packet) {
    return role == Role::Clear || (role == Role::Field && !isList && packet.relayed);
}

// Applies a call to the list or to the entry in preparation. Send, Clear and Copy have no case of
// their own, as `onCall` has dealt with them by then.
void build(SentPacket& packet, Table& nextEntry, Role role, const ListCall& call) {
    switch (role) {
        case Role::Field:
            packet.fields.set(call.name, call.value());
            // Such a field names the player whom the whole list concerns. The list is shared, so
            // the pid is still the first argument here.
            if (call.name.ends_with("ListPid")) packet.about = pidIn(call.args[0]);
            break;
        case Role::KeyedField: setKeyedField(packet.fields, call); break;
        case Role::ValueList: changeValueList(packet.fields, call); break;
        case Role::EntryField: nextEntry.set(call.name, call.value()); break;
        case Role::AddPart: addPart(nextEntry, call); break;
        case Role::Amend:
            // Index 0 is the entry that was added first. `at` throws for an index without an
            // entry.
            packet.entries.at(saturate<std::int64_t>(*call.args[0].number()))
                .set(call.name, call.withoutFirst().value());
            break;
        case Role::Add:
            call.nameArguments(nextEntry);
            // The exchange leaves an empty entry behind, so that fields of this one do not carry
            // over to the next.
            packet.entries.push_back(std::exchange(nextEntry, {}));
            break;
        default: break;
    }
}

}  // namespace

// Gives one value for each entry, in their order, so that several columns of a packet line up.
Values SentPacket::column(std::string_view name) const {
    Values values;
    for (const Table& entry : entries) values.push_back(entry[name]);
    return values;
}

void PacketAssembler::onEvent(const HostEvent& event) {
    current = event;
    // A player's change lists hold what the client last sent until the server clears them.
    if (const std::optional<Pid> pid = event.pid(); pid && event.name.starts_with("OnPlayer")) {
        // The next use of an erased list builds it again from this event. State packets have no
        // clearing call and keep the fields that were set so far.
        std::erase_if(lists[pid], [](const auto& entry) { return *entry.first->clear != '\0'; });
    }
}

SentPacket PacketAssembler::relayOfReceived() const {
    SentPacket packet{.about = current.pid(), .relayed = true, .received = current.player};
    // Set after the player's own answers, so where both hold the same getter, the packet's answer
    // wins.
    for (const auto& [getter, answer] : current.packet) packet.received.set(getter, answer);
    return packet;
}

// Lists of a kind that is not per player share the key without a pid. A player's change list that
// is new, or was dropped by `onEvent`, begins as a relay of the current event; others begin empty.
SentPacket& PacketAssembler::listOf(const Kind* kind, std::optional<Pid> pid) {
    const auto [place, isNew] = lists[kind->perPlayer ? pid : std::nullopt].try_emplace(kind);
    if (isNew && kind->perPlayer && *kind->clear != '\0') place->second = relayOfReceived();
    return place->second;
}

std::optional<SentPacket> PacketAssembler::onCall(const HostCall& call) {
    static const std::vector<std::vector<Use>> uses = usesByFunction();
    if (call.isChat() || call.isDialog()) return std::nullopt;
    // Dereferenced without a test: the name has to be one of the host's functions.
    const HostFunction& function = *findHostFunction(call.name);
    const std::optional<Pid> pid = function.takesPid ? pidIn(call.args[0]) : std::nullopt;
    const ListCall whole{call.name, function.parameters, call.args};
    const ListCall withoutPid = function.takesPid ? whole.withoutFirst() : whole;

    SentPacket sent;
    // A function that sends but belongs to no kind makes a packet by itself, with its named
    // arguments as the fields.
    if (call.to && uses[function.id].empty()) whole.nameArguments(sent.fields);
    for (const auto [kind, role] : uses[function.id]) {
        const bool isList = *kind->clear != '\0';
        SentPacket& list = listOf(kind, pid);
        if (role == Role::Copy) list = relayOfReceived();
        // Comes before `build`, so that the field that ends a relay lands in the emptied packet.
        // That packet is no longer marked as relayed, and the fields after it add up.
        if (emptiesPacket(role, isList, list)) list = {};
        // Fields set for an entry that was never added go with the list; otherwise the first entry
        // of the next list would take them.
        if (role == Role::Clear) nextEntries.erase(kind);
        // A player's state is moved out, so the next send has just what is set after this one.
        // Lists and shared packets are copied and can be sent again unchanged.
        if (role == Role::Send) sent = kind->perPlayer && !isList ? std::exchange(list, {}) : list;
        // The pid is dropped where it merely selects the player's list. For shared kinds it is
        // data and stays.
        build(list, nextEntries[kind], role, kind->perPlayer ? withoutPid : whole);
    }
    if (!call.to) return std::nullopt;
    sent.function = call.name;
    // The pid in the sending call takes precedence over the one that the list's fields or the
    // relayed event gave.
    if (pid) sent.about = pid;
    return sent;
}

}  // namespace drelkan
