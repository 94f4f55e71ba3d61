// Who may touch a cell. Every packet in which a client reports or changes something of a cell passes here before the
// server reads the cell: a private copy is its owner's alone, whatever origin the packet claims, and what a character
// does with its own hands reaches only a cell that the character has loaded. A cell is known by its file, so every
// spelling that leads to one file is one cell.
#pragma once

#include <string_view>

namespace drelkan {

class BasePlayer;
struct Game;

enum class CellAccess {
    Granted,
    // A character's own hands in a cell that nobody has loaded. The caller says so in its own words.
    Unloaded,
    // Refused, and logged here.
    NotVisiting,
    OthersCopy,
};

enum class Hands {
    // What a character does in the game: it happens where the character is.
    Own,
    // What follows the character out of a cell: its client reports it from the cell, or from one that the client has
    // just unloaded, since the report may come after the door. Refused otherwise, loaded or not.
    Follower,
    // A container take by a character's own hands, which may arrive just after its sender left the cell: taken from a
    // sender that has just unloaded the cell only where `allowOnContainerForUnloadedCells` asks for it.
    LateOwn,
    // What a console that its sender may use does, the locals of a script that the server synchronizes, and the cell
    // where a follower arrives, may reach further. A client names the origin of its packet itself, so no other origin
    // reaches further than the character's own hands.
    Far,
};

CellAccess admitToCell(Game& game, const BasePlayer& sender, std::string_view cellDescription, Hands hands,
                       std::string_view packetName);

}  // namespace drelkan
