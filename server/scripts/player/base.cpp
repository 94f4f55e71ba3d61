#include "player/base.h"

#include <fmt/format.h>

#include <utility>

#include "core/clientText.h"
#include "core/output.h"
#include "host/vantor.h"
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
    data.login.password.reset();
    if (const auto oldBounty = std::exchange(data.stats.bounty, std::nullopt)) data.fame.bounty = *oldBounty;
}

void BasePlayer::forgetRecord() {
    closeStorage();
    data = blankRecord(game);
}

void BasePlayer::abandonAccountCreation() {
    closeStorage();
    game.output.SendMessage(pid, fmt::format("Failed to create JSON file for {}", ClientText(accountName)), true);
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

void BasePlayer::GenerateSaltedHash(std::string_view inputString) {
    data.login.passwordSalt = game.vantor.GenerateRandomString(saltLength);
    data.login.passwordHash = game.vantor.GetSHA256Hash(std::string(inputString) + data.login.passwordSalt);
}

bool BasePlayer::isPasswordCorrect(std::string_view answer) const {
    return game.vantor.GetSHA256Hash(std::string(answer) + data.login.passwordSalt) == data.login.passwordHash;
}

void BasePlayer::ConvertPlaintextPassword() {
    if (!data.login.password) return;
    // A client never sends what was typed, but this digest of it.
    Vantor& vantor = game.vantor;
    const std::string digest = vantor.GetSHA256Hash(*data.login.password);
    GenerateSaltedHash(vantor.GetSHA256Hash(digest + vantor.GetSHA256Hash(vantor.GetSHA256Hash(digest))));
    data.login.password.reset();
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
