#include "core/epilogue.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "lib/utils.h"

namespace drelkan {

namespace {

// Lets every step run, whatever the ones before it threw.
class FirstFailure {
public:
    void attempt(const auto& step) {
        try {
            step();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }

    void rethrow() const {
        if (failure) std::rethrow_exception(failure);
    }

private:
    std::exception_ptr failure;
};

auto findTarget(auto& writes, std::string_view target) {
    return std::ranges::find_if(writes, [&](const auto& write) { return ciEqual(write.target, target); });
}

// The write leaves the list before it runs, so it may ask for others.
void perform(auto& writes, auto write) {
    const std::function<void()> action = std::move(write->perform);
    writes.erase(write);
    action();
}

}  // namespace

void Epilogue::run(const std::function<void()>& entryPoint) {
    FirstFailure failure;
    ++depth;
    failure.attempt(entryPoint);
    if (depth == 1) failure.attempt([this] { finish(); });
    --depth;
    failure.rethrow();
}

void Epilogue::writeLater(const std::string& target, std::function<void()> write) {
    if (depth == 0) return write();
    if (const auto waiting = findTarget(writes, target); waiting != writes.end() && waiting->target == target) {
        waiting->perform = std::move(write);
        return;
    }
    cancelWrite(target);
    writes.push_back({target, std::move(write)});
}

void Epilogue::writeNow(std::string_view target) {
    if (const auto waiting = findTarget(writes, target); waiting != writes.end()) perform(writes, waiting);
}

void Epilogue::cancelWrite(std::string_view target) {
    const auto waiting = findTarget(writes, target);
    if (waiting == writes.end()) return;
    if (waiting->target == target) {
        writes.erase(waiting);
    } else {
        // Another spelling is the same file on some systems and a different one on others. Writing it first is right
        // on both.
        perform(writes, waiting);
    }
}

void Epilogue::writeAll() {
    FirstFailure failure;
    while (!writes.empty()) failure.attempt([this] { perform(writes, writes.begin()); });
    failure.rethrow();
}

void Epilogue::retire(std::shared_ptr<void> object) {
    retired.push_back(std::move(object));
}

void Epilogue::finish() {
    FirstFailure failure;
    // A destructor may ask for a write or retire something in its turn.
    while (!writes.empty() || !retired.empty()) {
        failure.attempt([this] { writeAll(); });
        std::exchange(retired, {}).clear();
    }
    failure.rethrow();
}

}  // namespace drelkan
