/*
 * Plays the host that the server's code runs in. Events enter through `send`, `State::step` runs
 * them together with the disconnections they cause, and the server's own calls come back through
 * `State::receive` while an entry point is still running. Each call is answered from the
 * behaviours defined here and from the answers given for the packet, the player or the host.
 * `start` must come before other events, and after a stop or a crash the server has to be started
 * again.
 */
#include "standin/host.h"

#include <fmt/format.h>

#include <deque>

#include "host/vantor.h"
#include "lib/files.h"
#include "lib/patterns.h"
#include "lib/utils.h"
#include "standin/answers.h"
#include "standin/audience.h"
#include "standin/hostServices.h"
#include "standin/timers.h"

namespace drelkan {
namespace {

// Everything that ends with the host's process.
struct Process {
    // Empty while no server runs; `step`, `wait` and `isConnected` test it.
    StandInHost::EntryPointCaller server;
    Audience audience;
    // The sender and the cell of the packet being handled.
    Audience::ListAddress received;
    // The id of the last answerable dialog of each player. Answering does not remove it; only a
    // newer dialog, a disconnection or a reset does.
    std::unordered_map<Pid, std::int64_t> openDialogs;
    // Present from clearing a player's outgoing inventory list until sending it.
    std::unordered_map<Pid, int> outgoingItems;
    // Players kicked while an entry point runs, in order, until `step` disconnects them.
    std::deque<Pid> kicked;
    // Players whose OnPlayerDisconnect is being handled, so that a kick from inside that event
    // does not raise it a second time.
    std::set<Pid> leaving;
    std::int64_t mpNum = 0;
    std::string friendlyFireMode = "group";
    std::optional<int> exitCode;
};

}  // namespace

// `Process` is a base so that `reset` can replace all of it in one assignment, while the
// behaviours, withheld functions, files and observer in this struct survive.
struct StandInHost::State : CallReceiver, Process {
    using Behaviour = std::function<Value(Arguments)>;

    State(std::string dataPath, Timestamp now) : dataPath(std::move(dataPath)), timers(now) {
        defineProcess();
        defineTimers();
        defineConnections();
        defineLists();
        defineGame();
        defineCharacter();
    }

    bool offers(std::string_view function) override {
        const HostFunction* known = findHostFunction(function);
        return known && !withheld.contains(known->id);
    }

    // The order matters. The observer sees the call before anything changes, then the setter's own
    // arguments become answers, and then the behaviour may add to them. The given answer is looked
    // up last, so it reflects both.
    Value receive(const HostFunction& function, Arguments arguments) override {
        if (withheld.contains(function.id)) {
            throw std::logic_error(fmt::format("The host does not offer {}", function.name));
        }
        if (!function.isGetter) {
            if (observer) {
                observer->onCall({function.name, valuesOf(arguments), audience.recipients(function, arguments)});
            }
            answers.applySetter(function, arguments);
        }
        // A function without a behaviour has an empty slot here, and its own answer is nil.
        const Behaviour& behaviour = behaviours[function.id];
        Value own = behaviour ? behaviour(arguments) : Value();
        // An answer that was given overrules the host's own, but for the size of a list that is being built.
        if (!own.isNil() && function.name == "GetInventoryChangesSize") return own;
        const Value& given = answers.find(function, arguments);
        // For example, a connected player's GetIP has no answer of its own and yields the address
        // given on connecting. After the disconnection that answer is forgotten and the host's own
        // one shows.
        return given.isNil() ? own : given;
    }

    template <typename F>
    void define(std::string_view name, const F& behaviour) {
        // Defining a name again replaces its earlier behaviour.
        behaviours[hostFunctionNamed(name).id] = [behaviour](Arguments arguments) -> Value {
            // A behaviour that returns nothing answers nil, which leaves the call to the given
            // answers.
            if constexpr (std::is_void_v<decltype(behaviour(arguments))>) {
                behaviour(arguments);
                return {};
            } else {
                return behaviour(arguments);
            }
        };
    }

    void defineConstant(std::string_view name, const Value& answer) {
        define(name, [answer](Arguments) { return answer; });
    }

    void defineProcess() {
        defineConstant("GetServerVersion", "0.8.1");
        defineConstant("GetOperatingSystemType", "Linux");
        defineConstant("GetDataPath", dataPath);
        defineConstant("GetModDir", dataPath);
        // The first exit code stands, and later calls do not change it. The call only records the
        // code; the server keeps running until `stop`.
        define("StopServer", [this](Arguments a) { exitCode = exitCode.value_or(a[0].integer()); });
        for (const char* name : {"DoesFileExist", "DoesFilePathExist"}) {
            define(name, [](Arguments a) { return StandardFiles().exists(std::string(a[0].text())); });
        }
        // `files` is read at the time of the call, so a library set after construction is used.
        define("GetCaseInsensitiveFilename",
               [this](Arguments a) { return findFileIgnoringCase(*files, a[0].text(), a[1].text()); });
        define("SaveMapTileImageFile", [](Arguments a) { writeMapTile(std::string(a[1].text())); });
        define("GetSHA256Hash", [](Arguments a) { return sha256(a[0].text()); });
        define("GenerateRandomString",
               [](Arguments a) { return randomText(std::max<std::int64_t>(a[0].integer(), 0)); });
    }

    void defineTimers() {
        const auto idIn = [](Arguments a) { return static_cast<TimerId>(a[0].integer()); };
        const auto create = [this](Arguments a) {
            // Arguments from the fourth on go to the callback, and the third is not passed. With
            // three or fewer the callback gets none.
            HostEvent callback{std::string(a[0].text()), a.size() > 3 ? valuesOf(a.subspan(3)) : Values()};
            return static_cast<int>(timers.create(std::move(callback), a[1].integer()));
        };
        define("CreateTimer", create);
        define("CreateTimerEx", create);
        // `idIn` is a local of this function, so it has to be copied into the behaviours, which
        // outlive it.
        define("StartTimer", [=, this](Arguments a) { timers.start(idIn(a)); });
        define("RestartTimer", [=, this](Arguments a) { timers.start(idIn(a), a[1].integer()); });
        define("StopTimer", [=, this](Arguments a) { timers.stop(idIn(a)); });
        define("GetMillisecondsSinceServerStart", [this](Arguments) { return timers.sinceServerStart(); });
    }

    void defineConnections() {
        define("GetLastPlayerId", [this](Arguments) { return valueOf(audience.highestPid()); });
        define("GetIP", [this](Arguments a) {
            return audience.isConnected(a[0].pid()) ? Value() : Value("UNASSIGNED_SYSTEM_ADDRESS");
        });
        define("Kick", [this](Arguments a) {
            // In this mode the whole OnPlayerDisconnect event runs nested in the Kick call.
            // Otherwise the player stays connected until the entry point returns.
            if (kickTiming == KickTiming::InsideKick) return disconnect(a[0].pid());
            kicked.push_back(a[0].pid());
        });
        for (const char* name : {"MessageBox", "CustomMessageBox", "InputDialog", "PasswordDialog", "ListBox"}) {
            define(name, [this](Arguments a) {
                if (a[1].integer() != -1 && audience.isConnected(a[0].pid())) openDialogs[a[0].pid()] = a[1].integer();
            });
        }
    }

    void defineLists() {
        defineAddress("Object", audience.objectList);
        defineAddress("Actor", audience.actorList);
        // The count makes GetInventoryChangesSize follow the list being built: a clear and two
        // additions answer 2. Sending erases the entry, so the size given with the packet or
        // player answers again.
        define("ClearInventoryChanges", [this](Arguments a) { outgoingItems[a[0].pid()] = 0; });
        define("AddItemChange", [this](Arguments a) { ++outgoingItems[a[0].pid()]; });
        define("SendInventoryChanges", [this](Arguments a) { outgoingItems.erase(a[0].pid()); });
        define("GetInventoryChangesSize", [this](Arguments a) {
            const auto found = outgoingItems.find(a[0].pid());
            return found == outgoingItems.end() ? Value() : Value(found->second);
        });
    }

    // The behaviours keep a reference to `list`, so the audience must stay in place for the life
    // of the state. `reset` assigns over it and does not replace the object.
    void defineAddress(std::string_view kind, Audience::ListAddress& list) {
        define(fmt::format("Clear{}List", kind), [&list](Arguments) { list.cell.clear(); });
        define(fmt::format("Set{}ListPid", kind), [&list](Arguments a) { list.pid = a[0].pid(); });
        define(fmt::format("Set{}ListCell", kind), [&list](Arguments a) { list.cell = a[0].text(); });
        // Takes the address of the event being handled, which `dispatch` put in `received`.
        define(fmt::format("CopyReceived{}ListToStore", kind), [&list, this](Arguments) { list = received; });
    }

    void defineGame() {
        defineNames("Attribute", hostAttributeNames);
        defineNames("Skill", hostSkillNames);
        defineConstant("GetEquipmentSize", 19);
        define("SetCurrentMpNum", [this](Arguments a) { mpNum = a[0].integer(); });
        define("GetFriendlyFireMode", [this](Arguments) { return friendlyFireMode; });
        define("SetFriendlyFireMode", [this](Arguments a) {
            const std::string_view mode = a[0].text();
            const bool isKnown = mode == "disabled" || mode == "enabled" || mode == "group";
            // An unknown mode leaves the current one as it was and answers false.
            if (isKnown) friendlyFireMode = mode;
            return isKnown;
        });
        define("IsFriendlyFireAllowed", [this](Arguments a) {
            if (friendlyFireMode != "group") return friendlyFireMode == "enabled";
            // In group mode two players can hurt each other unless they are allied. The question
            // goes through the host interface, so it sees what the ally setters changed.
            return !vantor->ArePlayersAllied(a[0].pid(), a[1].pid());
        });
    }

    // The setters that change a getter to something other than their own arguments.
    void defineCharacter() {
        define("SetCell",
               [this](Arguments a) { change(a, "IsInExterior", patterns::exteriorCell(a[1].text()).has_value()); });
        // Coordinates 3 and -2 make the cell "3, -2", in the form that SetCell's exterior test is
        // about.
        define("SetExterior", [this](Arguments a) {
            change(a, "GetCell", fmt::format("{}, {}", a[1].integer(), a[2].integer()));
            change(a, "IsInExterior", true);
        });
        define("SetDefaultClass", [this](Arguments a) { change(a, "IsClassDefault", 1); });
        define("SetClassName", [this](Arguments a) { change(a, "IsClassDefault", 0); });
        // Without an index the answer replaces those for every other player; the setter below then
        // changes the one player it names.
        define("ClearAlliedPlayersForPlayer", [this](Arguments a) { change(a, "ArePlayersAllied", false); });
        define("AddAlliedPlayerForPlayer",
               [this](Arguments a) { change(a, "ArePlayersAllied", true, a[1].integer()); });
        define("ClearXpRewardKeys", [this](Arguments a) { change(a, "GetXpRewardKeyCount", 0); });
        define("AddXpRewardKey", [this](Arguments a) {
            // The present count is the index of the new key, counted from 0. With two keys stored,
            // the third goes to index 2 and the count becomes 3.
            const int count = vantor->GetXpRewardKeyCount(a[0].pid());
            change(a, "GetXpRewardKey", a[1].text(), count);
            change(a, "GetXpRewardKeyCount", count + 1.0);
        });
    }

    void defineNames(std::string_view kind, std::span<const std::string_view> names) {
        defineConstant(fmt::format("Get{}Count", kind), names.size());
        // The span is copied but the names are not, so they must outlive the host.
        define(fmt::format("Get{}Name", kind), [names](Arguments a) { return nameWithId(names, a[0].integer()); });
        define(fmt::format("Get{}Id", kind), [names](Arguments a) { return idOfName(names, a[0].text()); });
    }

    // The setter's first argument must be the pid, as it says whose answer changes.
    void change(Arguments setter, std::string_view getter, Value answer, std::optional<std::int64_t> index = {}) {
        answers.change(setter[0].pid(), hostFunctionNamed(getter), index, std::move(answer));
    }

    // Runs an event that comes from outside, and then the disconnections that it asked for.
    void step(const HostEvent& event) {
        if (!server) throw BadStep("the server is not running");
        bool exists = false;
        try {
            exists = dispatch(event);
            // A disconnection runs an entry point that may kick further players. They join the end
            // of the queue, so the loop runs until it is empty.
            while (!kicked.empty()) {
                const Pid pid = kicked.front();
                kicked.pop_front();
                disconnect(pid);
            }
        } catch (const std::exception& error) {
            // `crash` always leaves by an exception, so nothing after these handlers runs for a
            // failed event.
            crash(error.what());
        } catch (...) {
            crash("an error of an unknown kind");
        }
        // A list that was not sent by the end of the step is dropped, and no longer hides the
        // given size from the next event.
        outgoingItems.clear();
        // Concerns only the event that was passed in; a missing entry point for a resulting
        // disconnection is ignored.
        if (!exists) throw BadStep(fmt::format("the server has no entry point \"{}\"", event.name));
    }

    // Runs one event, and may be entered again from within it by an immediate kick. The state is
    // changed before the entry point, so the server finds a connecting player already connected.
    // Forgetting comes after it, so the server can still ask about a leaving one.
    bool dispatch(const HostEvent& event) {
        const std::optional<Pid> pid = event.pid();
        if (pid) begin(event, *pid);
        if (observer) observer->onEvent(event);

        const Answers::PacketScope packet(answers, event);
        // A nested event gets its own sender and cell, and the outer event gets its own back
        // afterwards.
        Audience::ListAddress outer = std::exchange(received, {pid, event.cell()});
        const bool exists = server(event.name, event.args);
        received = std::move(outer);

        if (pid && event.name == "OnPlayerDisconnect") forget(*pid);
        return exists;
    }

    void begin(const HostEvent& event, Pid pid) {
        const bool connects = event.name == "OnPlayerConnect";
        // A connection sets the answers even when none are given, since this is what makes the
        // player known. For other events an empty table changes nothing.
        if (connects || !event.player.empty()) answers.setForPlayer(pid, event.player);
        if (connects) audience.connect(pid);
        if (event.name == "OnPlayerDisconnect") leaving.insert(pid);
        if (event.name == "OnCellLoad") audience.loadCell(pid, event.cell());
        if (event.name == "OnCellUnload") audience.unloadCell(pid, event.cell());
        // The first argument of this event is the new number, not a player, though it is read in
        // the same way.
        if (event.name == "OnMpNumIncrement") mpNum = static_cast<int>(pid);
    }

    void disconnect(Pid pid) {
        // A player kicked twice in one entry point is disconnected once, as the second attempt
        // finds nobody connected.
        if (audience.isConnected(pid) && !leaving.contains(pid)) dispatch({"OnPlayerDisconnect", {valueOf(pid)}});
    }

    void forget(Pid pid) {
        audience.disconnect(pid);
        answers.forgetPlayer(pid);
        openDialogs.erase(pid);
        leaving.erase(pid);
    }

    // Gives the server one last event with the message, then takes it down. An exception from that
    // event is added to the message and does not replace it, so the first cause stays in front.
    [[noreturn]] void crash(std::string message) {
        try {
            dispatch({"OnServerScriptCrash", {message}});
        } catch (const std::exception& error) {
            message += fmt::format(" (and then, in OnServerScriptCrash: {})", error.what());
        }
        // Later steps throw BadStep until `start` is called again.
        server = nullptr;
        throw ScriptCrash(message);
    }

    const std::string dataPath;
    StandardFiles systemFiles;
    // Borrowed, never owned: a library passed to `setFiles` must live as long as the host uses it.
    FileLibrary* files = &systemFiles;
    Timers timers;
    Answers answers;
    // One slot for each host function, found by its id.
    std::vector<Behaviour> behaviours{hostFunctions().size()};
    std::set<std::size_t> withheld;
    HostObserver* observer = nullptr;
    KickTiming kickTiming = KickTiming::AfterEntryPoint;
    // Must stay below the members that `offers` and `receive` use, because members are initialised
    // in the order of declaration and this one is handed the state itself.
    const std::unique_ptr<Vantor> vantor = makeVantor(*this);
};

StandInHost::StandInHost(std::string dataPath, Timestamp now)
    : state(std::make_unique<State>(std::move(dataPath), now)) {}

StandInHost::~StandInHost() = default;

Vantor& StandInHost::vantor() {
    return *state->vantor;
}

const Clock& StandInHost::clock() const {
    return state->timers;
}

void StandInHost::setObserver(HostObserver* observer) {
    state->observer = observer;
}

void StandInHost::setFiles(FileLibrary& files) {
    state->files = &files;
}

void StandInHost::setKickTiming(KickTiming timing) {
    state->kickTiming = timing;
}

void StandInHost::withhold(std::string_view function) {
    state->withheld.insert(hostFunctionNamed(function).id);
}

void StandInHost::setAnswer(std::string_view function, Value answer) {
    state->answers.setForHost(hostFunctionNamed(function), std::move(answer));
}

void StandInHost::setPlayerAnswers(Pid pid, const Table& answers) {
    state->answers.setForPlayer(pid, answers);
}

void StandInHost::start(EntryPointCaller server) {
    state->server = std::move(server);
    // The server must be set first, since `step` refuses events without one. If one of the three
    // fails, the rest are not sent.
    for (const char* name : {"OnServerInit", "OnRequestDataFileList", "OnServerPostInit"}) send({name});
}

void StandInHost::send(const HostEvent& event) {
    // Without a pid `dispatch` skips `begin`, and the answers would be lost without notice.
    if (!event.player.empty() && !event.pid()) throw BadStep("answers for a player need a pid as the first argument");
    state->step(event);
}

void StandInHost::answer(Pid pid, const Value& reply) {
    const auto dialog = state->openDialogs.find(pid);
    if (dialog == state->openDialogs.end()) throw BadStep(fmt::format("pid {} has no dialog to answer", pid));
    send({"OnGUIAction", {valueOf(pid), dialog->second, reply.toString()}});
}

void StandInHost::wait(std::int64_t milliseconds) {
    if (milliseconds < 0) throw BadStep("the clock cannot go back");
    // While no server runs, only the clock moves.
    state->timers.advance(milliseconds, [this](const HostEvent& callback) {
        // Timer events take the same path as others, so kicks from a callback are carried out
        // before it returns.
        if (state->server) send(callback);
    });
}

void StandInHost::shiftWallClock(std::int64_t milliseconds) {
    state->timers.shiftWallClock(milliseconds);
}

std::int64_t StandInHost::nextMpNum() {
    // Kept in a local because the server may set the number during the event. From 7, the event
    // carries 8 and 8 is returned, whatever was set meanwhile.
    const std::int64_t mpNum = ++state->mpNum;
    send({"OnMpNumIncrement", {mpNum}});
    return mpNum;
}

void StandInHost::stop() {
    send({"OnServerExit", {false}});
    // Only after the event, which needs a running server. The audience is left as it was, but
    // `isConnected` answers false from here on.
    state->server = nullptr;
}

void StandInHost::reset() {
    // Ends the server, connections, open dialogs, exit code and friendly fire mode together.
    // Answers given for the host as a whole, and the functions withheld, carry over to the next
    // start.
    static_cast<Process&>(*state) = {};
    state->timers.reset();
    state->answers.forgetPlayers();
}

bool StandInHost::isConnected(Pid pid) const {
    return state->server && state->audience.isConnected(pid);
}

std::optional<int> StandInHost::exitCode() const {
    return state->exitCode;
}

}  // namespace drelkan
