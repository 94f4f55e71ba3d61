#include "player/base.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "core/clientText.h"
#include "core/log.h"
#include "core/output.h"
#include "host/vantor.h"
#include "lib/addresses.h"
#include "lib/fileHelper.h"
#include "lib/json.h"
#include "lib/tableHelper.h"
#include "logic/game.h"
#include "logic/ports.h"
#include "logic/recordStores.h"
#include "recordstore/base.h"
#include "world/base.h"

namespace drelkan {

namespace {

constexpr int saltLength = 64;
constexpr std::size_t digestLength = 64;

// The host's SHA-256 digest, or nothing, with an ERROR, when it is not one. What it answered is not logged: a host that
// gets it wrong may answer the password itself.
std::optional<std::string> hostDigest(const Game& game, std::string_view text, std::string_view consequence) {
    std::string digest = game.vantor.GetSHA256Hash(text);
    const auto isHexDigit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (digest.size() == digestLength && std::ranges::all_of(digest, isHexDigit)) return digest;
    game.log.error("The host's GetSHA256Hash answered {} characters, not the {} hexadecimal digits of a digest: {}",
                   digest.size(), digestLength, consequence);
    return std::nullopt;
}

PlayerRecord blankRecord(Game& game) {
    PlayerRecord record;
    record.timestamps.creation = record.timestamps.lastLogin = game.clock.now();
    record.ipAddresses.emplace();
    for (int id = 0, count = game.vantor.GetAttributeCount(); id < count; ++id) {
        record.attributes.try_emplace(game.vantor.GetAttributeName(id));
    }
    for (int id = 0, count = game.vantor.GetSkillCount(); id < count; ++id) {
        record.skills.try_emplace(game.vantor.GetSkillName(id));
    }
    return record;
}

}  // namespace

BasePlayer::BasePlayer(Game& game, Pid pid, const std::string& playerName)
    : StateHelper(game),
      data(blankRecord(game)),
      pid(pid),
      name(playerName),
      accountName(fileHelper::fixFilename(playerName)) {}

BasePlayer::~BasePlayer() = default;

void BasePlayer::adopt(PlayerRecord record) {
    // Nobody can log into an account without a password, and a new one would replace it: it is broken, not empty.
    if (record.login.passwordHash.empty() && !record.login.password) throw JsonError("the account has no login");
    data = std::move(record);
    if (data.login.passwordHash.empty()) ConvertPlaintextPassword();
    if (!data.login.passwordHash.empty()) data.login.password.reset();
    if (const auto oldBounty = std::exchange(data.stats.bounty, std::nullopt)) data.fame.bounty = *oldBounty;
    adoptRank();
    adoptAddresses();
}

// A rank is 0 to 3. One written above 3 by hand would put the account out of everyone's reach, the owner's included,
// so it counts as an administrator's, which is what the rank tests make of it: only 3 itself is the owner's rank.
void BasePlayer::adoptRank() {
    Rank& rank = data.settings.staffRank;
    const Rank read = rank > Rank::Owner ? Rank::Admin : std::max(rank, Rank::Player);
    if (read == rank) return;
    game.log.warn("The account {} has staffRank {}, which is no rank; {} is used instead", accountName,
                  static_cast<int>(rank), static_cast<int>(read));
    rank = read;
}

// Addresses are compared in one form, so an older or hand-made spelling is read as that form. What is no address
// stays as it stands, since stored data is never dropped; it simply matches no connection.
void BasePlayer::adoptAddresses() {
    // An account without a list keeps none, which is not an empty one.
    if (!data.ipAddresses) return;
    Strings addresses;
    for (const std::string& entry : *data.ipAddresses) {
        const std::optional<std::string> canonical = canonicalAddress(entry);
        if (!canonical) game.log.warn("The account {} lists \"{}\", which is not an IP address", accountName, entry);
        const std::string address = canonical.value_or(entry);
        // The latest login comes last.
        std::erase(addresses, address);
        addresses.push_back(address);
    }
    data.ipAddresses = std::move(addresses);
}

void BasePlayer::forgetRecord() {
    closeStorage();
    data = blankRecord(game);
}

void BasePlayer::abandonAccountCreation() {
    closeStorage();
    // Only the one who registered is told: to the others the name means nothing, and the storage is none of theirs.
    game.output.SendMessage(
        pid, fmt::format("The account {} could not be created: the server cannot store it now. Try again later.\n",
                         ClientText(accountName)));
    game.vantor.Kick(pid);
}

std::string BasePlayer::chatName() const {
    const ClientText shown(name);
    return pid == offlinePid ? shown.line() : fmt::format("{} ({})", shown, pid);
}

std::optional<std::string> BasePlayer::groupId() const {
    const Value& id = data.customVariables["drelkanGroup"]["id"];
    return id.isSet() ? std::optional(id.toString()) : std::nullopt;
}

bool BasePlayer::IsServerOwner() const {
    return game.worldInstance.isOwner(accountName);
}

std::string BasePlayer::address() const {
    return canonicalOrAsIs(game.vantor.GetIP(pid));
}

void BasePlayer::Message(std::string_view message) const {
    game.output.SendMessage(pid, message);
}

void BasePlayer::stopLoginTimer() {
    if (loginTimerId) game.vantor.StopTimer(*loginTimerId);
    loginTimerId.reset();
}

void BasePlayer::Destroy() {
    stopLoginTimer();
    game.recoveryWindow.Cancel(*this, true);
    closeStorage();
    loggedIn = false;
    hasAccount = false;
}

void BasePlayer::Kick() {
    Destroy();
    game.vantor.Kick(pid);
}

bool BasePlayer::GenerateSaltedHash(std::string_view inputString) {
    const std::string consequence = fmt::format("the password of {} is not set", chatName());
    std::string salt = game.vantor.GenerateRandomString(saltLength);
    if (std::ssize(salt) != saltLength) {
        game.log.error("The host's GenerateRandomString answered {} characters for a salt of {}: {}", salt.size(),
                       saltLength, consequence);
        return false;
    }
    std::optional<std::string> digest = hostDigest(game, std::string(inputString) + salt, consequence);
    if (!digest) return false;
    data.login.passwordSalt = std::move(salt);
    data.login.passwordHash = std::move(*digest);
    return true;
}

bool BasePlayer::isPasswordCorrect(std::string_view answer) const {
    if (data.login.passwordHash.empty()) return false;
    const std::string consequence = fmt::format("the password of {} is refused", chatName());
    return hostDigest(game, std::string(answer) + data.login.passwordSalt, consequence) == data.login.passwordHash;
}

void BasePlayer::ConvertPlaintextPassword() {
    if (!data.login.password) return;
    // A client never sends what was typed, but this digest of it.
    const std::string consequence = fmt::format("the plain password of {} stays unconverted", accountName);
    const std::optional<std::string> digest = hostDigest(game, *data.login.password, consequence);
    if (!digest) return;
    const std::optional<std::string> twice = hostDigest(game, *digest, consequence);
    const std::optional<std::string> thrice = twice ? hostDigest(game, *twice, consequence) : std::nullopt;
    const std::optional<std::string> answer = thrice ? hostDigest(game, *digest + *thrice, consequence) : std::nullopt;
    if (answer && GenerateSaltedHash(*answer)) data.login.password.reset();
}

void BasePlayer::AddLinkToRecord(RecordType storeType, const std::string& recordId) {
    BaseRecordStore* store = game.recordStores.find(storeType);
    if (!store || !store->holdsGenerated(recordId)) return;
    tableHelper::insertValueIfMissing(data.recordLinks[store->storeTypeName()], recordId);
    store->AddLinkToPlayer(recordId, *this);
    store->QuicksaveToDrive();
}

void BasePlayer::RemoveLinkToRecord(RecordType storeType, const std::string& recordId) {
    BaseRecordStore* store = game.recordStores.find(storeType);
    if (!store) return;
    const auto links = data.recordLinks.find(store->storeTypeName());
    if (links == data.recordLinks.end()) return;
    // The id may be an element of the list, so the list changes last.
    store->RemoveLinkToPlayer(recordId, *this);
    store->QuicksaveToDrive();
    std::erase(links->second, std::string(recordId));
}

}  // namespace drelkan
