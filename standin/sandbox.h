// A whole server on the stand-in host, in a temporary folder with its own copy of the shipped settings: the ground that
// tests and benchmarks stand on. Whatever runs an entry point throws `ScriptCrash` when an error escapes it, and a
// misspelt event or getter throws `BadStep`.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/moduleRegistry.h"
#include "standin/client.h"
#include "standin/host.h"
#include "standin/watchedFiles.h"

namespace drelkan {

class Dice;
class Server;

// A new, empty folder that goes with all it holds.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::string path;
};

class Sandbox {
    // First, so that it outlives everything that may still write to it.
    TemporaryFolder folder;

public:
    // Where the clock starts.
    static constexpr Timestamp startTime = 1'700'000'000;

    Sandbox();
    ~Sandbox();

    // Throws what the server's constructor throws.
    void startServer();
    // An orderly end, through `OnServerExit`. Clients lose their connections without an event.
    void stopServer();
    // The end of the process without any warning, as a power cut brings it.
    void killServer();
    void restartServer();
    Server& server();

    // Changes the private config.toml, for the next start or the next live reload. Dots in the key lead into tables,
    // as in "embeddedRestart.intervalHours", and nil removes the key.
    void setSetting(std::string_view key, const Value& value);
    std::string settingsText() const;
    void setSettingsText(std::string_view text);
    // Registers the module and puts it on the list of custom scripts for the next start.
    void addCustomScript(const std::string& name, ModuleFactory factory);

    void send(std::string event, Values args = {}, Table packet = {});
    void wait(double milliseconds);
    // As an operator who sets the machine's time, forward or back: see `StandInHost::shiftWallClock`.
    void shiftWallClock(double milliseconds);
    Timestamp now() const { return host.clock().now(); }
    // The dice show these next.
    void loadDice(const std::vector<int>& rolls);

    // A client with the next free pid, not yet connected.
    Client client(std::string name);
    Client connect(std::string name, const Table& answers = {});

    // Files are named relative to the data folder. These go past `files`, and writing creates the folders.
    std::string dataPath(std::string_view file = "") const;
    std::string settingsFolder() const { return folder.path + "/settings"; }
    bool hasFile(std::string_view file) const;
    // Throws when the file cannot be read.
    std::string readText(std::string_view file) const;
    Value readJson(std::string_view file) const;
    void writeText(std::string_view file, std::string_view text);
    void writeJson(std::string_view file, const Value& value);
    void removeFile(std::string_view file);

    // On at first. While it is off, clients receive nothing and host calls cost next to nothing.
    void setRecording(bool isOn);
    // The texts of entries and of appended lines, of every level or of exactly one.
    Strings logLines(std::optional<LogLevel> level = std::nullopt) const;
    // The arguments of each call of the function.
    std::vector<Values> calls(std::string_view function) const;
    // The names of the host calls in their order, the log's left out; of those listed, when any are.
    Strings callOrder(const Strings& among = {}) const;
    // Forgets the calls, the log, what the clients received and the counts of `files`.
    void forget();

    // Throws for a key that names no host function.
    static void checkGetters(const Table& answers);

    WatchedFiles files;
    Recorder recorder;
    StandInHost host;
    // The modules that the next start can load.
    ModuleCatalog modules;

private:
    std::string settingsPath() const { return settingsFolder() + "/config.toml"; }

    std::unique_ptr<Dice> dice;
    Table customScripts;
    int clientCount = 0;
    std::unique_ptr<Server> running;
};

}  // namespace drelkan
