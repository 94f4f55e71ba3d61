// An account's own copy of its membership, with its sharing choices, under `customVariables.drelkanGroup`. The registry
// has the last word; `BasePlayer::groupId` reads the copy.
#pragma once

#include <optional>
#include <string>

#include "lib/utils.h"

namespace drelkan {

class BasePlayer;

// What a member can choose to exchange with the others.
enum class Sharing { Journal, Topics };

// Every change is saved.
namespace membership {

void setGroupId(BasePlayer& player, const std::optional<std::string>& groupId);

bool shares(const BasePlayer& player, Sharing sharing);
void setSharing(BasePlayer& player, Sharing sharing, bool isOn);

// The entries of `alliedPlayers` that a group put there.
Strings nativeAllies(const BasePlayer& player);
void setNativeAllies(BasePlayer& player, const Strings& accountNames);

}  // namespace membership

}  // namespace drelkan
