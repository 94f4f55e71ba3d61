// Sentences with a name or a number in them. `TextTemplate` has the notation.
#include "locales/russian/topics.h"

namespace drelkan::russian {
namespace {

// [s] takes one s or nothing, so 1 loaded cell and 3 loaded cells share a row. [B][.] leaves a
// final dot out of the name: from Bob. gives [B] Bob, and the Russian adds its own dot. [B]and has
// no space between, so that [B] may be empty; a value there brings its own trailing space. [ws]
// first takes the line break too, then gives it back for the literal one after it. [rest] drops
// whatever follows the number. Order counts: You were removed from the group also fits the row for
// [B] removed from the group, which stands later.
constexpr Row rows[] = {
    {"Welcome [A]\nYou have [N] seconds to log in.\n", "Добро пожаловать, [A]!\nУ вас есть [N] секунд для входа.\n"},
    {"Welcome [A]\nYou have [N] seconds to register.\n",
     "Добро пожаловать, [A]!\nУ вас есть [N] секунд для регистрации.\n"},
    {"[A] has joined the server.\n", "Игрок [A] подключился к серверу.\n"},
    {"[A] has left the server.\n", "Игрок [A] покинул сервер.\n"},
    {"[A] is banned from this server.\n", "[A] заблокирован на этом сервере.\n"},
    {"[A] does not have an account on this server.\n", "Учётная запись [A] отсутствует на сервере.\n"},
    {"[A] was already banned.\n", "[A] уже заблокирован.\n"},
    {"[A] is not banned.\n", "[A] не заблокирован.\n"},
    {"All IP addresses stored for [A] are now banned.\n", "Все IP-адреса игрока [A] заблокированы.\n"},
    {"All IP addresses stored for [A] are now unbanned.\n", "Все IP-адреса игрока [A] разблокированы.\n"},
    {"[A] is now banned.\n", "[A] теперь заблокирован.\n"},
    {"[A] is now unbanned.\n", "[A] теперь разблокирован.\n"},
    {"Player [A] does not exist.\n", "Игрок [A] не существует.\n"},
    {"Cell \"[A]\" isn't loaded!\n", "Ячейка «[A]» не загружена!\n"},
    {"[N] connected player[s]", "Подключено игроков: [N]"},
    {"[N] loaded cell[s]", "Загружено ячеек: [N]"},
    {"[N] loaded region[s]", "Загружено регионов: [N]"},
    {"[N] item[s]", "Предметов: [N]"},
    {"Difficulty for [A] is now [B]\n", "Сложность для [A]: [B]\n"},
    {"Scale for [A] is now [B]\n", "Масштаб персонажа [A]: [B]\n"},
    {"Your scale is now [A]\n", "Ваш масштаб теперь: [A]\n"},
    {"There are only [N] days in the current month.\n", "В текущем месяце только [N] дней.\n"},
    {"[A] was successfully loaded.\n", "Скрипт [A] успешно загружен.\n"},
    {"[A] could not be found.\n", "Скрипт [A] не найден.\n"},
    {"[A] was already loaded, so it is being reloaded.\n", "Скрипт [A] уже загружен и будет перезагружен.\n"},
    {"That console command is now stored for player [N]\n", "Консольная команда сохранена для игрока [N].\n"},
    {"There is no console command stored for player [N][rest]", "Для игрока [N] нет сохранённой консольной команды.\n"},
    {"You've confiscated [A] from [B][.]\n", "Вы изъяли [A] у [B].\n"},
    {"You are not allowed to create a record called [A]\n", "Вам запрещено создавать запись с именем [A].\n"},
    // In the notices of groups, [A] is the colour code of the tag.
    {"[A][Group] #FFFFFFGroup created: [B]\n", "[A][Группа] #FFFFFFГруппа создана: [B]\n"},
    {"[A][Group] #FFFFFFInvitation sent to [B]\n", "[A][Группа] #FFFFFFПриглашение отправлено игроку [B]\n"},
    {"[A][Group] #FFFFFFJoined group: [B]\n", "[A][Группа] #FFFFFFВы вступили в группу: [B]\n"},
    {"[A][Group] #FFFFFFYou were removed from [B]\n", "[A][Группа] #FFFFFFВас исключили из группы [B]\n"},
    {"[A][Group] #FFFFFF[B] removed from the group\n", "[A][Группа] #FFFFFFИгрок [B] исключён из группы\n"},
    {"[A][Group] #FFFFFF[B] is now the group leader\n", "[A][Группа] #FFFFFF[B] теперь лидер группы\n"},
    {"[A][Group] #FFFFFFShared kill XP: [B] each ([N] members in cell)\n",
     "[A][Группа] #FFFFFFОбщий опыт за убийство: по [B] каждому (участников в ячейке: [N])\n"},
    {"[A][Group] #FFFFFFShared quest XP: [B] each ([N] members in cell)\n",
     "[A][Группа] #FFFFFFОбщий опыт за задание: по [B] каждому (участников в ячейке: [N])\n"},
    {"Resetting cell [A]\n", "Сброс ячейки [A].\n"},
    {"Added effect [A]\n", "Добавлен эффект: [A]\n"},
    {"Added part [A]\n", "Добавлена часть: [A]\n"},
    {"Added item [A] with count [B]\n", "Добавлен предмет [A], количество: [B]\n"},
    {"Clearing stored [A] data\n", "Очистка сохранённых данных типа [A].\n"},
    {"Could not find actor [A] in any loaded cell\n", "Актёр [A] не найден ни в одной загруженной ячейке.\n"},
    {"[A] is not a valid AI action. Valid choices are [B]", "Действие ИИ [A] недопустимо. Допустимые варианты: [B]"},
    {"Record type [A] is invalid. Please use one of the following [B]",
     "Тип записи [A] недопустим. Используйте один из вариантов: [B]"},
    {"Your base [A] has exceeded the maximum allowed value [B]and been reset to its last recorded one.\n",
     "Базовое значение [A] превысило максимум [B]и было возвращено к последнему сохранённому значению.\n"},
    {"Your [A] fortification has exceeded the maximum allowed value and been removed.\n",
     "Усиление [A] превысило допустимое значение и было удалено.\n"},
    {"You already have [A] as your ally\n", "[A] уже является вашим союзником.\n"},
    {"You already have [A] as an ally\n", "[A] уже является вашим союзником.\n"},
    {"You have already invited [A] to be your ally.\n", "Вы уже пригласили [A] в союзники.\n"},
    {"You have invited [A] to be your ally.\n", "Вы пригласили [A] в союзники.\n"},
    // In these two, [B] and [C] are the colour codes around the command.
    {"[A] has invited you to become their ally. Write [B]/join [N][C] to accept.\n",
     "[A] приглашает вас в союзники. Введите [B]/join [N][C], чтобы принять приглашение.\n"},
    {"You now have [A] as an ally. Write [B]/leave [N][C] if you later decide to leave the partnership.\n",
     "[A] теперь ваш союзник. Чтобы выйти из союза, введите [B]/leave [N][C].\n"},
    {"[A] has agreed to become your ally.\n", "[A] согласился стать вашим союзником.\n"},
    {"You have not yet been invited to become an ally of [A]\n", "[A] ещё не приглашал вас в союзники.\n"},
    {"You have stopped having [A] as your ally[ws]\n", "[A] больше не является вашим союзником.\n"},
    {"[A] has stopped having you as an ally.\n", "[A] прекратил союз с вами.\n"},
    {"You are not an ally of [A]\n", "[A] не является вашим союзником.\n"},
};

}  // namespace

// Stands apart from the topics because automaticTables adds it before any of them, so these rows
// come ahead of every topic's own rules. It is a view of rows, which lives as long as the program,
// and takes its length from the array: a new row needs no count changed. The extern declaration in
// topics.h gives the view external linkage, while the array itself stays private to this file.
constinit const Rows rules = rows;

}  // namespace drelkan::russian
