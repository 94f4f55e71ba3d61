// A typed event: validators decide, the raising code acts if they allowed it, handlers follow.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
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

// The validators or the handlers of one event. It knows no types, so that it is compiled once for all events.
class CallbackChain {
public:
    using Callback = std::function<Verdict(EventStatus&, const void* arguments)>;

    explicit CallbackChain(Registrations& registrations);
    ~CallbackChain();

    void append(Callback callback);
    // Runs every callback on `status`: each one's verdict, and each change that it makes in place, is there for the
    // next callback and for the caller.
    void run(EventStatus& status, const void* arguments) const;

private:
    Registrations& registrations;
    // Each callback has its own allocation, so it stays in place while it makes the chain grow.
    std::vector<std::unique_ptr<Callback>> callbacks;
};

template <typename F, typename... Args>
inline constexpr bool takesStatus = std::is_invocable_v<F&, EventStatus&, Args&...>;

// A callback takes the status so far and the event's arguments, and answers a `Verdict` or nothing. An event has one
// status record: the validators start it at (true, true) and the handlers go on with it. A verdict changes the fields
// that it sets, and a change made in place through `EventStatus&` changes the record itself; either way the later
// callbacks see it, and so does the raising code, whatever verdicts came before. A callback may also take the status
// as `const EventStatus&` or by copy; a copy changes nothing that others see. Every callback runs, in order of
// registration, whatever the status says. A callback may raise events and register callbacks; one added to a running
// chain runs at that chain's end.
template <typename... Args>
class Event {
public:
    Event(Registrations& registrations, std::string_view name)
        : eventName(name), validators(registrations), handlers(registrations) {}

    std::string_view name() const { return eventName; }

    template <typename F>
    void registerValidator(F callback) {
        validators.append(adapt(std::move(callback)));
    }

    template <typename F>
    void registerHandler(F callback) {
        handlers.append(adapt(std::move(callback)));
    }

    EventStatus triggerValidators(Args... args) const {
        EventStatus status;
        run(validators, status, args...);
        return status;
    }
    // What the handlers answer or change in place stays on `status` for the raising code.
    void triggerHandlers(EventStatus& status, Args... args) const { run(handlers, status, args...); }
    // For an event raised with its handlers alone, from a status of its own.
    void triggerHandlers(EventStatus&& status, Args... args) const { run(handlers, status, args...); }

    // The whole road of an event: the validators, the default action if they allow it, the handlers. Answers the status
    // as the handlers left it.
    template <typename Action>
    EventStatus raise(Args... args, Action&& defaultAction) const {
        EventStatus status = triggerValidators(args...);
        if (status.validDefaultHandler) defaultAction();
        triggerHandlers(status, args...);
        return status;
    }

private:
    using Arguments = std::tuple<Args...>;

    template <typename F>
    static CallbackChain::Callback adapt(F callback) {
        static_assert(takesStatus<F, Args...>, "a callback takes the status and then the event's arguments");
        return [callback = std::move(callback)](EventStatus& status, const void* arguments) mutable {
            const auto invoke = [&](Args... args) -> Verdict {
                if constexpr (std::is_void_v<std::invoke_result_t<F&, EventStatus&, Args&...>>) {
                    callback(status, args...);
                    return {};
                } else {
                    return callback(status, args...);
                }
            };
            return std::apply(invoke, *static_cast<const Arguments*>(arguments));
        };
    }

    static void run(const CallbackChain& chain, EventStatus& status, Args... args) {
        const Arguments arguments(args...);
        chain.run(status, &arguments);
    }

    std::string_view eventName;
    CallbackChain validators;
    CallbackChain handlers;
};

}  // namespace drelkan
