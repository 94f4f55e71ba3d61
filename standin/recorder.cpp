/*
 * Files each host call under the clients it reached. Log calls are split off first, the rest pass
 * through the packet assembler, and calls with recipients are then copied into each recipient's
 * inbox.
 */
#include "standin/recorder.h"

#include "core/controlLine.h"

namespace drelkan {
namespace {

int integerAt(const HostCall& call, std::size_t index) {
    return saturate<int>(call.args[index].number().value_or(0));
}

}  // namespace

ShownDialog ShownDialog::shownBy(const HostCall& call) {
    return {std::string(call.name), integerAt(call, 1), call.message(), call.text(3)};
}

Strings ShownDialog::choices() const {
    if (detail.empty()) return {};
    Strings all = splitFields(withoutColors(detail), function == "ListBox" ? '\n' : ';');
    // A closing separator yields an empty last field; with it dropped, "Yes;No;" gives two
    // choices, at indexes 0 and 1.
    if (all.back().empty()) all.pop_back();
    return all;
}

bool ShownDialog::isHidden() const {
    return id == questTransportGuiId || isControlLine(label);
}

void Recorder::onEvent(const HostEvent& event) {
    if (event.name == "OnPlayerConnect" && event.pid()) inboxes[*event.pid()] = {};
    assembler.onEvent(event);
}

void Recorder::onCall(const HostCall& call) {
    calls.push_back(call);
    if (call.isLog()) return log.push_back({static_cast<LogLevel>(integerAt(call, 0)), call.message()});

    // Must run before the recipient check, since calls that reach nobody can still fill the list
    // that a later send carries.
    const std::optional<SentPacket> packet = assembler.onCall(call);
    if (!call.to) return;
    for (const Pid pid : *call.to) {
        Inbox& inbox = inboxes[pid];
        inbox.order.emplace_back(call.name);
        if (packet) inbox.packets.push_back(*packet);
        if (call.isChat()) inbox.messages.push_back(call.message());
        if (call.isDialog()) inbox.dialogs.push_back(ShownDialog::shownBy(call));
    }
}

void Recorder::forget() {
    calls.clear();
    log.clear();
    inboxes.clear();
}

}  // namespace drelkan
