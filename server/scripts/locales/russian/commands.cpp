// The answers of slash commands.
#include "locales/russian/topics.h"

namespace drelkan::russian {
namespace {

constexpr Row exact[] = {
    {"Invalid item index\n", "Неверный номер предмета.\n"},
};

constexpr Row phrases[] = {
    {"Please use a command after the / symbol.", "После символа / укажите команду."},
    {"Not a valid command. Type /help for more info.", "Неизвестная команда. Введите /help для справки."},
    {" does not have an account on this server, but has been removed from the ban list.\n",
     " не имеет учётной записи на сервере, но удалён из списка блокировок.\n"},
    // The rule for an invalid record type captures these words together with the list.
    {"вариантов: valid types instead: ", "вариантов: "},
};

}  // namespace

constinit const Topic commands{.exact = exact, .phrases = phrases};

}  // namespace drelkan::russian
