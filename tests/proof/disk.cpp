// A disk that fails to take what is written, and accounts that cannot be listed or queried while a name comes back in
// another case.
#include <fmt/format.h>

#include <filesystem>

#include "chat/guiHelper.h"
#include "core/config.h"
#include "core/jsonInterface.h"
#include "database/database.h"
#include "logic/game.h"
#include "logic/players.h"
#include "logic/storage.h"
#include "player/base.h"
#include "records/rank.h"
#include "serverCore.h"
#include "simulation.h"
#include "standin/play.h"

namespace drelkan::simulation {
namespace {

constexpr std::int64_t second = 1000;

// A second connection that takes the table of accounts out of the server's sight, so that every query of it fails as
// on a database that cannot be read, and then gives it back as it was.
class HiddenAccounts {
public:
    explicit HiddenAccounts(Game& game) : other(game) {
        const std::string& setting = game.config.databasePath;
        other.Connect(std::filesystem::path(setting).is_absolute() ? setting : game.jsonInterface.fullPath(setting));
        // Or the rename would rewrite the references of the other tables as well.
        isHidden = other.Execute("PRAGMA legacy_alter_table = ON;") &&
                   other.Execute("ALTER TABLE player_login RENAME TO player_login_hidden;");
    }
    HiddenAccounts(const HiddenAccounts&) = delete;
    ~HiddenAccounts() {
        if (isHidden && !other.Execute("ALTER TABLE player_login_hidden RENAME TO player_login;")) std::terminate();
    }

private:
    Database other;
    bool isHidden = false;
};

// The same name with its ASCII letters in another case, or the name itself where it has none.
std::string otherCase(const std::string& name, bool isUpper) {
    const std::string other = isUpper ? toUpper(name) : toLower(name);
    return other != name ? other : isUpper ? toLower(name) : toUpper(name);
}

}  // namespace

// While the disk fails, the seat asks for changes that land in files which nothing writes at exit: a ban of an address
// that nobody uses and a group of a name of its own. A change that was answered as made, or as kept to be saved later,
// is in its file once the disk has healed and the server has stopped in good order.
void Simulation::failWrites() {
    if (!playerAt(*seat)) return arrive();
    // Mostly where the changes below go, and now and then elsewhere as well.
    static const Strings pieces = {"", "banlist", "custom/", "custom/groupHelper"};
    static const Strings others = {"player/", "world/", "cell/", "recordstore/"};
    const std::string piece = words.pick(pieces);
    const int way = words.below(3);
    for (const std::string& failing : {piece, words.oneIn(2) ? words.pick(others) : piece}) {
        if (way != 1) sandbox.files.failWrites(failing);
        if (way != 0) sandbox.files.failSyncs(failing);
    }
    invariants.isDiskFailing = true;
    ++tally.failedWrites;

    using S = Simulation;
    static constexpr void (S::*moves[])() = {&S::sendAnyPacket, &S::command, &S::chat, &S::travel, &S::playScene};
    for (int count = words.below(4); count > 0 && playerAt(*seat); --count) (this->*words.pick(moves))();

    // The file that should hold each change, and the text that shows it there.
    std::vector<std::pair<std::string, std::string>> claims;
    for (int count = 1 + words.below(3); count > 0 && playerAt(*seat) && !sandbox.host.exitCode(); --count) {
        const bool isStaff = playerAt(*seat)->data.settings.staffRank >= Rank::Moderator;
        const int mark = ++changesAsked;
        heard.emplace();
        // A second group would have to leave the first, which would end it.
        const bool hasGroup =
            std::ranges::any_of(claims, [](const auto& claim) { return contains(claim.first, "group"); });
        if (hasGroup && !isStaff) break;
        if (isStaff && (hasGroup || words.oneIn(2))) {
            const std::string address = fmt::format("10.66.{}.{}", mark / 250 % 250, mark % 250 + 1);
            sayAsIs("/ban ip " + address);
            const std::string reply = *std::exchange(heard, std::nullopt);
            if (contains(reply, address + " is now banned") || contains(reply, address + " теперь заблокирован")) {
                claims.emplace_back("banlist.json", address);
            }
        } else {
            const std::string name = fmt::format("Vault{}", mark);
            sayAsIs("/group leave");
            heard.emplace();
            sayAsIs("/group create " + name);
            const std::string reply = *std::exchange(heard, std::nullopt);
            if (contains(reply, "Group created: " + name) || contains(reply, "Группа создана: " + name)) {
                claims.emplace_back("custom/groupHelper.json", name);
            }
        }
    }

    const bool hasStopped = sandbox.host.exitCode().has_value();
    sandbox.files.stopFailing();
    invariants.isDiskFailing = false;
    // What was lost when the server stopped over the disk was named lost then.
    if (hasStopped) return restart();
    if (words.oneIn(2)) wait(words.below(20) * second);
    if (claims.empty()) return;

    if (!sandbox.host.exitCode()) sandbox.host.stop();
    const bool isStoppedWell = sandbox.host.exitCode().value_or(0) == 0;
    server.reset();
    sandbox.host.reset();
    for (const auto& [file, text] : claims) {
        if (isStoppedWell && !(sandbox.hasFile(file) && contains(sandbox.readText(file), text))) {
            throw std::runtime_error(fmt::format(
                "a change answered as made or kept while writes of \"{}\" failed is not in {} after a clean stop: {}",
                piece, file, text));
        }
    }
    // A stop of its own, which leaves the ones on schedule as they were.
    const std::int64_t restartDue = nextRestart;
    start();
    nextRestart = restartDue;
}

// An account's name in another case, from a client that connects while the accounts cannot be listed or queried: the
// server cannot tell whether the name is taken, so it may neither register it anew nor offer to.
void Simulation::logInOtherCase() {
    Strings names;
    for (const std::string& name : cast) {
        if (otherCase(name, true) == name || game().players.findLoggedIn(std::string_view(name))) continue;
        if (game().storage.makePlayer(offlinePid, name)->HasAccount()) names.push_back(name);
    }
    if (names.empty()) return arrive();
    if (seat->client.isConnected()) leave();
    if (playerAt(*seat) || sandbox.host.exitCode()) return;
    const std::string name = words.pick(names);
    const std::string typed = otherCase(name, words.oneIn(2));
    ++tally.hiddenAccounts;

    std::optional<HiddenAccounts> hidden;
    if (game().storage.database()) {
        hidden.emplace(game());
    } else {
        sandbox.files.failLists(words.oneIn(2) ? "player" : "");
    }
    invariants.isDiskFailing = true;
    *seat = {seat->client};
    const std::string address = words.fill("10.0.1.{self}");
    lastAddresses[static_cast<int>(seat->client.pid)] = address;
    send({.name = "OnPlayerConnect",
          .args = {valueOf(seat->client.pid)},
          .player = {{"GetName", typed}, {"GetIP", address}, {"GetLanguage", words.fill("{EN|RU}")}}});
    const bool isOfferedRegistration = seat->dialog && seat->dialog->id == GuiHelper::REGISTER;
    for (int most = 2; seat->dialog && most > 0; --most) answer(seat->dialog->id, std::string(usualPassword));
    if (const BasePlayer* player = playerAt(*seat); player && player->isNewlyRegistered) {
        send({"OnPlayerEndCharGen", {valueOf(seat->client.pid)}});
    }
    hidden.reset();
    sandbox.files.stopFailing();
    invariants.isDiskFailing = false;

    if (isOfferedRegistration) {
        throw std::runtime_error(
            fmt::format("\"{}\" was offered to register while the accounts were out of sight, beside {}", typed, name));
    }
    if (sandbox.host.exitCode()) return;
    const StoreRead<Strings> accounts = game().storage.accountNames();
    if (!accounts.hasContent()) throw std::runtime_error("the accounts cannot be listed once the disk has healed");
    std::map<std::string, std::string> byFolded;
    for (const std::string& account : *accounts) {
        const auto [held, isFirst] = byFolded.try_emplace(toLower(account), account);
        if (!isFirst)
            throw std::runtime_error(
                fmt::format("two accounts, {} and {}, differ only in case", held->second, account));
    }
}

}  // namespace drelkan::simulation
