// Counts the lessons that each account takes from each trainer during one run of the server, and tells the client the
// count and the limit. It is the client that refuses a lesson. A trainer that an account leaves alone long enough is
// forgotten, and an account is remembered with only so many trainers, since the client names them.
#pragma once

#include <map>
#include <string>

#include "lib/clock.h"
#include "lib/utils.h"

namespace drelkan {

class BasePlayer;
class ControlRequest;
struct Game;

class TrainingLimitHelper {
public:
    explicit TrainingLimitHelper(Game& game);
    TrainingLimitHelper(const TrainingLimitHelper&) = delete;

    // For a name whose account is gone: whoever takes it next has had no lessons.
    void forgetAccount(const std::string& accountName);

private:
    struct Lessons {
        int count = 0;
        Timestamp last = 0;
    };
    using Trainers = std::map<std::string, Lessons>;

    void answer(const BasePlayer& player, const ControlRequest& request);
    // None once the trainer has gone quiet.
    Lessons lessonsOf(const std::string& accountName, const std::string& trainer, Timestamp now) const;
    bool isQuiet(const Lessons& taken, Timestamp now) const;
    void forgetQuietTrainers(Timestamp now);
    // Makes room for one more.
    void forgetQuietestTrainer(Trainers& trainers) const;

    Game& game;
    // By account name and trainer key.
    std::map<std::string, Trainers, CiLess> lessons;
    Timestamp nextSweep = 0;
};

}  // namespace drelkan
