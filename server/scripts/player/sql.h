// An account as rows of the database, found by its file-safe name ignoring case.
#pragma once

#include "core/fileBudget.h"
#include "database/databaseRecord.h"
#include "player/base.h"

namespace drelkan {

class Backlog;

class SqlPlayer final : public BasePlayer {
public:
    SqlPlayer(Game& game, Database& database, Backlog& backlog, Pid pid, const std::string& playerName);

    bool CreateAccount() override;
    bool LoadFromDrive() override;
    bool SaveToDrive() override;
    void QuicksaveToDrive() override;
    bool quicksaveNow() override;
    bool probeAccount() override;
    bool admitsPacketBytes(std::string_view sender) const override { return budget.admitsPacket(sender); }

    std::optional<DbPid> GetDatabaseId() const;

private:
    void closeStorage() override;
    std::string backlogTarget() const;
    void updateBacklog(bool isStored);

    Database& database;
    Backlog& backlog;
    std::optional<DbPid> dbPid;
    // As the JSON storage bounds the account's file, the compact form that its rows hold.
    mutable FileBudget budget;
    DatabaseRecord rows;
};

}  // namespace drelkan
