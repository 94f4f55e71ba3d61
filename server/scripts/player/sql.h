// An account as rows of the database, found by its file-safe name ignoring case.
#pragma once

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

    std::optional<DbPid> GetDatabaseId() const;

private:
    void closeStorage() override;
    std::string backlogTarget() const;
    void updateBacklog(bool isStored);

    Database& database;
    Backlog& backlog;
    std::optional<DbPid> dbPid;
    DatabaseRecord rows;
};

}  // namespace drelkan
