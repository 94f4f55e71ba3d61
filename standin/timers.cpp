/*
 * Keeps a virtual clock and fires timers as it is moved on. The queue, sorted by due moment, holds
 * the armed timers, and each timer keeps its place in it, so arming, stopping and firing must
 * change both together.
 */
#include "standin/timers.h"

#include "lib/utils.h"

namespace drelkan {
namespace {

std::int64_t later(std::int64_t moment, std::int64_t duration) {
    // Stops at the largest value instead of overflowing: at moment 1000, at most the maximum less
    // 1000 is added.
    return moment + std::min(duration, std::numeric_limits<std::int64_t>::max() - std::max<std::int64_t>(moment, 0));
}

}  // namespace

TimerId Timers::create(HostEvent callback, std::int64_t delay) {
    // Only `reset` removes timers, so the size is always a free id.
    const auto id = static_cast<TimerId>(timers.size());
    timers[id] = {std::move(callback), delay};
    return id;
}

void Timers::start(TimerId id, std::optional<std::int64_t> newDelay) {
    const auto found = timers.find(id);
    if (found == timers.end()) return;
    // Drops the earlier queue entry, so that a timer is queued at most once.
    stop(id);
    Timer& timer = found->second;
    timer.delay = newDelay.value_or(timer.delay);
    // A timer that re-arms itself without a delay must not hold the clock for ever.
    const std::int64_t shortest = isAdvancing ? 1 : 0;
    timer.armed = queue.emplace(later(moment, std::max(timer.delay, shortest)), id);
}

void Timers::stop(TimerId id) {
    const auto found = timers.find(id);
    if (found == timers.end() || !found->second.armed) return;
    queue.erase(*found->second.armed);
    found->second.armed.reset();
}

void Timers::reset() {
    timers.clear();
    queue.clear();
    serverStart = moment;
    isAdvancing = false;
}

void Timers::advance(std::int64_t duration, const std::function<void(const HostEvent&)>& fire) {
    const std::int64_t end = later(moment, duration);
    isAdvancing = true;
    while (!queue.empty() && queue.begin()->first <= end) {
        const auto [due, id] = *queue.begin();
        moment = due;
        // Disarmed before it fires, so that its callback can start it again.
        stop(id);
        fire(timers.at(id).callback);
    }
    isAdvancing = false;
    moment = end;
}

}  // namespace drelkan
