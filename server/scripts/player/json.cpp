/*
 * Keeps an account in a JSON file named after it. Probing settles the file's name and whether the
 * account exists, and saving does nothing until it does. Loading decodes the whole document before
 * the player adopts it. The file encodes the live player data through a callback, so it writes
 * what data holds when the callback runs.
 */
#include "player/json.h"

#include "core/config.h"
#include "core/log.h"
#include "lib/codec.h"
#include "logic/game.h"

namespace drelkan {

namespace {

PlayerRecord decodeAccount(const Value& document) {
    auto record = codec::decode<PlayerRecord>(document);
    // A stack that has lost its count holds nothing, so the login purges it.
    for (std::size_t index = 0; const Value& stack : codec::decode<std::vector<Value>>(document["inventory"])) {
        if (stack["count"].isNil()) record.inventory[index].count = 0;
        ++index;
    }
    return record;
}

}  // namespace

// The probe must run here, since the other methods use file without checking that it is there.
JsonPlayer::JsonPlayer(Game& game, Pid pid, const std::string& playerName) : BasePlayer(game, pid, playerName) {
    probeAccount();
}

bool JsonPlayer::probeAccount() {
    const std::string ownName = "player/" + accountName + ".json";
    const StoreRead<std::string> storedName = RecordFile::findIgnoringCase(game, ownName);
    const std::string fileName = storedName.hasContent() ? *storedName : ownName;
    // The file object is replaced only under another name, as when "player/alice.json" is found
    // for "player/Alice.json". Otherwise it keeps its state.
    if (!file || file->name() != fileName) {
        file.emplace(game, fileName, [this](JsonLayout layout, RecordFile::KeyOrder keyOrder) {
            return codec::encode(data, layout, keyOrder);
        });
        file->bound(Bound::AccountFileBytes);
    }
    hasAccount = storedName.hasContent();
    // An unreadable answer leaves hasAccount false too. This flag tells it apart from an account
    // that does not exist.
    isAccountUnknown = storedName.isUnreadable();
    return hasAccount;
}

bool JsonPlayer::CreateAccount() {
    hasAccount = file->createOrGiveUp();
    if (!hasAccount) {
        abandonAccountCreation();
        return false;
    }
    game.log.info("Successfully created JSON file for player {}", accountName);
    return true;
}

bool JsonPlayer::LoadFromDrive() {
    return file->load([this](const Value& document) { adopt(decodeAccount(document)); });
}

bool JsonPlayer::SaveToDrive() {
    if (!hasAccount || !file->isOpen()) return false;
    game.log.info("Saving player {}", chatName());
    return file->save(game.config.playerKeyOrder);
}

void JsonPlayer::QuicksaveToDrive() {
    if (hasAccount) file->quicksave();
}

bool JsonPlayer::quicksaveNow() {
    return hasAccount && file->quicksaveNow();
}

void JsonPlayer::closeStorage() {
    file->close();
}

}  // namespace drelkan
