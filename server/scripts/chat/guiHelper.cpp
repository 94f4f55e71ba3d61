#include "chat/guiHelper.h"

#include "core/output.h"
#include "locales/localization.h"
#include "logic/game.h"

namespace drelkan {

GuiHelper::GuiHelper(Game& game) : game(game) {}

void GuiHelper::ShowLogin(Pid pid) const {
    game.output.PasswordDialog(pid, LOGIN, game.localization.Get(pid, "core", "login_dialog_title"), "");
}

void GuiHelper::ShowRegister(Pid pid) const {
    game.output.PasswordDialog(pid, REGISTER, game.localization.Get(pid, "core", "register_dialog_title"),
                               game.localization.Get(pid, "core", "register_dialog_note"));
}

}  // namespace drelkan
