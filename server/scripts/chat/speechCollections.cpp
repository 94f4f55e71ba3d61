/*
 * Holds the voice line tables as literal rows and joins those that the content files call for into
 * one list. Each row belongs to one race under one key, and an expansion adds rows of its own
 * instead of changing the base ones. Race and key together therefore pick out a row.
 */
#include "chat/speechCollections.h"

#include <algorithm>
#include <iterator>

#include "core/clientDataFiles.h"

namespace drelkan {

namespace {

// These counts have not been checked against the game's voice files. They are kept low, so that an index that is
// accepted is likely to have a file.
SpeechCollection unchecked(std::string_view race, std::string_view folderPath, std::string_view malePrefix,
                           std::string_view femalePrefix) {
    // One list serves both genders, so neither is empty and each gender gets its own folder in the
    // path.
    const std::vector<SpeechFileSet> files = {{"attack", 10}, {"flee", 4}, {"follower", 3}, {"hello", 50},
                                              {"hit", 10},    {"idle", 6}, {"service", 8},  {"thief", 4}};
    return {race, SpeechCollection::defaultKey, folderPath, malePrefix, femalePrefix, files, files};
}

// clang-format off
SpeechCollections baseGame() {
    // Rows follow the field order of SpeechCollection, the male sets before the female ones. In a
    // set, the skipped indexes come third and the two prefix overrides last. The male argonian
    // {"intruder", 9, {7}, "", "OP"} takes 1 to 9 except 7, keeps the standard file prefix and
    // puts "OP" where "AM" would stand: index 1 gives Vo\a\m\int_OP001.mp3.
    return {
        {"argonian", SpeechCollection::defaultKey, "a", "AM", "AF",
         {{"attack", 15}, {"flee", 5}, {"follower", 3}, {"hello", 139}, {"hit", 16, {11}}, {"idle", 8},
          {"intruder", 9, {7}, "", "OP"}, {"service", 12}, {"thief", 5}},
         {{"attack", 17, {11, 15, 16}}, {"flee", 5}, {"follower", 6}, {"hello", 139}, {"hit", 16}, {"idle", 8},
          {"oppose", 8}, {"service", 12}, {"thief", 5}}},
        {"breton", SpeechCollection::defaultKey, "b", "BM", "BF",
         {{"attack", 15, {11}}, {"flee", 5}, {"follower", 6}, {"hello", 138, {126}}, {"hit", 15}, {"idle", 8},
          {"intruder", 9, {7}, "", "OP"}, {"service", 12}, {"thief", 5}},
         {{"attack", 15, {11}}, {"flee", 5}, {"follower", 6}, {"hello", 138}, {"hit", 15}, {"idle", 9},
          {"oppose", 8}, {"service", 15}, {"thief", 5}}},
        unchecked("dark elf", "d", "DM", "DF"),
        unchecked("high elf", "h", "HM", "HF"),
        unchecked("imperial", "i", "IM", "IF"),
        unchecked("khajiit", "k", "KM", "KF"),
        unchecked("nord", "n", "NM", "NF"),
        unchecked("orc", "o", "OM", "OF"),
        unchecked("redguard", "r", "RM", "RF"),
        unchecked("wood elf", "w", "WM", "WF"),
    };
}

// The key "tb" keeps these rows apart from the base rows of the same race. The file prefix
// override replaces the standard one, so "tb_hello" with index 5 for a male dark elf gives
// Vo\d\m\tHlo_DM005.mp3.
SpeechCollections tribunal() {
    return {
        {"dark elf", "tb", "d", "DM", "DF",
         {{"hello", 200, {}, "tHlo"}, {"idle", 24, {}, "tIdl"}},
         {{"hello", 173, {}, "tHlo"}, {"idle", 17, {}, "tIdl"}}},
        {"imperial", "tb", "i", "IM", "IF",
         {{"hello", 116, {}, "tHlo"}, {"idle", 13, {}, "tIdl"}},
         {{"hello", 112, {}, "tHlo"}, {"idle", 13, {}, "tIdl"}}},
    };
}

// Indexes start at 1 for each set here too, separately from the base game's: "bm_idle" for a
// female dark elf takes 1 to 6 and 9 to 15.
SpeechCollections bloodmoon() {
    return {
        {"dark elf", "bm", "d", "DM", "DF",
         {{"attack", 6, {}, "bAtk"}, {"flee", 4, {}, "bFle"}, {"hello", 7, {}, "bHlo"}, {"idle", 14, {1}, "bIdl"}},
         {{"attack", 6, {}, "bAtk"}, {"flee", 4, {}, "bFle"}, {"hello", 1, {}, "bHlo"}, {"idle", 15, {7, 8}, "bIdl"}}},
        {"imperial", "bm", "i", "IM", "IF",
         {{"attack", 9, {}, "bAtk"}, {"flee", 4, {}, "bFle"}, {"hello", 52, {}, "bHlo"}, {"idle", 41, {16}, "bIdl"}},
         {{"attack", 8, {}, "bAtk"}, {"flee", 4, {}, "bFle"}, {"hello", 17, {8, 9, 10}, "bHlo"},
          {"idle", 13, {}, "bIdl"}}},
        {"nord", "bm", "n", "NM", "NF",
         {{"attack", 9, {}, "bAtk"}, {"flee", 4, {}, "bFle"}, {"hello", 75, {}, "bHlo"}, {"idle", 37, {}, "bIdl"}},
         {{"attack", 9, {}, "bAtk"}, {"flee", 4, {}, "bFle"}, {"hello", 21, {8, 9}, "bHlo"},
          {"idle", 23, {21}, "bIdl"}}},
    };
}
// clang-format on

}  // namespace

SpeechCollections speechCollectionsFor(const ClientDataFiles& content) {
    // Checked first, so an expansion without the base game adds nothing.
    if (!content.contains("Morrowind.esm")) return {};
    SpeechCollections collections = baseGame();
    // Appending keeps the base rows in front, which is also the order in which a player's valid
    // inputs are printed.
    if (content.contains("Tribunal.esm")) std::ranges::move(tribunal(), std::back_inserter(collections));
    if (content.contains("Bloodmoon.esm")) std::ranges::move(bloodmoon(), std::back_inserter(collections));
    return collections;
}

}  // namespace drelkan
