/*
 * Runs a server with two players and drives it with short scripts. The constructor signs both in,
 * plays a script that builds a quest and a group, then clears what was recorded. A target can then
 * call recover, to restart or reconnect what an earlier input ended, and play, which hands the
 * lines one by one to step and checks the recorded messages at the end.
 */
#include "fuzz/stage.h"

#include "core/controlLine.h"
#include "host/exitCode.h"
#include "standin/play.h"

namespace drelkan::fuzz {
namespace {

constexpr std::string_view questAndGroup = R"(/quest new ring The Ring
/quest giver ring innkeeper
/quest topic ring ask a ring
/quest choice ring offer yes start - Yes
/quest stage ring 10 Find it.
/quest stage ring 20 Found.
/quest choice ring 10 give advance 20 Here
/quest reward ring 20 gold 5
/quest publish ring
/group create Wolves
/group invite Bob
!
/group accept)";

const Table russian{{"GetLanguage", "RU"}};

}  // namespace

void require(bool isKept, std::string_view promise) {
    if (!isKept) throw std::logic_error("Broken promise: " + std::string(promise));
}

Stage::Stage() {
    files.waitsForDisk = false;
    startServer();
    signUp(owner);
    signUp(guest, russian);
    for (const Client& player : {owner, guest}) enter(player, "Hall");
    play(questAndGroup);
    forget();
}

void Stage::recover() {
    // The restart comes first, since the logins below need a running server.
    if (host.exitCode()) startAnew();
    for (const Client& player : {owner, guest}) {
        if (player.isConnected()) continue;
        logIn(player, player.pid == guest.pid ? russian : Table());
        if (player.isConnected()) enter(player, "Hall");
    }
    forget();
}

bool Stage::startAnew() {
    // A store that the start finds damaged is refused before anything runs, as a stop with code 2 would refuse it.
    try {
        startServer();
    } catch (const UnusableData&) {
        return false;
    }
    return !host.exitCode();
}

void Stage::play(std::string_view script) {
    bool isOwnersTurn = true;
    for (const std::string& line : splitFields(script, '\n')) {
        const Client& player = isOwnersTurn ? owner : guest;
        // Asked again before each line, because the last one may have stopped the server or
        // disconnected the player; the rest of the script is then dropped.
        if (host.exitCode() || !player.isConnected()) break;
        if (line == "!") {
            isOwnersTurn = !isOwnersTurn;
        } else if (!line.empty()) {
            step(player, line);
        }
    }
    checkControlLines();
}

void Stage::step(const Client& player, std::string_view line) {
    // Needs a line that is not empty, which play ensures.
    const std::string_view rest = line.substr(1);
    switch (line.front()) {
        case '~': return wait(2000);
        case '^': return player.send("OnGUIAction", {questTransportGuiId, rest});
        case '>': return player.send("OnGUIAction", {player.lastDialog().id, rest});
        case '*':
            return player.send("OnObjectDialogueChoice", {"Hall"},
                               objects({{{"GetObjectRefId", "innkeeper"},
                                         {"GetObjectRefNum", 7},
                                         {"GetObjectDialogueChoiceTopic", rest}}}));
        default: return player.say(line);
    }
}

void Stage::checkControlLines() const {
    for (const auto& [pid, inbox] : recorder.inboxes) {
        for (const std::string& message : inbox.messages) {
            // A newline may only come last: in "a\n" it is at 1, which is size - 1, but in "a\nb"
            // it is at 1 and size - 1 is 2. Without one, find returns npos, which passes.
            require(!isControlLine(message) || message.find('\n') >= message.size() - 1, "a control line is one line");
        }
    }
}

}  // namespace drelkan::fuzz
