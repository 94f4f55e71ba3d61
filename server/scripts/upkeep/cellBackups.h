// The copies that staff take of cells, under cell/backup/. A cell has at most one, and it takes the place of every
// reset of that cell until it is deleted. Each failure is logged.
#pragma once

#include <string>

namespace drelkan {

struct Game;

class CellBackups {
public:
    explicit CellBackups(Game& game) : game(game) {}

    bool hasCellBackup(const std::string& cell) const;
    bool saveCellBackup(const std::string& cell);
    // True when the cell has no backup afterwards.
    bool clearCellBackup(const std::string& cell);
    // When it fails, the cell is as it was.
    bool restoreCellFromBackup(const std::string& cell);

private:
    Game& game;
};

}  // namespace drelkan
