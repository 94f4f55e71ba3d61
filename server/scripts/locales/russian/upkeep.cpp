// The owner, the restart command, the staff tools of the cell resets, and what players read while a cell is reset.
#include "locales/russian/topics.h"

namespace drelkan::russian {
namespace {

// Save and Clear are everyday words, so they are matched as whole texts and not as phrases, which
// would change them in chat. The square brackets of the System tag are plain characters here. The
// two notices of a cancelled restart begin alike, but a whole-text match keeps them apart, so
// their order is free. The notice of a scheduled restart carries a number of minutes and is
// therefore a template in sentences, where the System tag still stands for itself because it is
// not one of the known marks.
constexpr Row exact[] = {
    {"[#FF0000System#FFFFFF]: Insufficient rights.\n", "[#FF0000Система#FFFFFF]: Недостаточно прав.\n"},
    {"[#FF0000System#FFFFFF]: Restart cancelled, schedule reset.\n",
     "[#FF0000Система#FFFFFF]: Перезапуск отменён, расписание сброшено.\n"},
    {"[#FF0000System#FFFFFF]: Restart cancelled.\n", "[#FF0000Система#FFFFFF]: Перезапуск отменён.\n"},
    {"[#FF0000System#FFFFFF]: Could not schedule the restart.\n",
     "[#FF0000Система#FFFFFF]: Не удалось запланировать перезапуск.\n"},
    // The captions of the cell backup dialog, each translated by itself.
    {"Save", "Сохранить"},
    {"Clear", "Очистить"},
    {"No cells have upcoming resets.", "Нет ячеек с предстоящими сбросами."},
};

// The staff tools put a heading in front of each reply, and the reset list and the backup dialog are made of lines.
constexpr Row phrases[] = {
    {"[Cell Reset]: ", "[Сброс Ячеек]: "},
    {"[Cell Refresh]: ", "[Обновление Ячейки]: "},
    {"[Cell Clearing]: ", "[Очистка Ячейки]: "},
    {"[House Cleanup]: ", "[Очистка Домов]: "},
    {"You do not have access to this command.\n", "У вас нет доступа к этой команде.\n"},
    {"Usage: /reset \"Cell name\"", "Использование: /reset \"Название ячейки\""},
    {"cell was reset.", "ячейка была сброшена."},
    {"cells were reset.", "ячеек было сброшено."},
    {"cell could not be reset, since players are in it.",
     "ячейка не могла быть сброшена, так как в ней находятся игроки."},
    {"cells could not be reset, since players are in them.",
     "ячеек не удалось сбросить, так как в них находятся игроки."},
    {"cell with players: its reset is scheduled automatically.",
     "ячейка с игроками — сброс запланирован автоматически."},
    {"cells with players: their reset is scheduled automatically.",
     "ячеек с игроками — сброс запланирован автоматически."},
    {"No cells are ready to be reset.", "Нет ячеек, готовых к сбросу."},
    {"Leave the cell for it to be reset!", "Покиньте ячейку для сброса!"},
    {"This cell is not in the reset table.", "Эта ячейка не находится в таблице сброса."},
    {"The cell is already being reset.", "Ячейка уже сбрасывается."},
    {"The cell is already in the middle of a reset.", "Ячейка уже в процессе сброса."},
    {"A private quest instance is never reset.", "Личный квестовый инстанс не сбрасывается."},
    {"This cell belongs to a house and cannot be reset.", "Эта ячейка принадлежит дому и не может быть сброшена."},
    {"Could not load the cell.", "Не удалось загрузить ячейку."},
    {"Could not clear the data of the cell.", "Не удалось очистить данные ячейки."},
    {"The cell was refreshed.", "Ячейка успешно обновлена."},
    {"The cell was restored from its backup.", "Ячейка восстановлена из бэкапа."},
    {"The cell was cleared and reset completely.", "Ячейка полностью очищена и сброшена."},
    {"Cleaning up the empty houses...", "Запуск очистки пустующих домов..."},
    {"No empty houses to clean up.", "Нет пустых домов для очистки."},
    {"  - Reset in: ", "  - Сброс через: "},
    {"Upcoming cell resets\n", "Просмотр предстоящих сбросов ячеек\n"},
    {"The list holds the cells and the time until their reset.",
     "Следующий список содержит ячейки и время до их сброса."},
    {"Cell backup control: ", "Управление бэкапом ячейки: "},
    {"\n\n#FFFF00Status:\n", "\n\n#FFFF00Состояние:\n"},
    {"  - House: ", "  - Дом: "},
    {"  - Backup: ", "  - Бэкап: "},
    {"#40E0D0Yes\n", "#40E0D0Да\n"},
    {"#40E0D0Present\n", "#40E0D0Есть\n"},
    {"#FF0000No\n", "#FF0000Нет\n"},
    {"  - Reset timer: ", "  - Таймер сброса: "},
    {"No reset timer", "Нет таймера сброса"},
    {"Ready to be reset", "Готова к сбросу"},
    {"Choose an action:", "Выберите действие:"},
};

// [A] and [B] are colour codes; [C] a cell's name.
constexpr Row sentences[] = {
    {"[A]Server owner: [B]\n", "[A]Владелец сервера: [B]\n"},
    {"[A]No server owner has been assigned yet.\n", "[A]Владелец сервера ещё не назначен.\n"},
    {"[#FF0000System#FFFFFF]: Restart scheduled in [A] min.\n",
     "[#FF0000Система#FFFFFF]: Перезапуск запланирован через [A] мин.\n"},
    {"[A]Cell [B] is being reset. Please wait...\n", "[A]Ячейка [B] обновляется. Пожалуйста, подождите...\n"},
    {"[A][Cell Reset]: [B][C] was restored from its backup.\n",
     "[A][Сброс Ячеек]: [B][C] была восстановлена из бэкапа.\n"},
    {"[A][Cell Reset]: [B]Could not restore the backup of [C]. Running the standard reset.\n",
     "[A][Сброс Ячеек]: [B]Не удалось восстановить бэкап для [C]. Выполняется стандартный сброс.\n"},
    {"[A][Cell Reset]: [B][C] was reset and is no longer in the list of cells to reset.\n",
     "[A][Сброс Ячеек]: [B][C] была сброшена и больше не находится в списке ячеек для сброса.\n"},
    {"[A][Cell Refresh]: [B]Starting a soft refresh of [C]...\n",
     "[A][Обновление Ячейки]: [B]Начинается мягкое обновление [C]...\n"},
    {"[A][Cell Clearing]: [B]Starting a full clearing of [C]...\n",
     "[A][Очистка Ячейки]: [B]Начинается полная очистка [C]...\n"},
    {"[A][Cell Backup]: [B]The backup of [C] was saved.\n", "[A][Бэкап Ячейки]: [B]Бэкап для [C] успешно сохранён.\n"},
    {"[A][Cell Backup]: [B]Could not save the backup of [C].\n",
     "[A][Бэкап Ячейки]: [B]Не удалось сохранить бэкап для [C].\n"},
    {"[A][Cell Backup]: [B]No backup of [C] was found.\n", "[A][Бэкап Ячейки]: [B]Бэкап для [C] не найден.\n"},
    {"[A][Cell Backup]: [B]The backup of [C] was deleted.\n", "[A][Бэкап Ячейки]: [B]Бэкап для [C] успешно удалён.\n"},
    {"[A][Cell Backup]: [B]Could not delete the backup of [C].\n",
     "[A][Бэкап Ячейки]: [B]Не удалось удалить бэкап для [C].\n"},
    {"[A][Cell Backup]: [B]This box was about another cell than [C], so nothing was done.\n",
     "[A][Бэкап Ячейки]: [B]Это окно было о другой ячейке, не о [C], поэтому ничего не сделано.\n"},
    // The count of houses that were passed over comes first, so that the count of those cleaned is the only number
    // left.
    {"[A] Skipped [N] (players inside).\n", "[A] Пропущено [N] (игроки внутри).\n"},
    {"[A][House Cleanup]: [B]Cleaned [N] empty cells.[C]\n", "[A][Очистка Домов]: [B]Очищено [N] пустых ячеек.[C]\n"},
};

}  // namespace

// The sentences hold headings that are also phrases, so they have to see the text before the
// phrases are replaced: once [Cell Reset] is Russian, they no longer fit. Where [B][C] stand side
// by side, the shortest [B] is empty, and [C] takes the colour code and the cell's name together.
// The result is right because the Russian keeps the two adjacent as well; a word put between them
// would land before the colour code. The short answers Yes and No carry their colour code and line
// break in the phrases, which keeps a player's plain No untouched.
constinit const Topic upkeep{.exact = exact, .phrases = phrases, .rules = sentences};

}  // namespace drelkan::russian
