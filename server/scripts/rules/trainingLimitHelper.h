// Counts the lessons that each account takes from each trainer during one run of the server, and tells the client the
// count and the limit. It is the client that refuses a lesson.
#pragma once

#include <map>
#include <string>

#include "lib/utils.h"

namespace drelkan {

class BasePlayer;
class ControlRequest;
struct Game;

class TrainingLimitHelper {
public:
    explicit TrainingLimitHelper(Game& game);
    TrainingLimitHelper(const TrainingLimitHelper&) = delete;

private:
    void answer(const BasePlayer& player, const ControlRequest& request);

    Game& game;
    // By account name and trainer key.
    std::map<std::string, std::map<std::string, int>, CiLess> lessons;
};

}  // namespace drelkan
