/*
 * Holds contents that failed to be written and tries them again with the writer kept beside them.
 * There is at most one entry per target, so `find` and the retries see only the newest contents.
 */
#include "core/backlog.h"

#include <algorithm>

#include "core/log.h"
#include "lib/utils.h"

namespace drelkan {

void Backlog::keep(const std::string& target, std::string contents, Writer write, Holder holds) {
    // An older entry has to go, or a later retry could write its stale contents over these.
    drop(target);
    ++unsaved;
    entries.push_back({target, std::move(contents), std::move(write), std::move(holds)});
}

void Backlog::drop(std::string_view target) {
    entries.remove_if([&](const Entry& entry) { return entry.target == target; });
}

const std::string* Backlog::find(std::string_view target) const {
    const auto found = std::ranges::find(entries, target, &Entry::target);
    // The pointer leads into the entry, so it holds only until that entry is written, replaced or
    // dropped.
    return found == entries.end() ? nullptr : &found->contents;
}

std::optional<std::string> Backlog::targetIgnoringCase(std::string_view target) const {
    const auto found = std::ranges::find_if(entries, [&](const Entry& entry) { return ciEqual(entry.target, target); });
    return found == entries.end() ? std::nullopt : std::optional(found->target);
}

// With A, B and C waiting and A failing, the order becomes B, C, A, and the next call starts with
// B.
void Backlog::retry() {
    while (!entries.empty() && attempt(entries.front())) entries.pop_front();
    // One that can never be written must not hold up the others.
    if (!entries.empty()) entries.splice(entries.end(), entries, entries.begin());
}

bool Backlog::retryAtExit() {
    entries.remove_if([this](const Entry& entry) {
        if (attempt(entry)) return true;
        // Without a holder the function is empty, and calling it would throw.
        if (!entry.holds || !entry.holds(entry.contents)) return false;
        log.warn("The latest changes to {} are stored but could not be synced", entry.target);
        return true;
    });
    if (entries.empty()) return true;
    std::string targets;
    for (const Entry& entry : entries) targets += (targets.empty() ? "" : ", ") + entry.target;
    log.error("The latest changes to these could not be saved and are lost: {}", targets);
    return false;
}

bool Backlog::attempt(const Entry& entry) const {
    if (!entry.write(entry.contents)) return false;
    log.info("The changes to {} have now been saved", entry.target);
    return true;
}

}  // namespace drelkan
