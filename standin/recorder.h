// Keeps what the server did: its host calls, its log, and what each client received.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "host/enumerations.h"
#include "lib/utils.h"
#include "standin/packets.h"

namespace drelkan {

struct ShownDialog {
    // "MessageBox", "ListBox" and so on.
    std::string function;
    int id = 0;
    std::string label;
    // The buttons, the lines of a list or the note of an input, as the host was given them.
    std::string detail;

    static ShownDialog shownBy(const HostCall& call);

    // The buttons or the lines, without colour codes. The answer to choose one is its index.
    Strings choices() const;
    // Whether it only carries data to the client.
    bool isHidden() const;
};

// What one connection has received.
struct Inbox {
    // Hidden control lines included.
    Strings messages;
    std::vector<ShownDialog> dialogs;
    std::vector<SentPacket> packets;
    // The names of the calls that brought all of these, in order.
    Strings order;
};

struct LogLine {
    LogLevel level;
    std::string text;
};

class Recorder : public HostObserver {
public:
    void onEvent(const HostEvent& event) override;
    void onCall(const HostCall& call) override;
    void forget();

    std::vector<HostCall> calls;
    std::vector<LogLine> log;
    // An inbox can be read after its client has gone, until the pid connects again.
    std::map<Pid, Inbox> inboxes;

private:
    PacketAssembler assembler;
};

}  // namespace drelkan
