// The commands that open menus.
#include "commands/deeds.h"
#include "menu/menuHelper.h"

namespace drelkan {

// The three deeds here differ only in the menu they name, and ignore any further words.
void deeds::help(const CommandCall& call) {
    call.modules.menuHelper.open(call.issuer, "help player");
}

void deeds::craft(const CommandCall& call) {
    call.modules.menuHelper.open(call.issuer, "default crafting origin");
}

// Needs a Moderator by its row in the table.
void deeds::advancedExample(const CommandCall& call) {
    call.modules.menuHelper.open(call.issuer, "advanced example origin");
}

}  // namespace drelkan
