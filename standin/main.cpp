// drelkan-host: the server on the stand-in host, driven by a script.

#include <CLI/CLI.hpp>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <fstream>
#include <iostream>

#include "examples/guestbook.h"
#include "host/exitCode.h"
#include "lib/files.h"
#include "serverCore.h"
#include "standin/installation.h"
#include "standin/reports.h"
#include "standin/script.h"

namespace drelkan {
namespace {

// The last second of the year 9999.
constexpr Timestamp latestStart = 253'402'300'799;

struct Options {
    std::string data = "data";
    std::string settings = "server/scripts";
    // Read when the options are made, so it is the time of launch unless `--now` replaces it.
    Timestamp now = std::time(nullptr);
    bool trace = false;
    std::string script;
};

// The order of the locals matters: the server refers to the host's `Vantor` and clock, the dice
// and the files, and the host to the report. Each is declared before its user and so destroyed
// after it.
int run(const Options& options) {
    std::ifstream file(options.script);
    // Without a script name the stream fails to open too, and that is no error, because standard
    // input is read instead. The check comes before the installation, so an unreadable script
    // leaves no folders behind.
    if (!options.script.empty() && !file) throw std::runtime_error("cannot read " + options.script);
    installDataFolder(options.data, options.settings);

    Trace trace(std::cout);
    Transcript transcript(std::cout, isatty(STDOUT_FILENO) == 1);
    // The cast gives both arms of the conditional a common type. Both reports exist, but the host
    // and the script runner get just the chosen one.
    Report& report = options.trace ? static_cast<Report&>(trace) : transcript;
    StandInHost host(options.data, options.now);
    host.setObserver(&report);

    Dice dice(std::random_device{}());
    StandardFiles files;
    Server server(host.vantor(), {.clock = host.clock(),
                                  .chance = dice,
                                  .files = files,
                                  .settingsFolder = options.settings,
                                  .modules = {{Guestbook::moduleName, &makeModule<Guestbook>}}});
    const auto call = [&](std::string_view name, std::span<const Value> args) { return server.call(name, args); };
    return runScript(host, call, options.script.empty() ? std::cin : file, report, std::cerr);
}

int runCommandLine(int argc, char** argv) {
    Options options;
    CLI::App app("Runs the Drelkan server on a stand-in host, through a script of one JSON object a line.");
    // Has to come before the options are added, as each takes over the defaults at that moment.
    // With it a repeated option is no error: `--data a --data b` uses `b`.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--data", options.data, "The data directory")->type_name("DIR")->capture_default_str();
    app.add_option("--settings", options.settings, "The folder that holds config.toml")
        ->type_name("DIR")
        ->capture_default_str();
    app.add_option("--now", options.now, "Where the clock starts; the real time by default")
        ->type_name("SECONDS")
        ->check(CLI::Range(Timestamp{0}, latestStart).description(""));
    app.add_flag("--trace", options.trace, "Print every host call as a JSON line, in place of the transcript");
    app.add_option("SCRIPT", options.script, "The steps to take; standard input by default")->check(CLI::ExistingPath);
    // The macro returns from this function after `--help` or a bad option, so no server is made
    // then.
    CLI11_PARSE(app, argc, argv);
    return run(options);
}

}  // namespace
}  // namespace drelkan

int main(int argc, char** argv) {
    // Past the limit on file size, a write fails as any other, which the server survives, instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Handlers are tried in order, so the one for `UnusableData` stands first to keep its own exit
    // code. Other exceptions end in the general failure code.
    try {
        return drelkan::runCommandLine(argc, argv);
    } catch (const drelkan::UnusableData& error) {
        std::cerr << "The server cannot start: " << error.what() << '\n';
        return drelkan::exitCode::unusableData;
    } catch (const std::exception& error) {
        std::cerr << "The server cannot start: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
