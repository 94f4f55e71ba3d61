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

class Backlog {
public:
    // Answers whether the contents are stored now. It may outlive the record that they came from.
    using Writer = std::function<bool(const std::string& contents)>;

    explicit Backlog(const Log& log) : log(log) {}

    // `target` names what the contents replace, such as a data file.
    void keep(const std::string& target, std::string contents, Writer write);
    void drop(std::string_view target);
    const std::string* find(std::string_view target) const;
    std::optional<std::string> targetIgnoringCase(std::string_view target) const;

    // Writes until one write fails, so that a disk which is still full costs one attempt.
    void retry();
    // The last chance: tries every one, and logs each that is lost.
    void retryAtExit();

private:
    struct Entry {
        std::string target;
        std::string contents;
        Writer write;
    };

    bool attempt(const Entry& entry) const;

    const Log& log;
    std::list<Entry> entries;
};

}  // namespace drelkan
