// The host functions that need no state: hashes, random text, files, and the game's names.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace drelkan {

class FileLibrary;

inline constexpr std::array<std::string_view, 8> hostAttributeNames = {
    "Strength", "Intelligence", "Willpower", "Agility", "Speed", "Endurance", "Personality", "Luck"};

inline constexpr std::array<std::string_view, 27> hostSkillNames = {
    "Block",      "Armorer",     "Mediumarmor", "Heavyarmor",  "Blunt",       "Longblade", "Axe",
    "Spear",      "Athletics",   "Enchant",     "Destruction", "Alteration",  "Illusion",  "Conjuration",
    "Mysticism",  "Restoration", "Alchemy",     "Unarmored",   "Security",    "Sneak",     "Acrobatics",
    "Lightarmor", "Shortblade",  "Marksman",    "Mercantile",  "Speechcraft", "Handtohand"};

// "invalid" for an id out of range.
std::string_view nameWithId(std::span<const std::string_view> names, std::int64_t id);
// Ignores case; -1 for an unknown name.
int idOfName(std::span<const std::string_view> names, std::string_view name);

// In lower-case hexadecimal.
std::string sha256(std::string_view text);
// Letters and digits from the system's secure generator.
std::string randomText(std::size_t length);

// The name that the file has in the folder, or "invalid".
std::string findFileIgnoringCase(FileLibrary& files, std::string_view folder, std::string_view filename);
// No client draws a map here, so every tile is the same small image.
void writeMapTile(const std::string& path);

}  // namespace drelkan
