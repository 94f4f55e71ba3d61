// What should have been stored but could not be, as on a full disk. It is kept in memory, where the next load finds it,
// and is tried again until it is written, replaced or dropped. So a failed save loses nothing while the server runs,
// even after the player has left or the cell has been unloaded.
#pragma once

#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>

namespace drelkan {

class Log;

// What a player hears of a change that the game keeps although it could not be saved yet.
inline constexpr std::string_view notSavedYet = "This change is kept, but it could not be saved yet.\n";
// And of one that lives in memory only, since nothing will write it.
inline constexpr std::string_view neverSaved = "This change holds only until the server stops: it cannot be saved.\n";

class Backlog {
public:
    // Answers whether the contents are stored now. It may outlive the record that they came from.
    using Writer = std::function<bool(const std::string& contents)>;
    // Answers whether what is stored holds the contents already, as when only the sync of a write failed after an
    // earlier write that was not synced.
    using Holder = std::function<bool(const std::string& contents)>;

    explicit Backlog(const Log& log) : log(log) {}

    // `target` names what the contents replace, such as a data file.
    void keep(const std::string& target, std::string contents, Writer write, Holder holds = {});
    void drop(std::string_view target);
    const std::string* find(std::string_view target) const;
    // For a change that the game keeps in memory only, as when its file could not be read: nothing writes it later, but
    // whoever asked for it hears that it is not saved.
    void noteUnsaved() { ++lost; }
    // How many changes have been kept unsaved so far, those that joined included, so that a caller can tell whether its
    // own were.
    std::size_t unsavedSoFar() const { return unsaved; }
    // How many of those `noteUnsaved` counted, which nothing will write.
    std::size_t lostSoFar() const { return lost; }
    std::optional<std::string> targetIgnoringCase(std::string_view target) const;

    // Writes until one write fails, so that a disk which is still full costs one attempt.
    void retry();
    // The last chance: tries every one, and names in one line all that are lost. What is stored already but not synced
    // is not lost. False when something is lost.
    bool retryAtExit();

private:
    struct Entry {
        std::string target;
        std::string contents;
        Writer write;
        Holder holds;
    };

    bool attempt(const Entry& entry) const;

    const Log& log;
    std::list<Entry> entries;
    std::size_t unsaved = 0;
    std::size_t lost = 0;
};

}  // namespace drelkan
