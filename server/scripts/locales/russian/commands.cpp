// The answers of slash commands.
#include "locales/russian/topics.h"

namespace drelkan::russian {
namespace {

// Each key here ends with its newline, because the whole text has to match. The row for "You are
// now disguised as nothing\n" must win over the phrase "You are now disguised as " below, which
// would leave the English word "nothing" behind a Russian beginning. What a player types stays in
// Latin letters: /overridecollision, on/off, ips, names. The rows for the console, bed rest,
// wilderness rest and waiting put the state after a colon, so that one form, "разрешено" or
// "запрещено", fits all four subjects whatever their gender.
constexpr Row exact[] = {
    {"Please specify the player ID.\n", "Укажите ID игрока.\n"},
    {"That player is not logged in!\n", "Этот игрок не в сети!\n"},
    {"You can't teleport to yourself.\n", "Нельзя телепортироваться к самому себе.\n"},
    {"You cannot kick an Admin from the server.\n", "Нельзя отключить администратора от сервера.\n"},
    {"You cannot kick a fellow Moderator from the server.\n", "Нельзя отключить от сервера другого модератора.\n"},
    {"You need to be an admin to run this command\n", "Эта команда доступна только администраторам.\n"},
    {"You need to be a moderator to run this command\n", "Эта команда доступна только модераторам.\n"},
    {"That command is disabled on this server.\n", "Эта команда отключена на сервере.\n"},
    {"You can't message yourself.\n", "Нельзя отправить сообщение самому себе.\n"},
    {"You cannot send a blank message.\n", "Нельзя отправить пустое сообщение.\n"},
    {"You can't invite yourself to be your own ally.\n", "Нельзя пригласить в союзники самого себя.\n"},
    {"You can't join yourself as your own ally.\n", "Нельзя заключить союз с самим собой.\n"},
    {"You can't leave an alliance with yourself.\n", "Нельзя выйти из союза с самим собой.\n"},
    {"Invalid input for ban.\n", "Неверные данные для блокировки.\n"},
    {"Invalid input for unban.\n", "Неверные данные для снятия блокировки.\n"},
    {"No player names have been banned.\n", "Заблокированных игроков нет.\n"},
    {"No IP addresses have been banned.\n", "Заблокированных IP-адресов нет.\n"},
    {"Please specify whether you want the banlist for IPs or for names.\n",
     "Укажите, какой список блокировок нужен: ips или names.\n"},
    {"You can't confiscate from yourself!\n", "Нельзя изымать предметы у самого себя!\n"},
    {"Someone is already confiscating from that player\n", "У этого игрока уже изымают предмет.\n"},
    {"Your model has been changed.\n", "Ваша модель изменена.\n"},
    {"There aren't that many hours in a day.\n", "В сутках нет такого часа.\n"},
    {"There are only 12 months in a year.\n", "В году только 12 месяцев.\n"},
    {"All the kill counts for creatures and NPCs have been reset.\n",
     "Все счётчики убийств существ и персонажей сброшены.\n"},
    {"Invalid inputs! Please specify two different cells with their names between quotation marks.\n",
     "Неверный ввод! Укажите в кавычках названия двух разных ячеек.\n"},
    {"Use /overridecollision <refId> on/off\n", "Используйте /overridecollision <refId> on/off\n"},
    {"Use /load <scriptName>\n", "Используйте /load <имя скрипта>\n"},
    {"Invalid AI action!\n", "Недопустимое действие ИИ!\n"},
    {"Werewolf state enabled.\n", "Облик оборотня включён.\n"},
    {"Werewolf state disabled.\n", "Облик оборотня выключен.\n"},
    {"You are now disguised as nothing\n", "Ваша маскировка снята.\n"},
    {"Console enabled.\n", "Консоль: разрешено.\n"},
    {"Console disabled.\n", "Консоль: запрещено.\n"},
    {"Console reset to default.\n", "Консоль: по умолчанию.\n"},
    {"Bed resting enabled.\n", "Отдых в кровати: разрешено.\n"},
    {"Bed resting disabled.\n", "Отдых в кровати: запрещено.\n"},
    {"Bed resting reset to default.\n", "Отдых в кровати: по умолчанию.\n"},
    {"Wilderness resting enabled.\n", "Отдых на природе: разрешено.\n"},
    {"Wilderness resting disabled.\n", "Отдых на природе: запрещено.\n"},
    {"Wilderness resting reset to default.\n", "Отдых на природе: по умолчанию.\n"},
    {"Waiting enabled.\n", "Ожидание: разрешено.\n"},
    {"Waiting disabled.\n", "Ожидание: запрещено.\n"},
    {"Waiting reset to default.\n", "Ожидание: по умолчанию.\n"},
    {"Invalid item index\n", "Неверный номер предмета.\n"},
};

// Pieces of answers that are built around names, lists or usage hints. The blanks at the ends
// belong to the piece and keep the inserted value apart from the words. "Cannot demote A because
// they are an Admin.\n" takes two rows and becomes "Нельзя понизить игрока A: это
// администратор.\n"; the second translation starts with a colon instead of a blank, so that none
// stands before the colon. "A was kicked from the server by B" becomes "A отключён от сервера.
// Отключил: B", where the name can stay undeclined. Pieces that end in "Use /" keep the slash, and
// the command after it remains as it was.
constexpr Row phrases[] = {
    {"Not a valid argument. Use /", "Неверный аргумент. Используйте /"},
    {"Invalid inputs! Use /", "Неверный ввод! Используйте /"},
    {"Invalid input! Please use /", "Неверный ввод! Используйте /"},
    {"Invalid travel coordinates! Use /", "Неверные координаты! Используйте /"},
    {"Invalid wander parameters! Use /", "Неверные параметры блуждания! Используйте /"},
    {" was kicked from the server by ", " отключён от сервера. Отключил: "},
    {" was promoted to Admin!\n", " назначен администратором!\n"},
    {" was promoted to Moderator!\n", " назначен модератором!\n"},
    {" was demoted from Admin to Moderator!\n", " понижен с администратора до модератора!\n"},
    {" was demoted from Moderator!\n", " больше не модератор!\n"},
    {" is already an Admin.\n", " уже администратор.\n"},
    {" is already a Moderator.\n", " уже модератор.\n"},
    {" is not an Admin.\n", " не администратор.\n"},
    {" is not a Moderator.\n", " не модератор.\n"},
    {"Cannot demote ", "Нельзя понизить игрока "},
    {" because they are a Server Owner.\n", ": это владелец сервера.\n"},
    {" because they are an Admin.\n", ": это администратор.\n"},
    {"The following player names are banned:\n", "Заблокированные игроки:\n"},
    {"The following IP addresses unattached to players are banned:\n",
     "Заблокированные IP-адреса, не связанные с игроками:\n"},
    {" to local area: ", " окружающим: "},
    {"You are now disguised as ", "Теперь вы замаскированы под "},
    {" is not a valid object category. Valid choices are ", ": нет такой категории объектов. Допустимые варианты: "},
    {" could not be reloaded; the server log tells why.\n", " не удалось перезагрузить; причина в журнале сервера.\n"},
    {"Please use a command after the / symbol.", "После символа / укажите команду."},
    {"Not a valid command. Type /help for more info.", "Неизвестная команда. Введите /help для справки."},
    {" does not have an account on this server, but has been removed from the ban list.\n",
     " не имеет учётной записи на сервере, но удалён из списка блокировок.\n"},
    // The rule for an invalid record type captures these words together with the list.
    {"вариантов: valid types instead: ", "вариантов: "},
};

}  // namespace

// constinit makes the build fail if this object can't be initialized at compile time. Its tables
// are therefore ready even for code that runs before main in another source file, where the order
// of dynamic initialization is not fixed. A const object at namespace scope is local to its source
// file unless an earlier declaration makes it extern, so the include at the top matters for more
// than the type names.
constinit const Topic commands{.exact = exact, .phrases = phrases};

}  // namespace drelkan::russian
