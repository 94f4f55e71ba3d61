/*
 * Keeps an account's encoded record in the database, and a copy in the backlog while the last
 * write is known to have failed. DatabaseRecord drives the saving: it calls back to encode and
 * write the data, and then to report whether that was stored, which keeps or drops the copy. The
 * save methods do nothing without an account, so dbPid is set before a save reads it.
 */
#include "player/sql.h"

#include "core/backlog.h"
#include "core/log.h"
#include "lib/codec.h"
#include "logic/game.h"

namespace drelkan {

SqlPlayer::SqlPlayer(Game& game, Database& database, Backlog& backlog, Pid pid, const std::string& playerName)
    : BasePlayer(game, pid, playerName),
      database(database),
      backlog(backlog),
      budget(game, Bound::AccountFileBytes, "account " + accountName, [this] { return codec::encode(data).size(); }),
      rows(
          game, database, "account " + accountName,
          [this](SavedRecord& saved) {
              const std::string record = codec::encode(data);
              budget.held(record.size());
              // The constructor's parameter hides the member of the same name here, and the lambda
              // captures only this.
              this->database.SavePlayer(*dbPid, record, saved);
          },
          [this](bool isStored) { updateBacklog(isStored); }) {
    probeAccount();
}

std::optional<DbPid> SqlPlayer::GetDatabaseId() const {
    const StoreRead<DbPid> found = database.findAccount(accountName);
    return found.hasContent() ? std::optional(*found) : std::nullopt;
}

bool SqlPlayer::probeAccount() {
    // Once the rows are open the known id stands, and no new lookup can lose it. Before that,
    // isAccountUnknown tells a failed lookup from an account that does not exist.
    if (!rows.isOpen()) {
        const StoreRead<DbPid> found = database.findAccount(accountName);
        dbPid = found.hasContent() ? std::optional(*found) : std::nullopt;
        isAccountUnknown = found.isUnreadable();
    }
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
        // The id may have been assigned inside a write that was then not committed, so it must not
        // survive.
        dbPid.reset();
        game.log.error("The account {} could not be created in the database", accountName);
        abandonAccountCreation();
        return false;
    }
    rows.open();
    return true;
}

bool SqlPlayer::LoadFromDrive() {
    return dbPid && rows.load([this] {
        // A kept record comes from a save that the database did not take, so it goes before the
        // stored one.
        const std::string* kept = backlog.find(backlogTarget());
        adopt(codec::decode<PlayerRecord>(kept ? parseJson(*kept) : database.LoadPlayer(*dbPid)));
    });
}

bool SqlPlayer::SaveToDrive() {
    if (!hasAccount) return false;
    game.log.info("Saving player {}", chatName());
    return rows.save();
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

std::string SqlPlayer::backlogTarget() const {
    return "the account " + toLower(accountName);
}

void SqlPlayer::updateBacklog(bool isStored) {
    if (isStored) return backlog.drop(backlogTarget());
    // Captures the database and the id but not this, so the retry does not depend on the player
    // object still existing.
    backlog.keep(backlogTarget(), codec::encode(data), [&database = database, id = *dbPid](const std::string& record) {
        SavedRecord nothingKnown;
        return database.write(Durability::Synced, [&] { database.SavePlayer(id, record, nothingKnown); });
    });
}

}  // namespace drelkan
