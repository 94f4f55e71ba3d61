// An answer acts on what its box showed. The simulation keeps each box as it went out, and judges what the answer did
// against that, whatever has changed in between.
#include <fmt/format.h>

#include <fstream>

#include "core/config.h"
#include "invariants.h"
#include "lib/fileHelper.h"
#include "lib/json.h"
#include "logic/game.h"
#include "standin/recorder.h"
#include "standin/watchedFiles.h"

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

// A name as the server cuts it at connection, and files its account.
constexpr std::size_t longestName = 35;
// What immobilises a player and what sets it free, as console commands on the player.
constexpr std::string_view freezing = "disableplayercontrols";
constexpr std::string_view thawing = "enableplayercontrols";
constexpr std::string_view questFolder = "custom/quests/";

std::string connectionName(const HostEvent& event) {
    return fileHelper::fileKey(event.player["GetName"].toString().substr(0, longestName));
}

// The id of the topic that a line of the list of topics shows: "label (id)".
std::string topicOf(std::string_view line) {
    const std::size_t open = line.rfind('(');
    if (open == line.npos || !line.ends_with(')')) return std::string(line);
    return std::string(line.substr(open + 1, line.size() - open - 2));
}

// The rewards of each stage of each quest that the stored files hold, by file and stage index, each as JSON text.
using StoredRewards = std::map<std::pair<std::string, std::string>, std::multiset<std::string>>;

StoredRewards storedRewards(const WatchedFiles& files) {
    StoredRewards rewards;
    for (const auto& [path, writes] : files.writesByPath()) {
        if (!contains(path, questFolder)) continue;
        std::ifstream file(path, std::ios::binary);
        if (!file) continue;
        // A quest file that the operator has cut short holds nothing to judge.
        Value quest;
        try {
            quest = parseJson(std::string{std::istreambuf_iterator<char>(file), {}});
        } catch (const std::exception&) {
            continue;
        }
        const Table* stages = quest["stages"].table();
        if (!stages) continue;
        for (const Table::Entry& stage : *stages) {
            std::multiset<std::string>& own = rewards[{path, stage.value["index"].toString()}];
            const Table* listed = stage.value["rewards"].table();
            if (!listed) continue;
            for (const Table::Entry& reward : *listed) {
                JsonWriter text(JsonLayout::Compact);
                text.value(reward.value);
                own.insert(text.finish());
            }
        }
    }
    return rewards;
}

// Whether a line of the list of rewards, such as "gold 50" or "takeItem arrow x1", shows that stored reward: it begins
// with its kind, and each word after that is one of its values, a count after an "x".
bool shows(std::string_view line, const std::string& stored) {
    const Value reward = parseJson(stored);
    const std::string type = reward["type"].toString();
    if (!line.starts_with(type) ||
        (line.size() > type.size() && line[type.size()] != ' ' && line[type.size()] != ':')) {
        return false;
    }
    Strings values;
    if (const Table* fields = reward.table()) {
        for (const Table::Entry& field : *fields) values.push_back(field.value.toString());
    }
    for (const std::string& word : split(line.substr(std::min(line.size(), type.size() + 1)), " ")) {
        const std::string value = word.starts_with('x') && parseInteger(word.substr(1)) ? word.substr(1) : word;
        if (value.empty() ||
            std::ranges::any_of(values, [&](const std::string& each) { return contains(each, value); })) {
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

void Invariants::followBoxes(const HostCall& call) {
    if (!call.isDialog() || !call.to || !game) return;
    const ShownDialog dialog = ShownDialog::shownBy(call);
    const std::string label = withoutColors(dialog.label);
    for (const Pid reader : *call.to) {
        followEditorBoxes(reader, dialog);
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
    openEditorAnswer();
    openFreezes();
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
    followFreezes(call);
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

// A box of a quest editor goes out: what each line of a list of rewards or topics showed, and the topic that a box of
// one topic is about.
void Invariants::followEditorBoxes(Pid reader, const ShownDialog& dialog) {
    const Config::CustomMenuIds& ids = game->config.customMenuIds;
    if (dialog.id == ids.questEditorRewardList) rewardListsShown[reader] = dialog.choices();
    if (dialog.id == ids.questEditorTopicList) topicListsShown[reader] = dialog.choices();
    if (dialog.id == ids.questEditorTopicDetail && answeredTopic && event.pid() == reader) {
        const std::string label = withoutColors(dialog.label);
        if (!contains(label, fmt::format("\nID: {}\n", *answeredTopic))) {
            breach = breach.value_or(fmt::format("pid {} picked the topic \"{}\" and was shown another: {}", reader,
                                                 *answeredTopic, replaceAll(trim(label), "\n", " / ")));
        }
    }
}

// The answer to a list of rewards takes out of the stored quests the one reward that its line showed, or nothing; that
// to a list of topics opens the topic that its line showed, or none.
void Invariants::openEditorAnswer() {
    answeredReward.reset();
    answeredTopic.reset();
    rewardsBefore.clear();
    if (event.name != "OnGUIAction" || !event.pid() || event.args.size() < 3 || !game || !files) return;
    const Pid reader = *event.pid();
    const Config::CustomMenuIds& ids = game->config.customMenuIds;
    const std::optional<std::int64_t> line = parseInteger(event.args[2].toString());
    const auto lineOf = [&](std::map<Pid, Strings>& shown) -> std::optional<std::string> {
        const auto list = shown.find(reader);
        if (list == shown.end()) return std::nullopt;
        std::optional<std::string> picked;
        if (line && *line >= 0 && *line < std::ssize(list->second)) picked = list->second[*line];
        shown.erase(list);
        return picked;
    };
    if (event.args[1] == ids.questEditorRewardList) {
        answeredReward = lineOf(rewardListsShown).value_or("");
        rewardsBefore = storedRewards(*files);
    }
    if (event.args[1] == ids.questEditorTopicList) {
        if (const std::optional<std::string> picked = lineOf(topicListsShown)) answeredTopic = topicOf(*picked);
    }
}

void Invariants::closeEditorAnswer() {
    if (!answeredReward) return;
    const StoredRewards after = storedRewards(*files);
    for (const auto& [stage, before] : rewardsBefore) {
        const auto now = after.find(stage);
        std::multiset<std::string> taken = before;
        if (now != after.end()) {
            for (const std::string& kept : now->second) {
                if (const auto found = taken.find(kept); found != taken.end()) taken.erase(found);
            }
        }
        if (taken.empty() || (taken.size() == 1 && shows(*answeredReward, *taken.begin()))) continue;
        breach = breach.value_or(fmt::format("pid {} picked the reward \"{}\" and the stage {} of {} lost {}",
                                             event.pid().value_or(Pid{-1}), *answeredReward, stage.second,
                                             stage.first.substr(stage.first.rfind('/') + 1),
                                             join(Strings(taken.begin(), taken.end()), ", ")));
    }
}

// A confiscation list is open from the box that `/confiscate` brings until its staff member answers it without being
// shown it again, or leaves, or the server stops.
void Invariants::followConfiscations(const HostEvent& next) {
    const std::optional<Pid> pid = next.pid();
    if (!pid) return;
    if (next.name == "OnPlayerConnect") connectedNames[*pid] = connectionName(next);
    if (next.name == "OnPlayerDisconnect") confiscationTargets.erase(*pid);
}

void Invariants::openFreezes() {
    frozen.clear();
    isListShownAgain = false;
    consoleCommand.clear();
}

void Invariants::followFreezes(const HostCall& call) {
    if (call.name == "SetObjectListConsoleCommand") consoleCommand = call.text(0);
    if (call.name == "SetPlayerAsObject" && !call.args.empty()) {
        const std::optional<Pid> pid = pidIn(call.args[0]);
        if (pid && consoleCommand == freezing) frozen.push_back(*pid);
        if (pid && consoleCommand == thawing) std::erase(frozen, *pid);
    }
    if (!call.isDialog() || !call.to || !game || !event.pid()) return;
    if (ShownDialog::shownBy(call).id != game->config.customMenuIds.confiscate) return;
    const Pid staffMember = *event.pid();
    if (std::ranges::find(*call.to, staffMember) == call.to->end()) return;
    isListShownAgain = true;
    const std::string line = event.name == "OnPlayerSendMessage" ? toLower(trim(event.args[1].toString())) : "";
    constexpr std::string_view command = "/confiscate ";
    const Strings words = line.starts_with(command) ? split(line.substr(command.size()), " ") : Strings();
    const std::optional<std::int64_t> target = words.empty() ? std::nullopt : parseInteger(words.front());
    if (const auto name = target ? connectedNames.find(Pid{static_cast<int>(*target)}) : connectedNames.end();
        name != connectedNames.end()) {
        confiscationTargets[staffMember] = name->second;
    }
}

// Whoever the event left frozen is the target of a list that is open.
void Invariants::closeFreezes() {
    // An answer past the bound of a long text is refused before it is read, and leaves its box open.
    const bool isAnswerRead = event.args.size() > 2 && event.args[2].toString().size() <= mostLongTextBytes;
    if (event.name == "OnGUIAction" && event.pid() && event.args.size() > 1 && game &&
        event.args[1] == game->config.customMenuIds.confiscate && isAnswerRead && !isListShownAgain) {
        confiscationTargets.erase(*event.pid());
    }
    for (const Pid pid : frozen) {
        const auto name = connectedNames.find(pid);
        const bool isHeld =
            name != connectedNames.end() &&
            std::ranges::any_of(confiscationTargets, [&](const auto& list) { return list.second == name->second; });
        if (isHeld) continue;
        breach = breach.value_or(fmt::format("pid {} ({}) was frozen in {} though no open confiscation list holds it",
                                             pid, name != connectedNames.end() ? name->second : "?", event.name));
    }
}

}  // namespace drelkan::simulation
