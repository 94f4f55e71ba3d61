// The commands and dialogs with which staff control the cell resets. They speak Russian to everyone.
#include <fmt/format.h>

#include "core/clientText.h"
#include "core/color.h"
#include "core/controlLine.h"
#include "core/customCommandHooks.h"
#include "core/customEventHooks.h"
#include "core/log.h"
#include "core/output.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/players.h"
#include "player/base.h"
#include "upkeep/resetHelrer.h"

namespace drelkan {
namespace {

constexpr int upcomingResetsDialog = 44332202;
constexpr int backupDialog = 44332203;
constexpr int saveButton = 0;
constexpr int deleteButton = 1;

// Chat lines to one member of staff under one heading.
struct Replies {
    void operator()(std::string_view colour, std::string_view text) const {
        output.SendMessage(pid, fmt::format("{}[{}]: {}{}\n", color::Yellow, heading, colour, text));
    }

    Output& output;
    Pid pid;
    std::string_view heading;
};

constexpr std::string_view resetHeading = "Сброс Ячеек";

// What is said of a number of cells.
struct Tally {
    std::string text(std::size_t count) const {
        return fmt::format("{}{}{} {}", color::White, count, colour, count == 1 ? ofOne : ofMany);
    }

    std::string_view colour;
    std::string_view ofOne;
    std::string_view ofMany;
};

constexpr Tally wereReset{color::Yellow, "ячейка была сброшена.", "ячеек было сброшено."};
constexpr Tally wereSkipped{color::Error, "ячейка не могла быть сброшена, так как в ней находятся игроки.",
                            "ячеек не удалось сбросить, так как в них находятся игроки."};
constexpr Tally werePostponed{color::Yellow, "ячейка с игроками — сброс запланирован автоматически.",
                              "ячеек с игроками — сброс запланирован автоматически."};

std::string summary(int reset, std::size_t occupied, const Tally& ofOccupied) {
    std::string text = reset > 0 ? wereReset.text(reset) : fmt::format("{}Нет ячеек, готовых к сбросу.", color::Error);
    if (occupied > 0) text += "\n" + ofOccupied.text(occupied);
    return text + "\n";
}

std::string colouredTimeLeft(Timestamp seconds) {
    if (seconds <= 0) return fmt::format("{}Покиньте ячейку для сброса!", color::Lime);
    constexpr std::pair<Timestamp, std::string_view> urgencies[] = {
        {900, color::Red}, {1700, color::Orange}, {5400, color::Yellow}, {9000, color::Khaki}};
    const auto urgency = std::ranges::find_if(urgencies, [&](const auto& each) { return seconds <= each.first; });
    return std::string(urgency == std::end(urgencies) ? color::Grey : urgency->second) +
           ResetHelrer::convertTime(seconds);
}

std::string statusLine(std::string_view subject, bool holds, std::string_view yes) {
    return fmt::format("{}  - {}: {}{}\n", color::White, subject, holds ? color::Turquoise : color::Red,
                       holds ? yes : "Нет");
}

}  // namespace

struct ResetHelrer::CurrentCellTool {
    Outcome (ResetHelrer::*reset)(const std::string& cell);
    std::string_view heading;
    std::string_view announcement;
    std::string_view kindInLog;
};

void ResetHelrer::registerCommands() {
    const auto add = [this](std::initializer_list<std::string_view> spellings,
                            const CustomCommandHooks::Callback& run) {
        for (const std::string_view name : spellings) game.customCommandHooks.registerCommand(name, run);
    };
    const auto withoutWords = [this](void (ResetHelrer::*tool)(Pid)) {
        return [this, tool](Pid pid, const Strings&) { (this->*tool)(pid); };
    };
    add({"reset", "RESET"}, std::bind_front(&ResetHelrer::pushForCellReset, this));
    add({"resetthis", "resett"}, std::bind_front(&ResetHelrer::ResetThisCell, this));
    add({"pushresets", "PUSHRESETS"}, withoutWords(&ResetHelrer::resetDueCells));
    add({"resetall", "resetAll", "ResetAll", "RESETALL"}, withoutWords(&ResetHelrer::resetTimedCells));
    add({"resets"}, withoutWords(&ResetHelrer::viewResets));
    add({"savecell"}, withoutWords(&ResetHelrer::saveCell));
    add({"clean"}, withoutWords(&ResetHelrer::cleanCurrentCell));
    add({"clear"}, withoutWords(&ResetHelrer::clearCurrentCell));
    add({"cleanuphomes", "cleanunowned"}, withoutWords(&ResetHelrer::cmdCleanUnowned));

    game.customEventHooks.OnGUIAction.registerHandler(
        [this](EventStatus& status, Pid pid, int dialog, const std::string& answer) {
            if (!status.validDefaultHandler || (dialog != upcomingResetsDialog && dialog != backupDialog)) return;
            status.validDefaultHandler = false;
            if (dialog == backupDialog) answerBackupDialog(pid, parseInteger(answer));
        });
}

bool ResetHelrer::hasRank(Pid pid, Rank rank) const {
    const BasePlayer* player = game.players.findLoggedIn(pid);
    return player && player->data.settings.staffRank >= rank;
}

bool ResetHelrer::hasRankOrIsTold(Pid pid, Rank rank) const {
    if (hasRank(pid, rank)) return true;
    game.output.SendMessage(pid, fmt::format("{}У вас нет доступа к этой команде.\n", color::Error));
    return false;
}

void ResetHelrer::pushForCellReset(Pid pid, const Strings& words) {
    if (!hasRank(pid, rules.requiredStaffRank)) return;
    if (words.size() < 2) {
        const Replies reply{game.output, pid, resetHeading};
        return reply(color::White, "Использование: /reset \"Название ячейки\"");
    }
    const std::string cell = replaceAll(join(std::span(words).subspan(1), " "), "\"", "");
    doCellReset(pid, cell);
    refreshCellThroughTolv(cell);
}

void ResetHelrer::ResetThisCell(Pid pid, const Strings& words) {
    if (!hasRank(pid, rules.requiredStaffRank)) return;
    const std::string cell = game.vantor.GetCell(pid);
    doCellReset(pid, cell);
    refreshCellThroughTolv(cell);
    refreshTolvMenu(pid, words);
}

bool ResetHelrer::refusesResetByHand(Pid pid, const std::string& cell) const {
    const std::optional<std::string_view> refusal = refusalFor(cell);
    if (refusal) Replies{game.output, pid, resetHeading}(color::Error, *refusal);
    return refusal.has_value();
}

void ResetHelrer::doCellReset(Pid pid, const std::string& cell) {
    const Replies reply{game.output, pid, resetHeading};
    const std::string shown = ClientText(cell).line();
    if (refusesResetByHand(pid, cell)) return;

    if (resetIfBackedUp(cell)) {
        reply(color::Turquoise, fmt::format("{}{} была восстановлена из бэкапа.", shown, color::White));
        return refreshCellThroughTolv(cell);
    }
    if (backups.hasCellBackup(cell)) {
        reply(color::Error, fmt::format("Не удалось восстановить бэкап для {}. Выполняется стандартный сброс.", shown));
    }

    if (!schedule.find(cell)) return reply(color::Error, "Эта ячейка не находится в таблице сброса.");
    const Outcome outcome = clearCell(cell, "Ячейка уже сбрасывается.");
    if (!outcome.ok) return reply(color::Error, outcome.message);
    schedule.remove(cell);
    schedule.flushSave();
    reply(color::Turquoise,
          fmt::format("{}{} была сброшена и больше не находится в списке ячеек для сброса.", shown, color::White));
}

void ResetHelrer::pushCellResetsEarly(Pid pid, const Strings& words) {
    resetDueCells(pid);
    if (hasRank(pid, rules.requiredStaffRank)) refreshTolvMenu(pid, words);
}

void ResetHelrer::pushResetAllCells(Pid pid, const Strings& words) {
    resetTimedCells(pid);
    if (hasRank(pid, rules.requiredStaffRank)) refreshTolvMenu(pid, words);
}

void ResetHelrer::resetDueCells(Pid pid) {
    if (!hasRank(pid, rules.requiredStaffRank)) return;
    Triage cells = triage(timedCells());
    const auto isEarly = [this](const std::string& cell) { return schedule.find(cell) > game.clock.now(); };
    std::erase_if(cells.free, isEarly);
    std::erase_if(cells.occupied, isEarly);

    game.output.SendMessage(pid, summary(resetUnoccupiedCells(cells.free), cells.occupied.size(), wereSkipped));
    schedule.flushSave();
}

void ResetHelrer::resetTimedCells(Pid pid) {
    if (!hasRank(pid, rules.requiredStaffRank)) return;
    const Triage cells = triage(timedCells());
    for (const std::string& cell : cells.occupied) {
        postpone(cell);
        game.log.appendInfo("[Drelkan Core] Ячейка {} занята — перепланирован сброс через {} сек.", cell,
                            rules.cellResetTimeCheck);
    }

    game.output.SendMessage(pid, summary(resetUnoccupiedCells(cells.free), cells.occupied.size(), werePostponed));
    if (!schedule.hasPendingChanges()) return;
    schedule.flushSave();
    restartScheduler();
}

void ResetHelrer::viewResets(Pid pid) {
    if (!hasRankOrIsTold(pid, rules.viewResetsStaffRank)) return;
    const Strings cells =
        rules.viewResetSortTypeCellName ? timedCells() : schedule.dueAt(std::numeric_limits<Timestamp>::max());
    Strings items;
    for (const std::string& cell : cells) {
        items.push_back(fmt::format("\"{}\"\n{}  - Сброс через: {}", ClientText(cell).line(), color::White,
                                    colouredTimeLeft(*schedule.find(cell) - game.clock.now())));
    }
    const std::string header =
        fmt::format("{}Просмотр предстоящих сбросов ячеек\n{}Следующий список содержит ячейки и время до их сброса.",
                    color::DarkOrange, color::Yellow);
    game.output.ListBox(pid, upcomingResetsDialog, header,
                        items.empty() ? "Нет ячеек с предстоящими сбросами." : join(items, "\n"));
}

std::string ResetHelrer::convertTime(Timestamp seconds) {
    constexpr std::pair<Timestamp, std::string_view> units[] = {{86400, "д"}, {3600, "ч"}, {60, "м"}, {1, "с"}};
    Strings parts;
    for (const auto& [length, letter] : units) {
        if (seconds >= length) parts.push_back(fmt::format("{}{}", seconds / length, letter));
        seconds %= length;
    }
    return join(parts, " ");
}

void ResetHelrer::saveCell(Pid pid) {
    if (!hasRankOrIsTold(pid, rules.requiredStaffRank)) return;
    const std::string cell = game.vantor.GetCell(pid);
    std::string timer = "Нет таймера сброса";
    if (const std::optional<Timestamp> due = schedule.find(cell)) {
        timer = *due > game.clock.now() ? convertTime(*due - game.clock.now()) : "Готова к сбросу";
    }

    std::string text = fmt::format("{}Управление бэкапом ячейки: {}{}\n\n{}Состояние:\n", color::DarkOrange,
                                   color::White, ClientText(cell).line(), color::Yellow);
    text += statusLine("Дом", belongsToHouse(cell), "Да");
    text += statusLine("Бэкап", backups.hasCellBackup(cell), "Есть");
    text += fmt::format("{0}  - Таймер сброса: {1}{2}\n\n{1}Выберите действие:", color::White, color::Yellow, timer);
    game.output.CustomMessageBox(pid, backupDialog, text, "Сохранить;Очистить;Выход");
}

void ResetHelrer::answerBackupDialog(Pid pid, std::optional<int> button) {
    if (!hasRank(pid, rules.requiredStaffRank)) return;
    const std::string cell = game.vantor.GetCell(pid);
    const std::string shown = ClientText(cell).line();
    const Replies reply{game.output, pid, "Бэкап Ячейки"};
    if (button == saveButton) {
        if (backups.saveCellBackup(cell)) return reply(color::Turquoise, "Бэкап для " + shown + " успешно сохранён.");
        reply(color::Error, "Не удалось сохранить бэкап для " + shown + ".");
    } else if (button == deleteButton) {
        if (!backups.hasCellBackup(cell)) return reply(color::Error, "Бэкап для " + shown + " не найден.");
        if (backups.clearCellBackup(cell)) return reply(color::Turquoise, "Бэкап для " + shown + " успешно удалён.");
        reply(color::Error, "Не удалось удалить бэкап для " + shown + ".");
    }
}

void ResetHelrer::cleanCurrentCell(Pid pid) {
    runOnCurrentCell(pid, {&ResetHelrer::softResetCell, "Обновление Ячейки", "Начинается мягкое обновление", "мягкий"});
}

void ResetHelrer::clearCurrentCell(Pid pid) {
    runOnCurrentCell(pid, {&ResetHelrer::fullResetCell, "Очистка Ячейки", "Начинается полная очистка", "полный"});
}

void ResetHelrer::runOnCurrentCell(Pid pid, const CurrentCellTool& tool) {
    if (!hasRankOrIsTold(pid, rules.requiredStaffRank)) return;
    const BasePlayer& player = *game.players.find(pid);
    const std::string cell = game.vantor.GetCell(pid);
    const Replies reply{game.output, pid, tool.heading};

    reply(color::White, fmt::format("{} {}...", tool.announcement, ClientText(cell).line()));
    const Outcome outcome = (this->*tool.reset)(cell);
    if (!outcome.ok) return reply(color::Error, outcome.message);
    reply(color::Green, outcome.message);
    game.log.appendInfo("[Drelkan Core] Игрок {} выполнил {} сброс ячейки: {}", player.name, tool.kindInLog,
                        ClientText(cell).line());
}

void ResetHelrer::cmdCleanUnowned(Pid pid) {
    if (!hasRankOrIsTold(pid, rules.requiredStaffRank)) return;
    const Replies reply{game.output, pid, "Очистка Домов"};
    reply(color::White, "Запуск очистки пустующих домов...");

    const auto [cleaned, skipped] = cleanUnownedHouses();
    std::string text = cleaned > 0 ? fmt::format("Очищено {} пустых ячеек.", cleaned) : "Нет пустых домов для очистки.";
    if (skipped > 0) text += fmt::format("{} Пропущено {} (игроки внутри).", color::Error, skipped);
    reply(cleaned > 0 ? color::Green : color::White, text);
}

}  // namespace drelkan
