#include "core/event.h"

namespace drelkan {

CallbackChain::CallbackChain(Registrations& registrations) : registrations(registrations) {}

CallbackChain::~CallbackChain() = default;

void CallbackChain::append(Callback callback) {
    // The place stays, empty, so that neither a running chain nor another undo step loses count.
    registrations.record([this, place = callbacks.size()] { callbacks[place].reset(); });
    callbacks.push_back(std::make_unique<Callback>(std::move(callback)));
}

void CallbackChain::run(EventStatus& status, const void* arguments) const {
    // NOLINTNEXTLINE(modernize-loop-convert): the chain may grow while it runs.
    for (std::size_t i = 0; i < callbacks.size(); ++i) {
        if (!callbacks[i]) continue;
        const Verdict verdict = (*callbacks[i])(status, arguments);
        status = updateEventStatus(status, verdict);
    }
}

}  // namespace drelkan
