// Carries actors from one cell's record into another's. An actor has one full entry, in the cell that it is in; one of
// the content files also keeps a marker in its home cell that says where it is.
#pragma once

#include <string>
#include <vector>

#include "cell/base.h"
#include "logic/loadedCells.h"

namespace drelkan {

// The cells that one operation needs. Each is loaded once at most, and those are saved and dropped together.
class HeldCells {
public:
    explicit HeldCells(Game& game) : game(game) {}

    // Nothing when the cell's file cannot be read.
    BaseCell* hold(const std::string& cellDescription);
    // Whether this cell was loaded here, to be saved when they are dropped.
    bool isHeld(const BaseCell& cell) const;

private:
    Game& game;
    std::vector<TemporaryCell> cells;
};

// The cell no longer says of the actor that it has left or that it has arrived.
void forgetCellChange(BaseCell& cell, UniqueIndex uniqueIndex);
// The actor is back: it needs neither the way home nor the order to take it.
void forgetWayHome(BaseCell& cell, UniqueIndex uniqueIndex);

// The moves out of one cell that one player reports.
class ActorMoves {
public:
    ActorMoves(Game& game, BaseCell& source, Pid sender) : game(game), source(source), sender(sender), held(game) {}

    // Introduces the actor to those who see only the destination. Answers that cell, or nothing if the move is refused.
    BaseCell* apply(UniqueIndex uniqueIndex, const std::string& destinationDescription, const Location& arrival);
    const HeldCells& heldCells() const { return held; }

private:
    struct Move {
        UniqueIndex uniqueIndex;
        BaseCell& destination;
        const Location& arrival;
    };

    bool names(const std::string& cellDescription, const BaseCell& cell) const;
    bool isStale(const Move& move) const;
    // The destination's visitors who do not see the actor leave.
    std::vector<Pid> strangers(const Move& move) const;

    std::optional<RouteHop> hopOf(const Move& move, const ObjectData& actor) const;
    void updateRoute(const Move& move, ObjectData& actor) const;
    void carryRecord(const Move& move, const std::string& refId);
    // The generated records of the actor and of its belongings pass to the destination and to its visitors.
    void carryRecords(const Move& move);
    void transfer(const Move& move);
    void moveSpawned(const Move& move);
    void moveHome(const Move& move);
    void moveOnward(const Move& move, const std::string& homeDescription);
    void leaveHome(const Move& move, ObjectData& actor);
    void arrive(const Move& move, ObjectData& actor);

    Game& game;
    BaseCell& source;
    Pid sender;
    HeldCells held;
};

// As opposed to a walk across the border of two exteriors, which actors do all the time.
inline bool isInteriorTransition(const BaseCell& source, const BaseCell& destination) {
    return !source.isExterior || !destination.isExterior;
}

}  // namespace drelkan
