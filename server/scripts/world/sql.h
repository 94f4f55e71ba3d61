// The world as rows of the database. Its record and its core variables are saved in one transaction. A save that fails
// joins the backlog (core/backlog.h).
#pragma once

#include "core/fileBudget.h"
#include "database/databaseRecord.h"
#include "world/base.h"

namespace drelkan {

class Backlog;

class SqlWorld final : public BaseWorld {
public:
    SqlWorld(Game& game, Database& database, Backlog& backlog);

    bool HasEntry() const override;
    bool CreateEntry() override;
    bool LoadFromDrive() override;
    bool SaveToDrive() override;
    void QuicksaveToDrive() override;
    void QuicksaveCoreVariablesToDrive() override;
    bool admitsPacketBytes(std::string_view sender) const override { return budget.admitsPacket(sender); }

private:
    void saveCoreVariables();
    void updateBacklog(bool isStored, bool isWorld);

    Database& database;
    Backlog& backlog;
    DatabaseRecord coreRow;
    // As the JSON storage bounds the world's file, the compact form that its row holds.
    mutable FileBudget budget;
    DatabaseRecord rows;
};

}  // namespace drelkan
