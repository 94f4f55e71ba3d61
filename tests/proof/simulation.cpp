/*
 * Plays a crowd of random clients against a server in a sandbox and fails at the first rule that
 * breaks. run() founds the world and then repeats move(), which picks a seat, a mood and a cell
 * and hands over to one weighted deed. Deeds mostly speak through send(), while callServer() runs
 * the server's entry points and checks the invariants after each one. As the host's observer, the
 * simulation also hears events and calls, and from them keeps the dialogs that later deeds answer.
 * The deeds share seat and cell, which lookUp() reads to fill a phrase, so both must be set before
 * words are filled.
 */
#include "simulation.h"

#include <fmt/format.h>

#include <cstdlib>

#include "cell/base.h"
#include "core/entryPoints.h"
#include "host/vantor.h"
#include "lib/json.h"
#include "lib/patterns.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/players.h"
#include "logic/recordStores.h"
#include "party/groupHelper.h"
#include "player/base.h"
#include "records/rank.h"
#include "recordstore/base.h"
#include "serverCore.h"

namespace drelkan::simulation {

// Indexed by seat in found() and by pid for the word "usual", so it needs at least seatCount
// names. The eleventh, Kim, belongs to no seat.
const Strings cast = {"Alice", "Bob", "Carol", "Dave the Bold", "Ёжик", "007", "O'Neil", "Hal.9", "Ivy", "Jo", "Kim"};

namespace {

constexpr int seatCount = 10;
// The first seats are given the ranks of staff when the server is founded.
constexpr int staffSeats = 4;
// The length of the history that a failure report prints.
constexpr std::size_t eventsShown = 8;
// The side of an exterior cell in world units, which turns a cell's grid numbers into positions.
constexpr int cellWidth = 8192;

// Writes an event as one line of compact JSON, cut at 1500 bytes so that a huge packet cannot
// swamp a report. A line that was cut is no longer valid JSON.
std::string describe(const HostEvent& event) {
    Table args;
    for (const Value& argument : event.args) args.append(argument);
    JsonWriter line(JsonLayout::Compact);
    line.table({{"event", event.name}, {"args", args}, {"player", event.player}, {"packet", event.packet}});
    return line.finish().substr(0, 1500);
}

// Joins an object's id and both halves of its index with tabs: "ghost" with {0, 1} becomes ghost,
// 0 and 1 as three fields.
std::string thing(std::string_view refId, UniqueIndex uniqueIndex) {
    return fmt::format("{}\t{}\t{}", refId, uniqueIndex.refNum, uniqueIndex.mpNum);
}

}  // namespace

// The one seed feeds both the words and the dice. The dice keep only what fits in an unsigned, so
// two large seeds can share their dice and still differ in their words.
Simulation::Simulation(std::uint64_t seed)
    : words(seed, [this](std::string_view kind) { return lookUp(kind); }), dice(static_cast<unsigned>(seed)) {
    // All seats are made here because seat, lead, partner and fellow later point into this
    // container, and growing it could leave them dangling.
    for (int count = 0; count < seatCount; ++count) seats.push_back({sandbox.client("")});
    sandbox.files.waitsForDisk = false;
    sandbox.host.setObserver(this);
    // The script may kick only once the founding is over, and then on one in 500 of its chances.
    // Each victim is excused both to the invariants and to the simulation's own books, as that
    // departure is no deed of the crowd.
    sandbox.addCustomScript("bouncer", makeBouncer([this] { return isFounded && words.oneIn(500); },
                                                   [this](Pid victim) {
                                                       invariants.excuseKick(victim);
                                                       excuseDeparture(victim);
                                                   },
                                                   words));
    // Even seeds run on SQLite and odd ones on the default storage, so a range of seeds covers
    // both: 4 uses the database, 7 does not.
    if (seed % 2 == 0) sandbox.setSetting("databaseType", "sqlite3");
    sandbox.setSetting("questIndexMaxEntries", mostQuestIndexEntries);
    sandbox.setSetting("trainingLimit.most trainers per player", mostTrainersPerPlayer);
    sandbox.setSetting("packetBounds.most map tiles per packet", mostMapTilesPerPacket);
    sandbox.setSetting("packetBounds.most records per packet", mostRecordsPerPacket);
    sandbox.setSetting("packetBounds.most records per account", mostRecordsPerAccount);
    sandbox.setSetting("packetBounds.most quest item claims per account", mostQuestItemClaims);
    sandbox.setSetting("packetBounds.most kill kinds in the world", mostKillKinds);
    sandbox.setSetting("packetBounds.most objects per packet", mostObjectsPerPacket);
    sandbox.setSetting("packetBounds.most objects in a cell", mostObjectsInCell);
    sandbox.setSetting("packetBounds.most container stacks per packet", mostContainerStacksPerPacket);
    sandbox.setSetting("packetBounds.most stacks in a container", mostContainerStacks);
    sandbox.setSetting("containerRequestSeconds", containerRequestSeconds);
    sandbox.setSetting("groupSystem.invite lifetime seconds", inviteLifetimeSeconds);
    sandbox.setSetting("groupSystem.xp signal lifetime seconds", xpLifetimeSeconds);
    sandbox.setSetting("groupSystem.summon xp event lifetime seconds", xpLifetimeSeconds);
    sandbox.setSetting("confiscationSeconds", confiscationSeconds);
    // These bounds share one value. Each name is appended to the section, giving keys such as
    // "packetBounds.most books".
    for (const char* bound : {"most topics", "most journal entries", "most books", "most spells in a spellbook",
                              "most client globals", "most explored cells", "most factions"}) {
        sandbox.setSetting(fmt::format("packetBounds.{}", bound), mostProgressEntries);
    }
    for (const auto& [bound, most] : std::initializer_list<std::pair<const char*, int>>{
             {"most reward keys", mostRewardKeys},
             {"most active spells", mostActiveSpells},
             {"most effects per spell", mostEffectsPerSpell},
             {"most client script locals", mostClientScriptLocals},
             {"most script locals per object", mostScriptLocalsPerObject},
             {"most cells per generated record", mostCellsPerGeneratedRecord},
             {"most bytes of a record id", mostRecordIdBytes},
             {"most bytes of a name", mostNameBytes},
             {"most bytes of a file path", mostFilePathBytes},
             {"most bytes of a line", mostLineBytes},
             {"most bytes of a long text", mostLongTextBytes},
             {"most bytes of a cell file", mostCellFileBytes},
             {"most bytes of an account file", mostAccountFileBytes},
             {"most bytes of the world file", mostWorldFileBytes},
             {"most bytes of a record store", mostRecordStoreBytes},
         }) {
        sandbox.setSetting(fmt::format("packetBounds.{}", bound), most);
    }
}

// The sandbox is a member and outlives this body. Unless the observer is cleared, anything the
// host reports while it is torn down would reach a simulation that is already partly gone.
Simulation::~Simulation() {
    sandbox.host.setObserver(nullptr);
}

// Runs until at least this many events are counted. One move may send several or none, so the
// total can end above the number asked for.
void Simulation::run(std::int64_t events) {
    try {
        found();
        while (tally.events < events) move();
        // Raised before the last restart, so that whatever it runs can tell it from the restarts
        // along the way.
        isEnding = true;
        restart();
    } catch (const std::exception& error) {
        // The original message is kept and the latest events follow, oldest first, since the event
        // that failed seldom explains itself alone.
        std::string report = fmt::format("After {} events: {}\nThe last were:", tally.events, error.what());
        for (const HostEvent& event : lastEvents) report += "\n" + describe(event);
        throw std::runtime_error(report);
    }
}

// What the server registers less what callServer() has seen. Names that were called but never
// registered do not show up here. It needs a server, so it is for use after a run.
std::set<std::string> Simulation::uncalledEntryPoints() const {
    std::set<std::string> uncalled;
    for (const std::string& name : server->core().entryPoints.names()) {
        if (!calledEntryPoints.contains(name)) uncalled.insert(name);
    }
    return uncalled;
}

// Seats enter in order because the commands below name pids 1, 2 and 3, which must belong to the
// second, third and fourth seats. With the first seat, which gives the ranks, they make up
// staffSeats.
void Simulation::found() {
    start();
    for (std::size_t index = 0; index < seats.size(); ++index) {
        seat = &seats[index];
        enterAs(cast[index]);
    }
    seat = &seats.front();
    for (const char* line : {"/addadmin 1", "/addmoderator 2", "/addmoderator 3"}) say(line);
    writeQuest();
    // Set last, so the bouncer cannot kick anyone before the ranks are given.
    isFounded = true;
}

void Simulation::move() {
    struct Move {
        void (Simulation::*make)();
        int weight;
    };
    using S = Simulation;
    // The weights add up to 1037. The four entries for sendAnyPacket make 400 of them, about 39
    // percent of all deeds, while writeQuest comes up about once in a thousand.
    static constexpr Move moves[] = {
        {&S::sendAnyPacket, 100},  {&S::sendAnyPacket, 100},
        {&S::sendAnyPacket, 100},  {&S::sendAnyPacket, 100},
        {&S::command, 100},        {&S::chat, 60},
        {&S::garbleCommand, 25},   {&S::editInStudio, 20},
        {&S::letTimePass, 20},     {&S::travel, 15},
        {&S::forgeAnswer, 10},     {&S::playQuest, 10},
        {&S::followDialogs, 10},   {&S::sendHostEvent, 14},
        {&S::playScene, 25},       {&S::leave, 2},
        {&S::setClock, 2},         {&S::writeQuest, 1},
        {&S::uploadQuestIndex, 1}, {&S::scrambleForLoot, 10},
        {&S::intrude, 16},         {&S::flood, 10},
        {&S::failReads, 4},        {&S::grabDropped, 15},
        {&S::speakForAnother, 45}, {&S::answerLate, 30},
        {&S::moveDropped, 16},     {&S::sendNoNumbers, 20},
        {&S::editTogether, 30},    {&S::breakOffConfiscation, 10},
        {&S::failWrites, 6},       {&S::logInOtherCase, 4},
        {&S::inviteLate, 6},       {&S::pressGuards, 10},
        {&S::fillPastBounds, 90},
    };

    // Cleared first, so that a restart, a kill, a reload or an arrival does not inherit the
    // hostile words of the move before.
    words.isHostile = false;
    // Checked before anything else, because a host that was asked to stop takes no more events and
    // every deed would be lost.
    if (sandbox.host.exitCode() || tally.events >= nextRestart) return restart();
    if (isKillDue()) return kill();
    if (words.oneIn(600)) return reloadSettings();

    // Drawn anew for each move, so that the server meets a kicked player's departure both in the
    // middle of its own code and after it.
    sandbox.host.setKickTiming(words.oneIn(2) ? KickTiming::InsideKick : KickTiming::AfterEntryPoint);
    seat = &seats[words.below(seats.size())];
    // What is left of the other case are the events of clients that have gone, or have yet to log in.
    if (!playerAt(*seat) && !words.oneIn(4)) return arrive();

    words.isHostile = words.oneIn(5);
    // Mostly the seat's own cell, but one move in twelve acts on another, as a client that lies
    // about its place would. It follows the choice of seat and mood, since both shape the result.
    cell = words.oneIn(12) ? words.fill("{cell}") : seat->cell;
    (this->*words.pickWeighted(moves).make)();
    dropDesertedCells();
}

void Simulation::send(const HostEvent& event) {
    // A host takes no more events once it has been asked to stop.
    if (sandbox.host.exitCode()) return;
    // Looked up before sending, as the event itself may log the player out.
    if (event.pid() && game().players.findLoggedIn(*event.pid())) ++tally.fromLoggedIn;
    ++tally.events;
    // Points at the caller's event and is meaningful only while the host handles it.
    crowdEvent = &event;
    sandbox.host.send(event);
    crowdEvent = nullptr;
    // After each event, no player may remain in the game whose connection the host has closed.
    for (const Pid pid : game().players.pids()) {
        if (!sandbox.host.isConnected(pid)) throw std::runtime_error(fmt::format("pid {} has left but stays on", pid));
    }
}

bool Simulation::callServer(std::string_view name, std::span<const Value> args) {
    // Noted before the call, so an entry point counts as called even if it throws.
    calledEntryPoints.emplace(name);
    if (isWaiting) ++tally.timers;
    const bool exists = server->call(name, args);
    // Unloaded cells are dropped from the books before the invariants look at the game.
    forgetUnloadedCells();
    invariants.afterEvent(game());
    return exists;
}

void Simulation::onEvent(const HostEvent& event) {
    // The event is stored before it is booked and checked, so a failure in either still shows it
    // in the report.
    if (lastEvents.size() == eventsShown) lastEvents.pop_front();
    lastEvents.push_back(event);
    // Every event of the run, for a failure whose cause lies further back than the last few.
    static const bool isTraced = std::getenv("DRELKAN_TRACE") != nullptr;
    if (isTraced) fmt::print(stderr, "{} {}\n", tally.events, describe(event));
    bookEvent(event);
    invariants.beforeEvent(game(), event, sandbox.files);
}

void Simulation::onCall(const HostCall& call) {
    invariants.onCall(call);
    bookTold(call);
    if (call.name == "Kick") ++tally.kicks;
    // Chat is collected only while a deed has set heard, and only what reaches the current seat.
    if (heard && call.isChat() && call.to && std::ranges::find(*call.to, seat->client.pid) != call.to->end()) {
        *heard += call.message();
    }
    if (!call.isDialog()) return;
    ShownDialog dialog = ShownDialog::shownBy(call);
    // Pids double as seat numbers here, and at() throws for one outside the crowd. A newer dialog
    // replaces the older; one with a negative id or no recipient is not kept.
    if (dialog.id >= 0 && !call.to->empty()) seats.at(static_cast<int>(call.to->front())).dialog = std::move(dialog);
}

// Gives the text for one slot of a phrase. The kinds are tried from top to bottom, and one that
// matches none throws at the end, so a misspelt slot fails the run instead of passing as text.
std::string Simulation::lookUp(std::string_view kind) {
    if (kind == "pid") return std::to_string(words.below(seatCount));
    if (kind == "self") return valueOf(seat->client.pid).toString();
    // Another member of staff whom the seat's rank reaches for no deed, or for none but a kick; one above the seat's
    // rank, whom no deed reaches; one of the seat's rank or below it whom a kick does not reach; and the address of one
    // whom no kick reaches, which no ban may close.
    if (kind == "peer" || kind == "superior" || kind == "level" || kind == "peerIp") {
        const BasePlayer* self = playerAt(*seat);
        const Rank own = self ? self->data.settings.staffRank : Rank::Player;
        // For "peer", the last clause matters to an owner: an admin ranks lower but is still
        // wanted, while a moderator is not. For a moderator, every member of staff qualifies.
        const auto isWanted = [&](Rank rank) {
            if (kind == "superior") return rank > own;
            if (kind == "level") return rank <= own && isOutOfReach(rank, own);
            if (kind == "peerIp") return isOutOfReach(rank, own);
            return rank >= Rank::Moderator && (rank >= own || rank == Rank::Admin);
        };
        std::vector<Pid> peers;
        for (const BasePlayer* player : game().players.allLoggedIn()) {
            if (player != self && isWanted(player->data.settings.staffRank)) peers.push_back(player->pid);
        }
        // With nobody suitable online, any seat will do, so the slot is always filled but may name
        // someone the rank does reach.
        const Pid peer = peers.empty() ? Pid{words.below(seatCount)} : words.pick(peers);
        return kind == "peerIp" ? sandbox.host.vantor().GetIP(peer) : valueOf(peer).toString();
    }
    if (kind == "fellowIp") {
        const auto last = lastAddresses.find(static_cast<int>(fellow->client.pid));
        return last != lastAddresses.end() ? last->second : "10.0.1.0";
    }
    // Matches by prefix, so a new kind that begins with "lead" or "partner" must be handled above
    // this line.
    if (kind.starts_with("lead") || kind.starts_with("partner")) {
        const Pid pid = (kind.starts_with("lead") ? lead : partner)->client.pid;
        return kind.ends_with("Name") ? sandbox.host.vantor().GetName(pid) : valueOf(pid).toString();
    }
    if (kind == "name") return words.pick(cast);
    if (kind == "usual") return cast[static_cast<int>(seat->client.pid)];
    if (kind == "ip") return sandbox.host.vantor().GetIP(words.pick(seats).client.pid);
    // Where a seat last came from, online or not: for staff, an address that shelters them. Staff are mostly online,
    // so those who are not are sought out, since only their last address shelters them then.
    if (kind == "lastIp") {
        std::vector<int> away;
        for (int index = 0; index < staffSeats; ++index) {
            if (!playerAt(seats[index]) && lastAddresses.contains(index)) away.push_back(index);
        }
        // With no staff away, two draws in three come from the four staff seats and the third from
        // all ten, so staff come up about 80 percent of the time.
        const int index =
            !away.empty() && words.oneIn(2) ? words.pick(away) : words.below(words.oneIn(3) ? seatCount : staffSeats);
        const auto last = lastAddresses.find(index);
        return last != lastAddresses.end() ? last->second : "10.0.1.0";
    }
    if (kind == "here") return cell;
    if (kind == "fresh") {
        if (sandbox.host.exitCode()) return "1";
        // Counted here because the number is asked of the host directly and does not pass through
        // send().
        ++tally.events;
        return std::to_string(sandbox.host.nextMpNum());
    }
    if (kind == "x" || kind == "y") {
        const auto grid = patterns::exteriorCell(cell);
        const double corner = !grid ? 0 : kind == "x" ? grid->x : grid->y;
        // For the cell 3, -2 this gives x from 24576 to 24775 and y from -16384 to -16185, just
        // inside its corner. A cell without a grid position counts as 0, 0.
        return formatNumber(corner * cellWidth + words.below(200));
    }
    // The first thing that the seat carries, which a list of its inventory shows first.
    if (kind == "owned") {
        const BasePlayer* self = playerAt(*seat);
        return self && !self->data.inventory.empty() ? self->data.inventory.front().refId : "arrow";
    }
    if (kind == "generated") {
        Strings ids;
        // Each store offers one id, so a store with a single record is drawn as often as one with
        // hundreds.
        for (const BaseRecordStore* store : game().recordStores.all()) {
            if (!store->data.generatedRecords.empty()) ids.push_back(words.pick(store->data.generatedRecords).first);
        }
        return ids.empty() ? "bread" : words.pick(ids);
    }

    const BaseCell* loaded = game().loadedCells.find(cell);
    if (kind == "present") {
        // A cell that is not loaded or is empty still yields a well-formed object, one that the
        // server has to turn down.
        if (!loaded || loaded->data.objectData.empty()) return thing("ghost", {0, 1});
        const auto& [uniqueIndex, object] = words.pick(loaded->data.objectData);
        return thing(object.refId.value_or("guard"), uniqueIndex);
    }
    if (kind == "spawned") {
        const bool hasAny = loaded && !loaded->data.packets.spawn.empty();
        return thing("scamp", hasAny ? words.pick(loaded->data.packets.spawn) : UniqueIndex{10, 0});
    }
    throw std::logic_error(fmt::format("there is no word of the kind \"{}\"", kind));
}

// A line of chat with no slot to fill: it may hold a name or an address that a client chose.
void Simulation::sayAsIs(const std::string& line) {
    // Sent without words.fill(), which would take braces in a name for slots.
    send({"OnPlayerSendMessage", {valueOf(seat->client.pid), line}});
}

// An invitation that waits past its deadline, and is then asked again or answered: by now it has lapsed.
void Simulation::inviteLate() {
    Seat* const inviter = seat;
    Seat* const invited = &seats[words.below(seats.size())];
    const BasePlayer* player = playerAt(*invited);
    // Both must be logged in, and nobody invites themselves.
    if (invited == inviter || !playerAt(*inviter) || !player) return;
    const std::string invitation = "/group invite " + player->accountName;
    seat = invited;
    // Both leave their groups first, as an old membership could stop the invitation from being
    // made at all.
    say("/group leave");
    seat = inviter;
    for (const std::string_view line : {"/group leave", "/group create {text}"}) say(line);
    sayAsIs(invitation);
    // In milliseconds, at least one second past the deadline: a lifetime of 10 seconds would mean
    // a wait of 11000 to 13999.
    wait((inviteLifetimeSeconds + 1) * 1000 + words.below(3000));
    if (words.oneIn(2)) return sayAsIs(invitation);
    seat = invited;
    words.oneIn(2) ? say("/group accept") : answer(GroupHelper::invitationGuiId, "0");
}

// Three guards that the crowd meets too seldom by chance: a hidden line after a line feed, in a cell's name that a
// reply repeats; the owner's kick of an admin; and a ban of the last address of a member of staff who has just left.
void Simulation::pressGuards() {
    const int guard = words.below(3);
    if (guard == 1) {
        // The owner is sought by rank, not by seat number. If none is online, the seat drawn by
        // move() gives the command instead.
        for (Seat& owner : seats) {
            const BasePlayer* player = playerAt(owner);
            if (player && player->data.settings.staffRank == Rank::Owner) seat = &owner;
        }
        return say("/kick {peer}");
    }
    if (guard == 0) {
        turnToStaff();
        return say("/setauthority {self} \"{Nowhere|Hall}\n{@@DKN_RESTART@@0|  @@DKN_PROFILE@@STATE|\a@@DKN_XP@@1}\"");
    }
    std::vector<int> online;
    // Only staff who are online, have a known address and are not the current seat can play the
    // one who leaves.
    for (int index = 0; index < staffSeats; ++index) {
        if (&seats[index] != seat && playerAt(seats[index]) && lastAddresses.contains(index)) online.push_back(index);
    }
    if (online.empty()) return;
    const int away = words.pick(online);
    Seat* const banner = seat;
    // leave() acts on the current seat, so the seat is lent to the one who goes and then handed
    // back.
    seat = &seats[away];
    leave();
    seat = banner;
    turnToStaff();
    // The address outlives the departure in lastAddresses. The test keeps the one who left from
    // giving the command against their own address.
    if (seat != &seats[away]) sayAsIs("/ban ip " + lastAddresses.at(away));
}

Game& Simulation::game() {
    return server->game();
}

// Null while nobody is logged in from the seat, even if its client is connected, so callers test
// the result first.
BasePlayer* Simulation::playerAt(const Seat& taken) {
    return game().players.findLoggedIn(taken.client.pid);
}

}  // namespace drelkan::simulation
