// The world as rows of the database. Its record and its core variables are saved in one transaction.
#pragma once

#include "database/databaseRecord.h"
#include "world/base.h"

namespace drelkan {

class SqlWorld final : public BaseWorld {
public:
    SqlWorld(Game& game, Database& database);

    bool HasEntry() const override;
    bool CreateEntry() override;
    bool LoadFromDrive() override;
    bool SaveToDrive() override;
    void QuicksaveToDrive() override;
    void QuicksaveCoreVariablesToDrive() override;

private:
    void saveCoreVariables();

    Database& database;
    DatabaseRecord coreRow;
    DatabaseRecord rows;
};

}  // namespace drelkan
