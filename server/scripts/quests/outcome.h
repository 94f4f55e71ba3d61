#pragma once

#include <string>
#include <utility>

namespace drelkan::quests {

struct Requirement;

// How an operation or a test of requirements ended. `{}` is success.
struct Outcome {
    static Outcome failure(std::string reason, const Requirement* unmet = nullptr) {
        return {false, std::move(reason), unmet};
    }

    explicit operator bool() const { return ok; }
    // What to tell the one who asked for the operation.
    std::string reasonOr(const std::string& success) const { return ok ? success : reason; }

    bool ok = true;
    std::string reason;
    // The requirement to describe to the player, when one is to blame. It points into the definition.
    const Requirement* unmet = nullptr;
};

}  // namespace drelkan::quests
