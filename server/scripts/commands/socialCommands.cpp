// Between players: who is here, lines to one or a few, and alliances.
#include <fmt/format.h>

#include "cell/base.h"
#include "chat/guiHelper.h"
#include "commands/commandHandler.h"
#include "commands/deeds.h"
#include "core/color.h"
#include "core/output.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "party/groupHelper.h"
#include "player/base.h"

namespace drelkan::deeds {

namespace {

bool namesIssuer(const CommandCall& call) {
    return parseInteger(call.word(2)) == static_cast<int>(call.issuer.pid);
}

// The player of the second word, unless that is the issuer.
BasePlayer* otherPlayer(const CommandCall& call, std::string_view refusalOfSelf) {
    if (!namesIssuer(call)) return call.player(2);
    call.reply(refusalOfSelf);
    return nullptr;
}

bool isAlly(const BasePlayer& player, const BasePlayer& other) {
    return tableHelper::containsValue(player.data.alliedPlayers, other.accountName);
}

void publishAlliance(BasePlayer& player, BasePlayer& other) {
    for (BasePlayer* side : {&player, &other}) {
        side->Save();
        side->LoadAllies();
    }
}

std::string highlighted(std::string_view command, Pid pid) {
    return fmt::format("{}{} {}{}", color::Yellow, command, pid, color::White);
}

}  // namespace

void players(const CommandCall& call) {
    call.modules.guiHelper.ShowPlayerList(call.issuer.pid);
}

void msg(const CommandCall& call) {
    if (namesIssuer(call)) return call.reply("You can't message yourself.\n");
    if (!call.has(3)) return call.reply("You cannot send a blank message.\n");
    const BasePlayer* target = call.player(2);
    if (!target) return;
    const std::string line = fmt::format("{} to {}: {}\n", call.issuer.chatName(), target->chatName(),
                                         call.textFrom(3).linesOf(call.issuer.chatName()));
    call.replyAndTell(*target, line, line);
}

void localMessage(const CommandCall& call) {
    if (!call.has(2)) return call.reply("Use /local <text>\n");
    const BaseCell* cell = call.game.loadedCells.find(call.issuer.data.location.cell);
    if (!cell) return;
    const std::string line =
        fmt::format("{} to local area: {}\n", call.issuer.chatName(), call.textFrom(2).linesOf(call.issuer.chatName()));
    for (const Pid visitor : cell->visitors) call.game.output.SendMessage(visitor, line);
}

void greentext(const CommandCall& call) {
    call.announce(fmt::format("{}: {}>{}\n", call.issuer.chatName(), color::GreenText,
                              call.textFrom(2).linesOf(call.issuer.chatName())));
}

void inviteAlly(const CommandCall& call) {
    const BasePlayer* target = otherPlayer(call, "You can't invite yourself to be your own ally.\n");
    if (!target) return;
    const BasePlayer& issuer = call.issuer;
    if (isAlly(issuer, *target)) return call.reply("You already have " + target->chatName() + " as your ally\n");
    if (!call.memory.of[issuer.pid].allyInvitesSent.insert(target->accountName).second) {
        return call.reply("You have already invited " + target->chatName() + " to be your ally.\n");
    }
    call.memory.of[target->pid].allyInvitesReceived.insert(issuer.accountName);
    target->Message(fmt::format("{} has invited you to become their ally. Write {} to accept.\n", issuer.chatName(),
                                highlighted("/join", issuer.pid)));
    call.reply("You have invited " + target->chatName() + " to be your ally.\n");
}

void joinTeam(const CommandCall& call) {
    BasePlayer* target = otherPlayer(call, "You can't join yourself as your own ally.\n");
    if (!target) return;
    BasePlayer& issuer = call.issuer;
    if (isAlly(issuer, *target)) return call.reply("You already have " + target->chatName() + " as an ally\n");
    if (!call.memory.of[issuer.pid].allyInvitesReceived.contains(target->accountName)) {
        return call.reply("You have not yet been invited to become an ally of " + target->chatName() + "\n");
    }
    target->Message(issuer.chatName() + " has agreed to become your ally.\n");
    issuer.data.alliedPlayers.push_back(target->accountName);
    tableHelper::insertValueIfMissing(target->data.alliedPlayers, issuer.accountName);
    publishAlliance(issuer, *target);
    call.reply(fmt::format("You now have {} as an ally. Write {} if you later decide to leave the partnership.\n",
                           target->chatName(), highlighted("/leave", target->pid)));
}

void leaveTeam(const CommandCall& call) {
    BasePlayer* target = otherPlayer(call, "You can't leave an alliance with yourself.\n");
    if (!target) return;
    BasePlayer& issuer = call.issuer;
    if (!isAlly(issuer, *target)) return call.reply("You are not an ally of " + target->chatName() + "\n");
    // Otherwise the group would make them allies again at its next change, without a word to either.
    if (call.modules.groupHelper.HoldsAlliance(issuer.pid, target->pid)) {
        return call.reply(target->chatName() + " is your ally as a member of your group. Leave the group to end it.\n");
    }
    target->Message(issuer.chatName() + " has stopped having you as an ally.\n");
    std::erase(issuer.data.alliedPlayers, target->accountName);
    std::erase(target->data.alliedPlayers, issuer.accountName);
    publishAlliance(issuer, *target);
    call.reply("You have stopped having " + target->chatName() + " as your ally \n");
}

}  // namespace drelkan::deeds
