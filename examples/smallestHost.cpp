// smallest-host DATA SETTINGS: the least that a host does to embed the server. It starts the server on the data folder
// DATA and the folder SETTINGS that holds config.toml, and lets one player in: the first run registers Alice, and every
// later one logs her in again. Each time she drops a dagger in the cellar. It prints what she is shown and what the
// server logs, and exits with the code that the server asked for (0 when it asked for none). docs/embedding.md quotes
// it.

// snippet: names
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <vector>

#include "host/exitCode.h"
#include "host/vantor.h"
#include "lib/clock.h"
#include "lib/files.h"
#include "serverCore.h"

// The server's names, among them Vantor, Pid, Clock and StandardFiles, are those of namespace drelkan.
using namespace drelkan;
// end snippet

namespace {

// snippet: silent
// Drops the names of a function's parameters, so that the functions that nobody overrides need none.
#define SMALLEST_TYPE(Type, name) Type
#define SMALLEST_TYPES(...) __VA_OPT__(VANTOR_EACH_12(SMALLEST_TYPE, __VA_ARGS__, ))

// Every function of the host does nothing and answers its zero, until a host of its own says otherwise.
class SilentHost : public Vantor {
public:
    bool Offers(std::string_view) override { return false; }

#define VANTOR_GETTER(Result, Name, ...)                \
    Result Name(SMALLEST_TYPES(__VA_ARGS__)) override { \
        return Result();                                \
    }
#define VANTOR_CALL(Result, Name, ...)                  \
    Result Name(SMALLEST_TYPES(__VA_ARGS__)) override { \
        return Result();                                \
    }
#include "host/functions/all.inc"
#undef VANTOR_GETTER
#undef VANTOR_CALL
};
// end snippet

// snippet: host
// One entry of a packet's object list: an item that the client says its player has dropped.
struct DroppedItem {
    std::string refId;
    std::int64_t mpNum = 0;
    double x = 0, y = 0, z = 0;
};

// What the server cannot start without, what it needs to keep an account, and what a player sees.
class SmallestHost : public SilentHost {
public:
    explicit SmallestHost(std::string dataPath) : dataPath(std::move(dataPath)) {}

    std::string GetServerVersion() override { return "0.8.1"; }
    std::string GetOperatingSystemType() override { return "Linux"; }
    std::string GetDataPath() override { return dataPath; }
    std::string GetModDir() override { return dataPath; }
    bool SetFriendlyFireMode(std::string_view) override { return true; }
    bool DoesFileExist(std::string_view path) override { return std::filesystem::exists(path); }
    bool DoesFilePathExist(std::string_view path) override { return std::filesystem::exists(path); }
    // Before the server makes a file, it asks whether one of that name but another case is there.
    std::string GetCaseInsensitiveFilename(std::string_view folder, std::string_view filename) override {
        const auto sameLetters = [](char one, char other) { return std::tolower(one) == std::tolower(other); };
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (std::ranges::equal(name, filename, sameLetters)) return name;
        }
        return "invalid";
    }
    // The passwords: a salt, and the digest of what the client sent followed by the salt.
    std::string GenerateRandomString(int length) override {
        constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::random_device secure;
        std::string text;
        while (std::ssize(text) < length) text += letters[secure() % letters.size()];
        return text;
    }
    std::string GetSHA256Hash(std::string_view text) override {
        std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
        SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
        std::string hex;
        for (const unsigned char byte : digest) hex += {"0123456789abcdef"[byte >> 4], "0123456789abcdef"[byte & 15]};
        return hex;
    }
    void LogMessage(LogLevel, std::string_view text) override { std::cout << "log: " << text << '\n'; }
    void LogAppend(LogLevel, std::string_view text) override { std::cout << "     " << text << '\n'; }
    void StopServer(int code) override { stopCode = code; }

    std::string GetName(Pid) override { return "Alice"; }
    std::string GetIP(Pid) override { return "10.0.0.1"; }
    void SendMessage(Pid, std::string_view text, bool, bool) override { std::cout << "Alice reads: " << text; }
    void PasswordDialog(Pid, int id, std::string_view label, std::string_view) override {
        std::cout << "Alice is asked for a password: " << label << '\n';
        passwordDialog = id;
    }
    // A new account: the client creates its character, and says so with "OnPlayerEndCharGen".
    void SetCharGenStage(Pid, int, int) override { isCreatingCharacter = true; }

    // The cell that the client last reported. The server asks for it when the player moves, and places an object only
    // in a cell that its player has loaded.
    std::string GetCell(Pid) override { return cell; }
    // Objects made at run time are numbered by the host, from the last number that the server stored.
    void SetCurrentMpNum(std::int64_t mpNum) override { lastMpNum = mpNum; }
    // The packet that an entry point is handling is read through getters, while that entry point runs.
    int GetObjectListSize() override { return static_cast<int>(packet.size()); }
    std::string GetObjectRefId(int index) override { return packet.at(index).refId; }
    std::int64_t GetObjectMpNum(int index) override { return packet.at(index).mpNum; }
    double GetObjectPosX(int index) override { return packet.at(index).x; }
    double GetObjectPosY(int index) override { return packet.at(index).y; }
    double GetObjectPosZ(int index) override { return packet.at(index).z; }
    std::int64_t GetObjectCount(int) override { return 1; }
    int GetObjectCharge(int) override { return -1; }
    double GetObjectEnchantmentCharge(int) override { return -1; }
    bool IsObjectDroppedByPlayer(int) override { return true; }

    std::optional<int> stopCode;
    int passwordDialog = -1;
    bool isCreatingCharacter = false;
    std::string cell = "Tavern";
    std::int64_t lastMpNum = 0;
    std::vector<DroppedItem> packet;

private:
    std::string dataPath;
};
// end snippet

// snippet: clock
class SystemClock : public Clock {
public:
    std::int64_t milliseconds() const override {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    }
};

class Dice : public Chance {
public:
    int between(int lowest, int highest) override { return std::uniform_int_distribution(lowest, highest)(engine); }

private:
    std::mt19937 engine{std::random_device()()};
};
// end snippet

// snippet: install
// The data folder as an installer leaves it: its folders, and the content files that clients must have.
void install(const std::filesystem::path& data) {
    for (const char* folder : {"player", "cell/backup", "world", "recordstore", "map", "custom/quests"}) {
        std::filesystem::create_directories(data / folder);
    }
    StandardFiles files;
    const std::string list = (data / "requiredDataFiles.json").string();
    if (!files.exists(list)) files.write(list, R"([{"Morrowind.esm": []}])", Durability::Synced);
}
// end snippet

int run(const std::string& data, const std::string& settings) {
    install(data);
    SmallestHost vantor(data);
    SystemClock clock;
    Dice dice;
    StandardFiles files;

    // snippet: life
    // The process is the host's, and so are its signals: past the limit on file size, a write fails as any other
    // instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    drelkan::Server server(vantor, {.clock = clock, .chance = dice, .files = files, .settingsFolder = settings});
    for (const char* name : {"OnServerInit", "OnRequestDataFileList", "OnServerPostInit"}) server.call(name);

    // For each packet and each timer, until StopServer has been called. The password is what the client sends:
    // never what the player typed, but a digest of it.
    const auto step = [&](const char* name, std::vector<drelkan::Value> args) {
        if (!vantor.stopCode) server.call(name, args);
    };
    try {
        step("OnPlayerConnect", {0});
        step("OnGUIAction", {0, vantor.passwordDialog, "d1f4e0a3"});
        if (vantor.isCreatingCharacter) step("OnPlayerEndCharGen", {0});
        // She goes down to the cellar and drops a dagger there, which the server keeps in the cell's file.
        vantor.cell = "Cellar";
        step("OnCellLoad", {0, "Cellar"});
        step("OnPlayerCellChange", {0});
        vantor.packet = {{.refId = "iron dagger", .mpNum = ++vantor.lastMpNum, .x = 120, .y = -40}};
        step("OnMpNumIncrement", {vantor.lastMpNum});
        step("OnObjectPlace", {0, "Cellar"});
        vantor.packet.clear();
        step("OnPlayerDisconnect", {0});
    } catch (const std::exception& error) {
        const drelkan::Value message[] = {error.what()};
        server.call("OnServerScriptCrash", message);
        return 70;
    }

    server.call("OnServerExit");
    return vantor.stopCode.value_or(0);
    // end snippet
}

}  // namespace

// snippet: main
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: smallest-host DATA SETTINGS\n";
        return 64;
    }
    // The constructor throws when the settings, the data folder or a custom script cannot be loaded.
    try {
        return run(argv[1], argv[2]);
    } catch (const drelkan::UnusableData& error) {
        // A damaged store: nothing was written, and it waits to be mended.
        std::cerr << "smallest-host: " << error.what() << '\n';
        return drelkan::exitCode::unusableData;
    } catch (const std::exception& error) {
        std::cerr << "smallest-host: " << error.what() << '\n';
        return 1;
    }
}
// end snippet
