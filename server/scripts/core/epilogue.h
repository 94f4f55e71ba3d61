// The work that waits for the outermost entry point to return: the writes that one packet asked for many times, and
// the end of objects that a caller further up may still be using.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace drelkan {

class Epilogue {
public:
    // Runs an entry point. The epilogue follows the outermost one, also when that throws.
    void run(const std::function<void()>& entryPoint);

    // Asks for `write` to run once, in the order of the first requests. `target` names what it writes (a data file's
    // name, compared ignoring case); a later request for the same target replaces the earlier one. Outside any entry
    // point the write happens at once.
    void writeLater(const std::string& target, std::function<void()> write);
    // Performs the waiting write of the target now, if there is one. Whoever is about to read it calls this.
    void writeNow(std::string_view target);
    // Drops the waiting write. Whoever replaces or deletes the target calls this.
    void cancelWrite(std::string_view target);
    // Performs every waiting write now.
    void writeAll();

    // Keeps the object alive until the waiting writes are done.
    void retire(std::shared_ptr<void> object);

private:
    struct Write {
        std::string target;
        std::function<void()> perform;
    };

    void finish();

    int depth = 0;
    std::vector<Write> writes;
    std::vector<std::shared_ptr<void>> retired;
};

}  // namespace drelkan
