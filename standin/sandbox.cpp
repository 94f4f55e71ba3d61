/*
 * Assembles a server, its host and its files around one temporary folder and lets a caller drive
 * them step by step. Construction prepares the data folder and settings but starts nothing; the
 * server exists between a start and a stop or kill. Events and time go in through the host, which
 * calls back into the running server, while the recorder observes what comes out and the query
 * methods read from it. Settings are edited on disk, so a change goes through the file.
 */
#include "standin/sandbox.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>

#include "lib/json.h"
#include "lib/tableHelper.h"
#include "serverCore.h"
#include "standin/hostFunctions.h"
#include "standin/installation.h"

namespace drelkan {
namespace {

std::string createTemporaryFolder() {
    // mkdtemp replaces the X characters inside this string, so after the call it holds the real
    // path.
    std::string path = std::filesystem::temp_directory_path() / "drelkan-XXXXXX";
    if (!mkdtemp(path.data())) throw std::runtime_error("cannot create " + path);
    return path;
}

std::string readWhole(const std::string& path) {
    StoreRead<std::string> text = StandardFiles().read(path);
    if (!text.hasContent()) throw std::runtime_error("cannot read " + path);
    return std::move(*text);
}

void writeWhole(const std::string& path, std::string_view text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!StandardFiles().write(path, text, Durability::Cached)) throw std::runtime_error("cannot write " + path);
}

}  // namespace

TemporaryFolder::TemporaryFolder() : path(createTemporaryFolder()) {}

TemporaryFolder::~TemporaryFolder() {
    // The overload with an error code reports a failed removal without throwing a filesystem
    // error, which must not leave a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

Sandbox::Sandbox() : host(dataPath(), startTime), dice(std::make_unique<Dice>(1)) {
    installDataFolder(dataPath());
    host.setFiles(files);
    setSettingsText(readWhole(DRELKAN_SHIPPED_SETTINGS));
    setRecording(true);
}

Sandbox::~Sandbox() = default;

// A server still running is killed, not stopped, so it gets no exit event; use `restartServer` for
// an orderly change. If the constructor throws, `running` stays empty and `server` reports that
// nothing runs.
void Sandbox::startServer() {
    killServer();
    running = std::make_unique<Server>(host.vantor(), Environment{.clock = host.clock(),
                                                                  .chance = *dice,
                                                                  .files = files,
                                                                  .wideio = &files,
                                                                  .settingsFolder = settingsFolder(),
                                                                  .modules = modules});
    // The lambda looks up `running` at each call instead of holding the server itself, so the host
    // must not call it once `running` is reset.
    host.start([this](std::string_view name, std::span<const Value> args) { return running->call(name, args); });
}

void Sandbox::stopServer() {
    // The host stops first because its exit event still has to reach the server through `running`.
    host.stop();
    running.reset();
}

void Sandbox::killServer() {
    // The reverse of an orderly stop: the server is destroyed without `host.stop`, and then the
    // host's state is reset.
    running.reset();
    host.reset();
}

void Sandbox::restartServer() {
    stopServer();
    startServer();
}

Server& Sandbox::server() {
    if (!running) throw BadStep("the server is not running");
    return *running;
}

void Sandbox::setSetting(std::string_view key, const Value& value) {
    setSettingsText(withSetting(settingsText(), key, value));
}

std::string Sandbox::settingsText() const {
    return readWhole(settingsPath());
}

void Sandbox::setSettingsText(std::string_view text) {
    writeWhole(settingsPath(), text);
}

void Sandbox::addCustomScript(const std::string& name, ModuleFactory factory) {
    modules[name] = std::move(factory);
    customScripts.append(name);
    // Writes the whole accumulated list, so scripts from earlier calls stay on it, while a value
    // given to this setting by other means is replaced.
    setSetting("customScripts", customScripts);
}

void Sandbox::send(std::string event, Values args, Table packet) {
    // Checked before the event leaves, so a misspelt getter fails here instead of going unnoticed
    // when nothing asks for it.
    checkGetters(packet);
    host.send({std::move(event), std::move(args), std::move(packet)});
}

void Sandbox::wait(double milliseconds) {
    host.wait(saturate<std::int64_t>(milliseconds));
}

void Sandbox::shiftWallClock(double milliseconds) {
    host.shiftWallClock(saturate<std::int64_t>(milliseconds));
}

void Sandbox::loadDice(const std::vector<int>& rolls) {
    // Replaces rolls left over from an earlier load; it does not add to them.
    dice->loaded.assign(rolls.begin(), rolls.end());
}

Client Sandbox::client(std::string name) {
    // Pids count up from 0 and are not handed out again after a disconnect, so clients made here
    // don't share an inbox.
    return {*this, static_cast<Pid>(clientCount++), std::move(name)};
}

Client Sandbox::connect(std::string name, const Table& answers) {
    Client connecting = client(std::move(name));
    connecting.connect(answers);
    return connecting;
}

std::string Sandbox::dataPath(std::string_view file) const {
    // An empty name gives the data folder itself, without a trailing slash; "a/b.json" gives
    // "data/a/b.json" under the temporary folder.
    return fmt::format("{}/data{}{}", folder.path, file.empty() ? "" : "/", file);
}

bool Sandbox::hasFile(std::string_view file) const {
    return StandardFiles().exists(dataPath(file));
}

std::string Sandbox::readText(std::string_view file) const {
    return readWhole(dataPath(file));
}

Value Sandbox::readJson(std::string_view file) const {
    return parseJson(readText(file));
}

void Sandbox::writeText(std::string_view file, std::string_view text) {
    writeWhole(dataPath(file), text);
}

void Sandbox::writeJson(std::string_view file, const Value& value) {
    JsonWriter writer(JsonLayout::Compact);
    writer.value(value);
    writeText(file, writer.finish());
}

void Sandbox::removeFile(std::string_view file) {
    // Removes a folder with its contents, and a path that does not exist is no error.
    std::filesystem::remove_all(dataPath(file));
}

void Sandbox::setRecording(bool isOn) {
    host.setObserver(isOn ? &recorder : nullptr);
}

Strings Sandbox::logLines(std::optional<LogLevel> level) const {
    Strings lines;
    for (const LogLine& line : recorder.log) {
        if (!level || line.level == level) lines.push_back(line.text);
    }
    return lines;
}

std::vector<Values> Sandbox::calls(std::string_view function) const {
    // Called for its check alone: a misspelt name throws instead of returning an empty list that
    // looks like a function nobody called.
    hostFunctionNamed(function);
    std::vector<Values> found;
    for (const HostCall& call : recorder.calls) {
        if (call.name == function) found.push_back(call.args);
    }
    return found;
}

Strings Sandbox::callOrder(const Strings& among) const {
    Strings names;
    for (const HostCall& call : recorder.calls) {
        // With no names given, everything but log calls passes. With names given, the list alone
        // decides, so a log function can be asked for.
        if (among.empty() ? !call.isLog() : tableHelper::containsValue(among, call.name)) names.emplace_back(call.name);
    }
    return names;
}

void Sandbox::forget() {
    recorder.forget();
    files.forget();
}

void Sandbox::checkGetters(const Table& answers) {
    for (const auto& [name, answer] : answers) hostFunctionNamed(name.toString());
}

}  // namespace drelkan
