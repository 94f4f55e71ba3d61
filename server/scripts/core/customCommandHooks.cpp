/*
 * Turns chat lines that start with a slash into calls of registered callbacks. The constructor
 * puts validator on OnPlayerSendMessage; it looks up the first word, asks mayRun, runs the
 * callback and then holds back the default handler. Changes to the command map first record in the
 * shared registrations how to undo them.
 */
#include "core/customCommandHooks.h"

#include <algorithm>

#include "core/customEventHooks.h"

namespace drelkan {

CustomCommandHooks::CustomCommandHooks(CustomEventHooks& customEventHooks, const Roster& roster)
    : registrations(customEventHooks.registrations), roster(roster) {
    // The lambda holds this object's address, so the object must live as long as the event can
    // fire.
    customEventHooks.OnPlayerSendMessage.registerValidator(
        [this](EventStatus&, Pid pid, const std::string& message) { return validator(pid, message); });
}

void CustomCommandHooks::registerCommand(std::string_view cmd, Callback callback) {
    if (Command* command = edit(cmd)) {
        command->callback = std::move(callback);
        return;
    }
    // A new name is undone by erasing it, whereas a replaced callback is undone by the copy that
    // edit recorded.
    registrations.record([this, name = std::string(cmd)] { commands.erase(name); });
    commands.emplace(cmd, Command{.callback = std::move(callback)});
}

void CustomCommandHooks::removeCommand(std::string_view cmd) {
    // The copy that edit records outlives the erased entry, so undoing brings back the callback
    // with its requirements.
    if (edit(cmd)) commands.erase(std::string(cmd));
}

CustomCommandHooks::Callback CustomCommandHooks::getCallback(std::string_view cmd) const {
    const auto found = commands.find(cmd);
    return found == commands.end() ? nullptr : found->second.callback;
}

Strings CustomCommandHooks::names() const {
    Strings all;
    for (const auto& [name, command] : commands) all.push_back(name);
    return all;
}

void CustomCommandHooks::setRankRequirement(std::string_view cmd, Rank rank) {
    if (Command* command = edit(cmd)) command->rankRequirement = rank;
}

void CustomCommandHooks::removeRankRequirement(std::string_view cmd) {
    if (Command* command = edit(cmd)) command->rankRequirement.reset();
}

// An empty list is still a list: it shuts everyone out, whatever their rank.
void CustomCommandHooks::setNameRequirement(std::string_view cmd, Strings names) {
    if (Command* command = edit(cmd)) command->nameRequirement = std::move(names);
}

void CustomCommandHooks::addNameRequirement(std::string_view cmd, std::string name) {
    Command* command = edit(cmd);
    if (!command) return;
    // The first name creates the list, and from then on the rank requirement no longer counts.
    if (!command->nameRequirement) command->nameRequirement.emplace();
    command->nameRequirement->push_back(std::move(name));
}

void CustomCommandHooks::removeNameRequirement(std::string_view cmd) {
    if (Command* command = edit(cmd)) command->nameRequirement.reset();
}

Verdict CustomCommandHooks::validator(Pid pid, std::string_view message) const {
    if (!message.starts_with('/')) return {};
    // "/give Bob 5" becomes "give", "Bob", "5", and the callback gets all three.
    const Strings words = split(message.substr(1), " ");
    if (words.empty()) return {};
    const auto found = commands.find(words.front());
    if (found == commands.end() || !mayRun(pid, found->second)) return {};

    // A copy, because a command may replace or remove itself.
    const Callback callback = found->second.callback;
    callback(pid, words);
    return {.validDefaultHandler = false};
}

// A sender without an account name or staff rank fails the requirement that asks for it, but may
// run a command that has none. A rank equal to the required one is enough.
bool CustomCommandHooks::mayRun(Pid pid, const Command& command) const {
    if (const auto& names = command.nameRequirement) {
        const auto accountName = roster.accountNameOf(pid);
        return accountName && std::ranges::find(*names, *accountName) != names->end();
    }
    if (!command.rankRequirement) return true;
    const auto rank = roster.staffRankOf(pid);
    return rank && *rank >= *command.rankRequirement;
}

// Records a copy of the whole command before the caller changes it, so call this only when a
// change follows. The pointer stays valid until the entry is erased, since map entries do not
// move.
CustomCommandHooks::Command* CustomCommandHooks::edit(std::string_view cmd) {
    const auto found = commands.find(cmd);
    if (found == commands.end()) return nullptr;
    registrations.record([this, name = found->first, before = found->second] { commands[name] = before; });
    return &found->second;
}

}  // namespace drelkan
