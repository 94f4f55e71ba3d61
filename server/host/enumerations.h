// The numbers of the host's protocol, with their names. The numbers travel on the wire and lie in stored files, so
// their order never changes. A client can send any number: `nameOf` tells whether it is one of these.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// Declares an enumeration without gaps and keeps the text of its enumerators for the lookups below.
#define DRELKAN_ENUMERATION(Name, ...)            \
    enum class Name : int { __VA_ARGS__ };        \
    constexpr std::string_view spellingOf(Name) { \
        return #__VA_ARGS__;                      \
    }

namespace drelkan {

// clang-format off
DRELKAN_ENUMERATION(AiAction, CANCEL, ACTIVATE, COMBAT, ESCORT, FOLLOW, TRAVEL, WANDER)

DRELKAN_ENUMERATION(ContainerAction, SET, ADD, REMOVE, REQUEST)

DRELKAN_ENUMERATION(ContainerSubAction, NONE, DRAG, DROP, TAKE_ALL, REPLY_TO_REQUEST, RESTOCK_RESULT)

DRELKAN_ENUMERATION(DialogueChoice,
    TOPIC, PERSUASION, COMPANION_SHARE, BARTER, SPELLS, TRAVEL, SPELLMAKING, ENCHANTING, TRAINING, REPAIR)

DRELKAN_ENUMERATION(DoorState, OPEN = 1, CLOSED)

DRELKAN_ENUMERATION(DrawState, NONE, WEAPON, SPELL)

DRELKAN_ENUMERATION(EquipmentSlot,
    HELMET, CUIRASS, GREAVES, LEFT_PAULDRON, RIGHT_PAULDRON, LEFT_GAUNTLET, RIGHT_GAUNTLET, BOOTS, SHIRT, PANTS, SKIRT,
    ROBE, LEFT_RING, RIGHT_RING, AMULET, BELT, CARRIED_RIGHT, CARRIED_LEFT, AMMUNITION)

// Which field a faction change carries.
DRELKAN_ENUMERATION(FactionAction, RANK, EXPULSION, REPUTATION)

DRELKAN_ENUMERATION(InventoryAction, SET, ADD, REMOVE)

DRELKAN_ENUMERATION(JournalItemType, ENTRY, INDEX)

DRELKAN_ENUMERATION(LogLevel, VERBOSE, INFO, WARN, ERROR, FATAL)

DRELKAN_ENUMERATION(MiscellaneousChange, MARK_LOCATION, SELECTED_SPELL)

DRELKAN_ENUMERATION(ObjectCategory, PLAYER, ACTOR, PLACED_OBJECT)

DRELKAN_ENUMERATION(PacketOrigin,
    CLIENT_GAMEPLAY, CLIENT_CONSOLE, CLIENT_DIALOGUE, CLIENT_SCRIPT_LOCAL, CLIENT_SCRIPT_GLOBAL, SERVER_SCRIPT)

DRELKAN_ENUMERATION(RecordType,
    ACTIVATOR, APPARATUS, ARMOR, BODYPART, BOOK, CELL, CLOTHING, CONTAINER, CREATURE, DOOR, ENCHANTMENT, GAMESETTING,
    INGREDIENT, LIGHT, LOCKPICK, MISCELLANEOUS, NPC, POTION, PROBE, REPAIR, SCRIPT, SOUND, SPELL, STATIC, WEAPON)

DRELKAN_ENUMERATION(ResurrectType, REGULAR, IMPERIAL_SHRINE, TRIBUNAL_TEMPLE)

// Also the action of a change to the active spells.
DRELKAN_ENUMERATION(SpellbookAction, SET, ADD, REMOVE)

DRELKAN_ENUMERATION(VariableType, SHORT, LONG, FLOAT, INT, STRING)

DRELKAN_ENUMERATION(Weather, CLEAR, CLOUDY, FOGGY, OVERCAST, RAIN, THUNDER, ASH, BLIGHT, SNOW, BLIZZARD)
// clang-format on

namespace enumerations {
namespace detail {

template <typename E>
inline constexpr int firstNumber = 0;
template <>
inline constexpr int firstNumber<DoorState> = static_cast<int>(DoorState::OPEN);

template <typename E>
inline constexpr auto names = [] {
    std::array<std::string_view, std::ranges::count(spellingOf(E{}), ',') + 1> found;
    std::string_view rest = spellingOf(E{});
    for (std::string_view& name : found) {
        name = rest.substr(0, rest.find_first_of(" ,"));
        rest.remove_prefix(std::min(rest.find(','), rest.size()));
        rest.remove_prefix(std::min(rest.find_first_not_of(" ,"), rest.size()));
    }
    return found;
}();

template <typename E>
inline constexpr auto values = [] {
    std::array<E, names<E>.size()> all{};
    int number = firstNumber<E>;
    for (E& value : all) value = static_cast<E>(number++);
    return all;
}();

std::optional<std::size_t> positionIgnoringCase(std::span<const std::string_view> candidates, std::string_view name);

}  // namespace detail

// Every enumerator, lowest first.
template <typename E>
constexpr const auto& values() {
    return detail::values<E>;
}

// The upper-case name; nothing for a number outside the enumeration.
template <typename E>
constexpr std::optional<std::string_view> nameOf(E value) {
    if (value < values<E>().front() || value > values<E>().back()) return std::nullopt;
    return detail::names<E>[static_cast<std::size_t>(static_cast<int>(value) - detail::firstNumber<E>)];
}

// The name may be in any letter case.
template <typename E>
std::optional<E> fromName(std::string_view name) {
    const auto position = detail::positionIgnoringCase(detail::names<E>, name);
    if (!position) return std::nullopt;
    return values<E>()[*position];
}

// What staff read after "is now"; empty for a number outside the enumeration.
std::string_view aiPrintableAction(AiAction action);

// A store type is the lower-case name of a record type; empty for a number outside the enumeration.
std::string_view storeTypeName(RecordType type);
// Only the lower-case spelling names a store.
std::optional<RecordType> storeTypeFromName(std::string_view name);

}  // namespace enumerations
}  // namespace drelkan
