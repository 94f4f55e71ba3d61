// An answer acts on what its box showed. The simulation keeps each box as it went out, and judges what the answer did
// against that, whatever has changed in between.
#include <fmt/format.h>

#include "core/config.h"
#include "invariants.h"
#include "logic/game.h"
#include "standin/recorder.h"

namespace drelkan::simulation {
namespace {

// In English and in Russian: the title of the box of backups, what the replies say before and after the item taken, and
// before the cell whose backup they tell of.
struct Phrase {
    std::string_view before;
    std::string_view after;
};
constexpr std::string_view backupBoxTitles[] = {"Cell backup control: ", "Управление бэкапом ячейки: "};
constexpr Phrase confiscations[] = {{"You've confiscated ", " from "}, {"Вы изъяли ", " у "}};
constexpr std::string_view backupReplies[] = {"The backup of ", "Бэкап для "};

}  // namespace

void Invariants::followBoxes(const HostCall& call) {
    if (!call.isDialog() || !call.to || !game) return;
    const ShownDialog dialog = ShownDialog::shownBy(call);
    const std::string label = withoutColors(dialog.label);
    for (const Pid reader : *call.to) {
        if (dialog.id == game->config.customMenuIds.confiscate) confiscationsShown[reader] = dialog.choices();
        for (const std::string_view title : backupBoxTitles) {
            const std::size_t found = label.find(title);
            if (found == label.npos) continue;
            const std::size_t start = found + title.size();
            backupBoxesShown[reader] = {dialog.id, label.substr(start, label.find('\n', start) - start)};
        }
    }
}

// The answer names a line of what its reader was last shown, or a button of it.
void Invariants::openAnswer() {
    answeredLine.reset();
    answeredCell.reset();
    if (event.name != "OnGUIAction" || !event.pid() || event.args.size() < 3 || !game) return;
    const Pid reader = *event.pid();
    const std::optional<std::int64_t> line = parseInteger(event.args[2].toString());
    const auto list = confiscationsShown.find(reader);
    if (event.args[1] == game->config.customMenuIds.confiscate && list != confiscationsShown.end()) {
        answeredLine = line && *line >= 0 && *line < std::ssize(list->second) ? list->second[*line] : "";
        confiscationsShown.erase(list);
    }
    if (const auto box = backupBoxesShown.find(reader);
        box != backupBoxesShown.end() && event.args[1] == box->second.first) {
        answeredCell = box->second.second;
        backupBoxesShown.erase(box);
    }
}

void Invariants::checkAnswer(const HostCall& call) {
    if (call.name != "SendMessage" || event.name != "OnGUIAction") return;
    const std::string line = withoutColors(call.message());
    const Pid reader = event.pid().value_or(Pid{-1});
    for (const auto& [before, after] : confiscations) {
        const std::size_t taken = line.find(before);
        if (!answeredLine || taken == line.npos) continue;
        const std::size_t start = taken + before.size();
        const std::string item = line.substr(start, line.find(after, start) - start);
        // The list shows a line feed of an id as a blank, and the reply the id itself.
        if (contains(*answeredLine, fmt::format(": {} (", replaceAll(item, "\n", " ")))) continue;
        breach = breach.value_or(fmt::format("pid {} took \"{}\" by picking \"{}\"", reader, item, *answeredLine));
    }
    // A cell's name is one in any case: the box may name it as its reader wrote it, and the reply as its file does.
    for (const std::string_view before : backupReplies) {
        if (!answeredCell || !contains(line, before) ||
            contains(toLower(line), toLower(fmt::format("{}{} ", before, *answeredCell)))) {
            continue;
        }
        breach = breach.value_or(fmt::format("pid {} answered the backup box of \"{}\" and was told: {}", reader,
                                             *answeredCell, trim(line)));
    }
}

}  // namespace drelkan::simulation
