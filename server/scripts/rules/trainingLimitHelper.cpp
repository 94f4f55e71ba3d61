#include "rules/trainingLimitHelper.h"

#include "core/config.h"
#include "core/controlLine.h"
#include "logic/game.h"
#include "player/base.h"
#include "rules/controlRequests.h"

namespace drelkan {

namespace {

constexpr const char* tag = "TRAIN";
constexpr std::size_t longestTrainerKey = 192;

bool isTrainerKey(std::string_view key) {
    return !key.empty() && key.size() <= longestTrainerKey && key.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

TrainingLimitHelper::TrainingLimitHelper(Game& game) : game(game) {
    claimControlRequests(game, tag, std::bind_front(&TrainingLimitHelper::answer, this));
}

void TrainingLimitHelper::answer(const BasePlayer& player, const ControlRequest& request) {
    const std::string trainer(request.field(1));
    const bool isLesson = request.action() == "USE";
    if (!isTrainerKey(trainer) || (!isLesson && request.action() != "QUERY")) return;

    const int limit = game.config.trainingLimit.perNpcPerRestart;
    std::map<std::string, int>& counts = lessons[player.accountName];
    const auto taken = counts.find(trainer);
    int count = taken == counts.end() ? 0 : taken->second;
    if (isLesson && count < limit) counts[trainer] = ++count;
    player.Message(ControlLine(tag).text("STATE").echo(trainer).number(count).number(limit).line());
}

}  // namespace drelkan
