/*
 * Works out which connected players a host call reaches. One set holds the connected pids, and a
 * map holds, for each cell, the pids that have it loaded. `recipients` goes by the function's name
 * to pick an attached player, a set of others and the flags, and `reach` combines these. Object
 * and actor calls carry no pid, so their list's address has to be set before the Send.
 */
#include "standin/audience.h"

#include "lib/tableHelper.h"

namespace drelkan {
namespace {

// The calls that reach their player without a Send of their own.
constexpr std::string_view immediateCalls[] = {
    "MessageBox", "CustomMessageBox", "InputDialog",      "PasswordDialog",  "ListBox", "PlayAnimation", "PlaySpeech",
    "Jail",       "Resurrect",        "RequestInventory", "SetCharGenStage",
};

}  // namespace

void Audience::disconnect(Pid pid) {
    connected.erase(pid);
    for (auto& [cell, pids] : visitors) pids.erase(pid);
}

void Audience::loadCell(Pid pid, const std::string& cell) {
    if (isConnected(pid)) visitors[cell].insert(pid);
}

void Audience::unloadCell(Pid pid, const std::string& cell) {
    const auto found = visitors.find(cell);
    if (found == visitors.end()) return;
    found->second.erase(pid);
    if (found->second.empty()) visitors.erase(found);
}

std::optional<std::vector<Pid>> Audience::recipients(const HostFunction& function, Arguments arguments) const {
    const std::string_view name = function.name;
    if (tableHelper::containsValue(immediateCalls, name)) return reach(arguments[0].pid(), connected, {});
    if (!name.starts_with("Send")) return std::nullopt;

    // Raises only the first flag, so the others are reached and the attached player stays among
    // them.
    const Argument toOthers[] = {true};
    if (name == "SendMessageTo") return reach(arguments[1].pid(), connected, {});
    if (name == "SendBounty") return reach(arguments[0].pid(), connected, toOthers);
    // The pid goes along in `arguments`; `reach` drops whatever precedes the first flag.
    if (function.takesPid) return reach(arguments[0].pid(), connected, arguments);
    // Must stand before the prefix test below, which matches this name too.
    if (name == "SendActorAuthority") return reach(actorList.pid, visitorsOf(actorList.cell), toOthers);
    if (name.starts_with("SendActor")) return reach(actorList.pid, visitorsOf(actorList.cell), arguments);
    return reach(objectList.pid, connected, arguments);
}

const std::set<Pid>& Audience::visitorsOf(const std::string& cell) const {
    static const std::set<Pid> nobody;
    const auto found = visitors.find(cell);
    return found == visitors.end() ? nobody : found->second;
}

// After the pid, `(pid)` reaches that player alone, `(pid, true)` adds the others, and `(pid,
// true, true)` reaches the others without the player. A missing flag counts as false.
std::vector<Pid> Audience::reach(std::optional<Pid> attached, const std::set<Pid>& others, Arguments flags) const {
    while (!flags.empty() && !flags.front().flag()) flags = flags.subspan(1);
    const auto isRaised = [&](std::size_t i) { return i < flags.size() && flags[i].flag() && *flags[i].flag(); };
    const bool sendToOthers = isRaised(0);
    const bool skipAttached = isRaised(1);

    std::set<Pid> reached = sendToOthers ? others : std::set<Pid>();
    if (attached && isConnected(*attached)) reached.insert(*attached);
    if (attached && skipAttached) reached.erase(*attached);
    return {reached.begin(), reached.end()};
}

}  // namespace drelkan
