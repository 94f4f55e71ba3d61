// The virtual clock and the timers that run on it. Time passes only in `advance`. The wall clock may also be set
// apart from it, as an operator sets the machine's time: timers and the time since the server started run on.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

#include "lib/clock.h"
#include "standin/event.h"

namespace drelkan {

class Timers : public Clock {
public:
    explicit Timers(Timestamp start) : moment(start * 1000), serverStart(moment) {}

    std::int64_t milliseconds() const override { return moment + wallShift; }
    std::int64_t sinceServerStart() const { return moment - serverStart; }

    TimerId create(HostEvent callback, std::int64_t delay);
    // An id that was never given out is passed over.
    void start(TimerId id, std::optional<std::int64_t> newDelay = std::nullopt);
    void stop(TimerId id);
    // Drops every timer, as a new process has none. The clock stays.
    void reset();

    // Moves the wall clock alone; back, for a negative shift.
    void shiftWallClock(std::int64_t milliseconds) { wallShift += milliseconds; }

    // Fires the timers that fall due, each at its own moment; those of one moment in the order they were started.
    void advance(std::int64_t duration, const std::function<void(const HostEvent&)>& fire);

private:
    using Queue = std::multimap<std::int64_t, TimerId>;

    struct Timer {
        HostEvent callback;
        std::int64_t delay = 0;
        std::optional<Queue::iterator> armed;
    };

    std::int64_t moment;
    std::int64_t wallShift = 0;
    std::int64_t serverStart;
    bool isAdvancing = false;
    std::unordered_map<TimerId, Timer> timers;
    Queue queue;
};

}  // namespace drelkan
