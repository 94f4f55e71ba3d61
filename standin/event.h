// What passes between the stand-in and the server: events inwards, host calls outwards.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/ids.h"
#include "lib/table.h"

namespace drelkan {

using Values = std::vector<Value>;

// A step that no host could take, such as calling an entry point that does not exist.
class BadStep : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline Value valueOf(Pid pid) {
    return static_cast<int>(pid);
}
// Nothing unless the value is a whole number that a pid can be.
std::optional<Pid> pidIn(const Value& value);

// A call of an entry point. Both tables map the names of getters to their answers: each argument of a getter after
// the pid indexes one level of array, and a plain value answers for every index.
struct HostEvent {
    std::string name;
    Values args;
    // For this event only.
    Table packet;
    // For the player that the first argument names, until changed or until that player disconnects.
    Table player;

    std::optional<Pid> pid() const { return args.empty() ? std::nullopt : pidIn(args.front()); }
    // The second argument, where it is a text; else "".
    std::string cell() const { return args.size() > 1 && args[1].text() ? *args[1].text() : std::string(); }
};

// A call of a host function that is not a getter.
struct HostCall {
    std::string_view name;
    Values args;
    // Present on the calls that reach clients, in the order of their pids.
    std::optional<std::vector<Pid>> to;

    // "" when the argument is missing or no text.
    std::string text(std::size_t index) const;
    bool isChat() const;
    bool isDialog() const;
    bool isLog() const;
    // Of a chat line or a log line, the line; of a dialog, its label.
    std::string message() const;
};

// The colour code, such as "#FF8C00", that the text begins with; else "".
std::string_view leadingColor(std::string_view text);
std::string withoutColors(std::string_view text);

class HostObserver {
public:
    virtual ~HostObserver() = default;

    // Before the entry point runs.
    virtual void onEvent(const HostEvent&) {}
    // Before the call takes effect.
    virtual void onCall(const HostCall& call) = 0;
};

}  // namespace drelkan
