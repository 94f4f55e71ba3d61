#pragma once

namespace drelkan {

// A higher rank includes the lower ones.
enum class Rank { Player, Moderator, Admin, Owner };

}  // namespace drelkan
