// Which cells are in memory, who has the authority over each, and the reset of one.
#include <fmt/format.h>

#include <utility>

#include "cell/json.h"
#include "core/config.h"
#include "core/log.h"
#include "core/output.h"
#include "core/packetBounds.h"
#include "host/vantor.h"
#include "logic/game.h"
#include "logic/loadedCells.h"
#include "logic/logicHandler.h"
#include "logic/players.h"
#include "player/base.h"

namespace drelkan {

namespace {

// Registers the cell with what its file holds, if it has one. Nothing when that file cannot be read, or cannot exist:
// what a cell keeps that can never be written would stay in memory for good.
BaseCell* openCell(Game& game, const std::string& cellDescription) {
    if (!PacketBounds(game.config, game.log).admitsCellName(cellDescription)) return nullptr;
    auto cell = std::make_unique<JsonCell>(game, cellDescription);
    if (cell->HasEntry() && !cell->LoadFromDrive()) return nullptr;
    return &game.loadedCells.add(std::move(cell));
}

bool hasMuchLowerPing(Game& game, Pid newcomer, Pid authority) {
    const std::int64_t newcomerPing = game.vantor.GetAvgPing(newcomer);
    return newcomerPing + game.config.pingDifferenceRequiredForAuthority < game.vantor.GetAvgPing(authority);
}

void settleAuthority(Game& game, BaseCell& cell, Pid newcomer) {
    const std::optional<Pid> authority = cell.GetAuthority();
    // The last visitor to leave stays on record, but its client simulates nothing here any more.
    if (!authority || !cell.hasVisitor(*authority)) {
        if (cell.isResetting) {
            game.log.appendWarn("- Ignoring setting of authority to {} because of ongoing cell reset", newcomer);
        } else {
            cell.SetAuthority(newcomer);
        }
    } else if (!game.config.stableCellAuthority && hasMuchLowerPing(game, newcomer, *authority)) {
        game.log.warn("Player {} took over authority from player {} in {} for latency reasons",
                      game.logicHandler.GetChatName(newcomer), game.logicHandler.GetChatName(*authority),
                      cell.description);
        cell.SetAuthority(newcomer);
    } else {
        cell.LoadActorAuthority(*authority);
    }
}

void sampleActors(BaseCell& cell) {
    cell.SaveActorPositions();
    cell.SaveActorStatsDynamic();
}

class ResetInProgress {
public:
    explicit ResetInProgress(BaseCell& cell) : cell(cell) { cell.isResetting = true; }
    ResetInProgress(const ResetInProgress&) = delete;
    ResetInProgress& operator=(const ResetInProgress&) = delete;
    ~ResetInProgress() { cell.isResetting = false; }

private:
    BaseCell& cell;
};

}  // namespace

TemporaryCell::TemporaryCell(Game& game, const std::string& cellDescription)
    : game(game), cell(game.loadedCells.find(cellDescription)) {
    if (cell) return;
    cell = openCell(game, cellDescription);
    loadedHere = cell != nullptr;
}

TemporaryCell::TemporaryCell(TemporaryCell&& other) noexcept
    : game(other.game), cell(std::exchange(other.cell, nullptr)), loadedHere(std::exchange(other.loadedHere, false)) {}

TemporaryCell::~TemporaryCell() {
    if (!loadedHere || game.loadedCells.find(cell->description) != cell) return;
    // A cell that had no file gets it only now, with the change in it: one write in place of two.
    cell->SaveToDrive();
    game.loadedCells.remove(cell->description);
}

bool LogicHandler::IsCellLoaded(std::string_view cellDescription) const {
    return game.loadedCells.find(cellDescription) != nullptr;
}

BaseCell* LogicHandler::LoadCell(const std::string& cellDescription) {
    if (BaseCell* loaded = game.loadedCells.find(cellDescription)) {
        sampleActors(*loaded);
        return loaded;
    }
    return openCell(game, cellDescription);
}

void LogicHandler::UnloadCell(const std::string& cellDescription) {
    BaseCell* cell = game.loadedCells.find(cellDescription);
    if (!cell) return;
    cell->SaveToDrive();
    game.loadedCells.remove(cellDescription);
}

void LogicHandler::LoadCellForPlayer(Pid pid, const std::string& cellDescription) {
    BaseCell* cell = LoadCell(cellDescription);
    if (!cell) return;
    cell->AddVisitor(pid);
    settleAuthority(game, *cell, pid);
}

void LogicHandler::UnloadCellForPlayer(Pid pid, const std::string& cellDescription) {
    BaseCell* cell = game.loadedCells.find(cellDescription);
    if (!cell) return;
    const bool wasVisitor = cell->hasVisitor(pid);
    cell->RemoveVisitor(pid);
    // Only a visitor's client has seen where the cell's actors stand, and only its character can have led one out.
    if (wasVisitor) {
        if (BasePlayer* player = game.players.find(pid)) player->rememberCellLeft(cell->description);
        sampleActors(*cell);
        cell->QuicksaveToDrive();
    }

    if (cell->GetAuthority() != pid || cell->isResetting) return;
    if (const std::optional<Pid> successor = GetLowestPingPid(cell->visitors)) cell->SetAuthority(*successor);
}

void LogicHandler::SetCellAuthority(Pid pid, const std::string& cellDescription) {
    if (BaseCell* cell = game.loadedCells.find(cellDescription)) cell->SetAuthority(pid);
}

void LogicHandler::ResetCell(Pid requester, const std::string& cellDescription) {
    game.output.SendMessage(requester, fmt::format("Resetting cell {}\n", cellDescription));
    {
        const TemporaryCell cell(game, cellDescription);
        if (!cell) return;
        const ResetInProgress reset(*cell);
        cell->clearState();
    }
    game.vantor.ClearCellsToReset();
    game.vantor.AddCellToReset(cellDescription);
    game.vantor.SendCellReset(requester, true, false);
}

}  // namespace drelkan
