// Everything that a menu can call or read, by dotted name: "WorldInstance.IncrementDay", "OnPlayerSendMessage". What
// belongs to the player who has the menu open begins with "player.". Custom scripts add their own.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "lib/table.h"
#include "menu/nameTable.h"

namespace drelkan {

class BasePlayer;
struct Game;
struct PlayerRecord;

struct MenuNames {
    using Arguments = std::span<const Value>;
    // Throws `std::invalid_argument` for arguments that it cannot use, which is logged as a fault of the menu.
    using Function = std::function<Value(BasePlayer& player, Arguments arguments)>;
    using Reader = std::function<Value(BasePlayer& player)>;

    // With the server's own names.
    MenuNames(Game& game, Registrations& registrations);

    // The longest beginning of the path that is in `values` gives a value, and the rest leads into its tables. Nil
    // when it leads nowhere.
    Value read(BasePlayer& player, std::string_view path) const;

    NameTable<Function> functions;
    NameTable<Reader> values;
};

// Replaces the top-level member that the account file has under that name. Throws `std::invalid_argument`, and changes
// nothing, when the member cannot hold the value.
void setRecordMember(PlayerRecord& record, const std::string& name, const Value& value);

}  // namespace drelkan
