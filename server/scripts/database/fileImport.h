// The move from the JSON storage to the database.
#pragma once

namespace drelkan {

class Database;
struct Core;

// Gives a database that has no world yet the accounts and the world of the JSON files, which stay where they are. The
// cells and record stores go on being used, so without their accounts and the object counter they would be wrong.
// Copies all or nothing, and throws when a file cannot be read.
void importJsonFiles(Core& core, Database& database);

}  // namespace drelkan
