/*
 * Turns what one player does into events for the server, and reads back what the recorder kept for
 * that player. Most actions go through `send`, whose answers hold for one event, while `connect`
 * goes through `report`, whose answers stay with the player. The reading methods filter the inbox
 * that the recorder holds under this pid. The handle itself stores no state of the connection, so
 * its methods can all be const.
 */
#include "standin/client.h"

#include <fmt/format.h>

#include "core/controlLine.h"
#include "standin/sandbox.h"

namespace drelkan {

void Client::connect(const Table& answers) const {
    const int number = static_cast<int>(pid);
    Table player{
        {"GetName", name}, {"GetIP", fmt::format("10.0.{}.{}", number / 250, number % 250 + 1)}, {"GetLanguage", "EN"}};
    // Set after the defaults, so that a given name, address or language replaces them.
    for (const auto& [getter, answer] : answers) player.set(getter, answer);
    report("OnPlayerConnect", std::move(player));
}

void Client::disconnect(Table packet) const {
    send("OnPlayerDisconnect", {}, std::move(packet));
}

bool Client::isConnected() const {
    return sandbox->host.isConnected(pid);
}

void Client::send(std::string event, Values args, Table packet) const {
    args.insert(args.begin(), valueOf(pid));
    sandbox->send(std::move(event), std::move(args), std::move(packet));
}

void Client::report(std::string event, Table answers) const {
    Sandbox::checkGetters(answers);
    // The answers fill the event's `player` table and its `packet` stays empty, which is why they
    // outlast the event.
    sandbox->host.send({std::move(event), {valueOf(pid)}, {}, std::move(answers)});
}

void Client::set(const Table& answers) const {
    Sandbox::checkGetters(answers);
    sandbox->host.setPlayerAnswers(pid, answers);
}

void Client::say(std::string_view text) const {
    send("OnPlayerSendMessage", {text});
}

void Client::answer(const Value& reply) const {
    sandbox->host.answer(pid, reply);
}

void Client::choose(std::string_view text) const {
    const auto& shown = inbox().dialogs;
    // Searches from the newest dialog backwards and skips id -1, as the host does when it notes
    // which dialog is open. With no such dialog the choices are empty and the step fails below.
    const auto open = std::find_if(shown.rbegin(), shown.rend(), [](const auto& dialog) { return dialog.id != -1; });
    const Strings choices = open == shown.rend() ? Strings() : open->choices();
    const auto chosen = std::ranges::find_if(choices, [&](const auto& choice) { return contains(choice, text); });
    if (chosen == choices.end()) {
        throw BadStep(fmt::format("{} cannot choose \"{}\" among [{}]", name, text, join(choices, "; ")));
    }
    // The reply is the index counted from 0, so the second choice answers 1.
    answer(chosen - choices.begin());
}

void Client::loadCell(std::string_view cell) const {
    send("OnCellLoad", {cell});
}

void Client::unloadCell(std::string_view cell) const {
    send("OnCellUnload", {cell});
}

Strings Client::chat() const {
    Strings lines = inbox().messages;
    std::erase_if(lines, isControlLine);
    return lines;
}

std::string Client::chatText() const {
    return withoutColors(join(chat(), ""));
}

Strings Client::hiddenLines(std::string_view prefix) const {
    Strings lines;
    std::ranges::copy_if(inbox().messages, std::back_inserter(lines), isControlLine);
    for (const ShownDialog& dialog : inbox().dialogs) {
        if (dialog.isHidden()) lines.push_back(dialog.label);
    }
    // Runs after both sources are gathered, so the prefix applies to control lines and labels
    // alike. An empty prefix keeps them all.
    std::erase_if(lines, [&](const std::string& line) { return !line.starts_with(prefix); });
    return lines;
}

std::vector<ShownDialog> Client::dialogs() const {
    std::vector<ShownDialog> shown = inbox().dialogs;
    std::erase_if(shown, std::mem_fn(&ShownDialog::isHidden));
    return shown;
}

ShownDialog Client::lastDialog() const {
    const std::vector<ShownDialog> shown = dialogs();
    return shown.empty() ? ShownDialog() : shown.back();
}

std::vector<SentPacket> Client::packets(std::string_view function) const {
    std::vector<SentPacket> found;
    for (const SentPacket& packet : inbox().packets) {
        if (function.empty() || packet.function == function) found.push_back(packet);
    }
    return found;
}

SentPacket Client::lastPacket(std::string_view function) const {
    const std::vector<SentPacket> found = packets(function);
    if (found.empty()) throw BadStep(fmt::format("{} has received no {}", name, function));
    return found.back();
}

std::vector<Table> Client::entries(std::string_view function) const {
    std::vector<Table> all;
    for (const SentPacket& packet : packets(function))
        all.insert(all.end(), packet.entries.begin(), packet.entries.end());
    // Entries keep the order of their packets, and their order within each packet.
    return all;
}

const Inbox& Client::inbox() const {
    return sandbox->recorder.inboxes[pid];
}

void Client::forget() const {
    // Clears the record in place: what was copied out by `dialogs` or `packets` stays, but a
    // reference from `inbox` now shows an empty one.
    sandbox->recorder.inboxes[pid] = {};
}

}  // namespace drelkan
