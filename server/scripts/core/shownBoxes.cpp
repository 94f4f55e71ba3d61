/*
 * Keeps what each box showed under its player, kind and place, and checks an answer against that
 * once. `remember` stores the lines and the subject; `take` removes them and compares them with
 * what its caller says the box would show now. An entry also goes by `closeAll`, or when its pid
 * connects or disconnects.
 */
#include "core/shownBoxes.h"

#include <algorithm>

#include "core/customEventHooks.h"
#include "lib/utils.h"

namespace drelkan {

namespace {

constexpr BoxKindRow rows[] = {
    {BoxKind::Confiscation, "the inventory entry as listed: its id, count, charge, enchantment charge and soul",
     "the target's account"},
    {BoxKind::CellBackup, "the button", "the cell that the box names"},
    {BoxKind::QuestEditorMenu, "the button as labelled", "the quest, and the stage, choice or topic on the screen"},
    {BoxKind::QuestEditorList,
     "a quest, topic or choice by its id, a stage or transition by its index, a "
     "requirement or reward as stored",
     "the quest, and the stage or choice whose list it is"},
    {BoxKind::QuestStudioList, "a requirement or reward as stored, at its place in the window's last view",
     "the quest, stage and choice whose list it is"},
    {BoxKind::Menu, "the button of the menu's definition", "the menu"},
    {BoxKind::ProfilePage, "the button", "the player's own page"},
    {BoxKind::ProfileReturns, "the button", "the places that the slots held"},
    {BoxKind::ProfileDeleteConfirm, "the button", "the player's own profile"},
    {BoxKind::GroupInvitation, "the button", "the group of the invitation and who invited"},
    {BoxKind::ChatColorList, "the colour of the palette", "the palette"},
};

}  // namespace

std::span<const BoxKindRow> boxKindRows() {
    return rows;
}

// A negative number counts as no line, as the cast would make it a huge index. No upper limit is
// checked here: `take` knows how many lines the box had.
std::optional<std::size_t> answeredLine(std::string_view answer) {
    const std::optional<int> number = parseInteger(answer);
    if (!number || *number < 0) return std::nullopt;
    return static_cast<std::size_t>(*number);
}

// Both handlers hold `this`, so the object must stay at its address for as long as the hooks can
// call them.
ShownBoxes::ShownBoxes(CustomEventHooks& hooks) {
    hooks.OnPlayerDisconnect.registerHandler([this](EventStatus&, Pid pid) { forget(pid); });
    // A client that was kicked may leave without that event, and its pid goes to the next.
    hooks.OnPlayerConnect.registerHandler([this](EventStatus&, Pid pid) { forget(pid); });
}

void ShownBoxes::remember(Pid pid, BoxKind kind, BoxContent shown, std::string place) {
    // A box shown again replaces the earlier content, so a late answer to the first is checked
    // against the second.
    open.insert_or_assign(std::tuple(pid, kind, std::move(place)), std::move(shown));
}

bool ShownBoxes::isOpen(Pid pid, BoxKind kind) const {
    return std::ranges::any_of(
        open, [&](const auto& entry) { return std::get<0>(entry.first) == pid && std::get<1>(entry.first) == kind; });
}

void ShownBoxes::closeAll(Pid pid, BoxKind kind) {
    std::erase_if(
        open, [&](const auto& entry) { return std::get<0>(entry.first) == pid && std::get<1>(entry.first) == kind; });
}

ShownBoxes::Pick ShownBoxes::take(Pid pid, BoxKind kind, std::optional<std::size_t> line, const BoxContent& now,
                                  std::string_view place) {
    const auto found = open.find(std::tuple(pid, kind, std::string(place)));
    if (found == open.end()) return {};
    const BoxContent shown = std::move(found->second);
    // Erased before the line is checked, so that even an answer without a valid line uses the box
    // up and a repeat finds nothing.
    open.erase(found);
    if (!line || *line >= shown.lines.size()) return {};
    const std::string& key = shown.lines[*line];
    if (shown.subject != now.subject || *line >= now.lines.size() || now.lines[*line] != key) {
        return {.verdict = Verdict::Changed, .line = *line, .key = key};
    }
    return {.verdict = Verdict::Picked, .line = *line, .key = key};
}

void ShownBoxes::forget(Pid pid) {
    std::erase_if(open, [pid](const auto& entry) { return std::get<0>(entry.first) == pid; });
}

}  // namespace drelkan
