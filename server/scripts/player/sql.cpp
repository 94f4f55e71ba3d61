#include "player/sql.h"

#include "core/log.h"
#include "lib/codec.h"
#include "logic/game.h"

namespace drelkan {

SqlPlayer::SqlPlayer(Game& game, Database& database, Pid pid, const std::string& playerName)
    : BasePlayer(game, pid, playerName),
      database(database),
      rows(game, database, "account " + accountName,
           [this](SavedRecord& saved) { this->database.SavePlayer(*dbPid, codec::encode(data), saved); }) {
    probeAccount();
}

std::optional<DbPid> SqlPlayer::GetDatabaseId() const {
    return database.findAccount(accountName);
}

bool SqlPlayer::probeAccount() {
    if (!rows.isOpen()) dbPid = GetDatabaseId();
    hasAccount = dbPid.has_value();
    return hasAccount;
}

bool SqlPlayer::CreateAccount() {
    const std::string record = codec::encode(data);
    const bool isCommitted = database.write(Durability::Synced, [&] {
        SavedRecord saved;
        dbPid = database.addAccount(accountName);
        if (dbPid) database.SavePlayer(*dbPid, record, saved);
    });
    hasAccount = isCommitted && dbPid;
    if (!hasAccount) {
        dbPid.reset();
        game.log.error("The account {} could not be created in the database", accountName);
        abandonAccountCreation();
        return false;
    }
    rows.open();
    return true;
}

bool SqlPlayer::LoadFromDrive() {
    return dbPid && rows.load([this] { adopt(codec::decode<PlayerRecord>(database.LoadPlayer(*dbPid))); });
}

bool SqlPlayer::SaveToDrive() {
    return hasAccount && rows.save();
}

void SqlPlayer::QuicksaveToDrive() {
    if (hasAccount) rows.quicksave();
}

bool SqlPlayer::quicksaveNow() {
    return hasAccount && rows.quicksaveNow();
}

void SqlPlayer::closeStorage() {
    rows.close();
}

}  // namespace drelkan
