/*
 * Turns an animation name typed by a player into one of the groups in a fixed list and plays it.
 * GetAnimation tries the group names first and the character's aliases after them. The alias list
 * is put together anew on each call from the player's race and gender, so no state is kept between
 * calls. GetValidList draws on the same list, so the names it shows are ones that GetAnimation
 * accepts.
 */
#include "chat/animHelper.h"

#include <algorithm>
#include <span>
#include <vector>

#include "host/vantor.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

namespace {

struct Alias {
    std::string_view name;
    std::string_view group;
};

constexpr std::string_view groups[] = {"hit1",  "hit2",  "hit3",  "hit4",  "hit5",  "idle2", "idle3",
                                       "idle4", "idle5", "idle6", "idle7", "idle8", "idle9", "pickprobe"};

constexpr Alias generalAliases[] = {
    {"act_impatient", "idle6"}, {"check_missing_item", "idle9"}, {"examine_hand", "idle7"}, {"look_behind", "idle3"},
    {"shift_feet", "idle2"},    {"scratch_neck", "idle4"},       {"touch_chin", "idle8"},   {"touch_shoulder", "idle5"},
};
constexpr Alias femaleAliases[] = {{"adjust_hair", "idle4"}, {"touch_hip", "idle5"}};
constexpr Alias beastAliases[] = {{"act_confused", "idle9"}, {"look_around", "idle2"}, {"touch_hands", "idle6"}};

std::span<const Alias> ownAliases(const Character& character) {
    // Race is tested before gender, so a female khajiit gets the beast aliases and not the female
    // ones.
    if (ciEqual(character.race, "khajiit") || ciEqual(character.race, "argonian")) return beastAliases;
    if (character.gender == 0) return femaleAliases;
    return {};
}

// A character's own alias takes the place of the general one for the same group.
std::vector<Alias> aliasesOf(const BasePlayer* player) {
    // A pid without a player has no aliases, yet GetAnimation still accepts the group names for
    // it.
    if (!player) return {};
    const std::span<const Alias> own = ownAliases(player->data.character);
    std::vector<Alias> aliases;
    for (const Alias& alias : generalAliases) {
        // For a khajiit, idle9, idle2 and idle6 have aliases of their own, so check_missing_item,
        // shift_feet and act_impatient drop out: 8 - 3 + 3 leaves 8 names.
        if (std::ranges::find(own, alias.group, &Alias::group) == own.end()) aliases.push_back(alias);
    }
    aliases.insert(aliases.end(), own.begin(), own.end());
    return aliases;
}

}  // namespace

std::optional<std::string_view> AnimHelper::GetAnimation(Pid pid, std::string_view name) const {
    // Both returns hand out a view of a constant in the tables above, not of `name` or of the
    // temporary list, so the result stays valid after the call.
    if (const auto group = std::ranges::find(groups, name); group != std::end(groups)) return *group;
    for (const Alias& alias : aliasesOf(game.players.find(pid))) {
        if (alias.name == name) return alias.group;
    }
    return std::nullopt;
}

std::string AnimHelper::GetValidList(Pid pid) const {
    Strings names;
    for (const Alias& alias : aliasesOf(game.players.find(pid))) names.emplace_back(alias.name);
    return join(names, ", ");
}

bool AnimHelper::PlayAnimation(Pid pid, std::string_view name) {
    const std::optional<std::string_view> group = GetAnimation(pid, name);
    if (group) game.vantor.PlayAnimation(pid, *group, 0, 1, false);
    return group.has_value();
}

}  // namespace drelkan
