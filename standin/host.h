// The stand-in host: a `Vantor` without a network, and the caller of the server's entry points. It is faithful where
// the server's correctness depends on the host. Without an observer it records nothing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "lib/clock.h"
#include "standin/event.h"

namespace drelkan {

class FileLibrary;
class Vantor;

// An error escaped an entry point. `OnServerScriptCrash` has been called and the host has let go of the server.
class ScriptCrash : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class KickTiming { AfterEntryPoint, InsideKick };

class StandInHost {
public:
    // Answers false when there is no entry point of that name.
    using EntryPointCaller = std::function<bool(std::string_view name, std::span<const Value> args)>;

    StandInHost(std::string dataPath, Timestamp now);
    ~StandInHost();

    Vantor& vantor();
    const Clock& clock() const;

    // Null for none.
    void setObserver(HostObserver* observer);
    void setKickTiming(KickTiming timing);
    // The files through which the host looks files up, as the server's own do when both are one process. By default
    // the system's. The library must outlive the host.
    void setFiles(FileLibrary& files);
    // The host stops offering an optional function, and a call of it becomes an error.
    void withhold(std::string_view function);
    // What the function answers from now on, unless a packet or a player says otherwise. Nil takes that back.
    void setAnswer(std::string_view function, Value answer);
    void setPlayerAnswers(Pid pid, const Table& answers);

    // These run entry points, and so throw `ScriptCrash` and `BadStep`.
    void start(EntryPointCaller server);
    void send(const HostEvent& event);
    // Replies to the last dialog with an id other than -1 that the player was shown.
    void answer(Pid pid, const Value& reply);
    void wait(std::int64_t milliseconds);
    // Sets the wall clock forward or, for a negative shift, back, and fires nothing: timers and the time since the
    // server started go on as they were.
    void shiftWallClock(std::int64_t milliseconds);
    // Numbers an object that a client has made, and tells the server.
    std::int64_t nextMpNum();
    void stop();

    // Becomes a new process: no server, connections, timers or exit code. The clock and the set answers stay.
    void reset();

    bool isConnected(Pid pid) const;
    // The code of the first `StopServer`.
    std::optional<int> exitCode() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace drelkan
