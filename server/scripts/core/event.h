// A typed event: validators decide, the raising code acts if they allowed it, handlers follow.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/registrations.h"

namespace drelkan {

struct EventStatus {
    // False: the raising code skips its default action.
    bool validDefaultHandler = true;
    // False: a callback has claimed the event, and later ones should leave it alone.
    bool validCustomHandlers = true;

    bool operator==(const EventStatus&) const = default;
};

// What a callback answers: the fields that it wants to change. `{}` changes nothing.
struct Verdict {
    std::optional<bool> validDefaultHandler;
    std::optional<bool> validCustomHandlers;
};

constexpr Verdict makeEventStatus(std::optional<bool> validDefaultHandler, std::optional<bool> validCustomHandlers) {
    return {validDefaultHandler, validCustomHandlers};
}

constexpr EventStatus updateEventStatus(EventStatus status, Verdict verdict) {
    return {verdict.validDefaultHandler.value_or(status.validDefaultHandler),
            verdict.validCustomHandlers.value_or(status.validCustomHandlers)};
}

// A callback takes the status so far (by reference, if it wants to change it in place) and the event's arguments, and
// answers a `Verdict` or nothing. Every callback runs, in order of registration, whatever the status says. A callback
// may raise events and register callbacks; one added to a running chain runs at that chain's end.
template <typename... Args>
class Event {
public:
    using Callback = std::function<Verdict(EventStatus&, Args...)>;

    Event(Registrations& registrations, std::string_view name) : registrations(registrations), eventName(name) {}

    std::string_view name() const { return eventName; }

    template <typename F>
    void registerValidator(F callback) {
        append(validators, adapt(std::move(callback)));
    }

    template <typename F>
    void registerHandler(F callback) {
        append(handlers, adapt(std::move(callback)));
    }

    EventStatus triggerValidators(Args... args) const { return run(validators, {}, args...); }
    void triggerHandlers(EventStatus status, Args... args) const { run(handlers, status, args...); }

    // The whole road of an event: the validators, the default action if they allow it, the handlers.
    template <typename Action>
    EventStatus raise(Args... args, Action&& defaultAction) const {
        const EventStatus status = triggerValidators(args...);
        if (status.validDefaultHandler) defaultAction();
        triggerHandlers(status, args...);
        return status;
    }

private:
    // Each callback has its own allocation, so it stays in place while it makes the chain grow.
    using Chain = std::vector<std::unique_ptr<Callback>>;

    template <typename F>
    static std::unique_ptr<Callback> adapt(F callback) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, EventStatus&, Args...>>) {
            return adapt([callback = std::move(callback)](EventStatus& status, Args... args) mutable {
                callback(status, args...);
                return Verdict{};
            });
        } else {
            return std::make_unique<Callback>(std::move(callback));
        }
    }

    void append(Chain& chain, std::unique_ptr<Callback> callback) {
        // The place stays, empty, so that neither a running chain nor another undo step loses count.
        registrations.record([&chain, place = chain.size()] { chain[place].reset(); });
        chain.push_back(std::move(callback));
    }

    static EventStatus run(const Chain& chain, EventStatus status, Args... args) {
        // NOLINTNEXTLINE(modernize-loop-convert): the chain may grow while it runs.
        for (std::size_t i = 0; i < chain.size(); ++i) {
            if (!chain[i]) continue;
            const Verdict verdict = (*chain[i])(status, args...);
            status = updateEventStatus(status, verdict);
        }
        return status;
    }

    Registrations& registrations;
    std::string_view eventName;
    Chain validators;
    Chain handlers;
};

}  // namespace drelkan
