/*
 * Answers the client's TRAIN control requests from a map of accounts, each with its trainers and
 * their lesson counts and times. QUERY reads a count, USE raises it and stamps the time, and both
 * are answered with the same STATE line. Forgetting has no timer of its own: a valid request sets
 * off the sweep when one is due, and the lookup after it still passes over an entry that has gone
 * quiet since the last sweep.
 */
#include "rules/trainingLimitHelper.h"

#include <algorithm>

#include "core/config.h"
#include "core/controlLine.h"
#include "lib/time.h"
#include "logic/game.h"
#include "player/base.h"
#include "rules/controlRequests.h"

namespace drelkan {

namespace {

constexpr const char* tag = "TRAIN";
constexpr std::size_t longestTrainerKey = 192;
// How often every account is looked through for trainers that have gone quiet.
constexpr Timestamp sweepSeconds = 60;

bool isTrainerKey(std::string_view key) {
    // The client picks this key, and it is stored and echoed in a one-line answer, so its length
    // is bounded and line breaks are refused. 192 bytes pass, 193 do not.
    return !key.empty() && key.size() <= longestTrainerKey && key.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

TrainingLimitHelper::TrainingLimitHelper(Game& game) : game(game) {
    claimControlRequests(game, tag, std::bind_front(&TrainingLimitHelper::answer, this));
}

void TrainingLimitHelper::forgetAccount(const std::string& accountName) {
    lessons.erase(accountName);
}

void TrainingLimitHelper::answer(const BasePlayer& player, const ControlRequest& request) {
    const std::string trainer(request.field(1));
    const bool isLesson = request.action() == "USE";
    if (!isTrainerKey(trainer) || (!isLesson && request.action() != "QUERY")) return;

    const Timestamp now = game.clock.now();
    forgetQuietTrainers(now);
    const int limit = game.config.trainingLimit.perNpcPerRestart;
    Lessons taken = lessonsOf(player.accountName, trainer, now);
    if (isLesson) {
        // The count stops at the limit: with a limit of 3, a fourth USE still answers 3 of 3.
        if (taken.count < limit) ++taken.count;
        // Even a lesson that the client refuses keeps the trainer in use.
        taken.last = now;
        Trainers& trainers = lessons[player.accountName];
        // Room is made only for a trainer not yet in the map, so a further lesson from a known one
        // pushes nobody out.
        if (!trainers.contains(trainer)) forgetQuietestTrainer(trainers);
        trainers[trainer] = taken;
    }
    player.Message(ControlLine(tag).text("STATE").echo(trainer).number(taken.count).number(limit).line());
}

TrainingLimitHelper::Lessons TrainingLimitHelper::lessonsOf(const std::string& accountName, const std::string& trainer,
                                                            Timestamp now) const {
    const auto account = lessons.find(accountName);
    if (account == lessons.end()) return {};
    const auto taken = account->second.find(trainer);
    if (taken == account->second.end() || isQuiet(taken->second, now)) return {};
    return taken->second;
}

bool TrainingLimitHelper::isQuiet(const Lessons& taken, Timestamp now) const {
    // The limit holds until the next restart, which comes no sooner than one interval after the last lesson.
    const Config::EmbeddedRestart& restarts = game.config.embeddedRestart;
    const double forgetAfter =
        restarts.enabled ? time::hours(restarts.intervalHours) : game.config.trainingLimit.forgetAfterSeconds;
    // The bound itself counts as quiet: with 3600 seconds and a last lesson at 1000, the trainer
    // is forgotten from 4600 on.
    return static_cast<double>(now - taken.last) >= forgetAfter;
}

void TrainingLimitHelper::forgetQuietTrainers(Timestamp now) {
    // nextSweep starts at 0, so the first valid request sweeps; later ones do so at most once in
    // 60 seconds.
    if (now < nextSweep) return;
    nextSweep = now + sweepSeconds;
    for (auto account = lessons.begin(); account != lessons.end();) {
        std::erase_if(account->second, [&](const auto& trainer) { return isQuiet(trainer.second, now); });
        // An account left without trainers goes too. Both branches yield the next valid iterator,
        // which is why the loop header advances nothing.
        account = account->second.empty() ? lessons.erase(account) : std::next(account);
    }
}

void TrainingLimitHelper::forgetQuietestTrainer(Trainers& trainers) const {
    const auto most = static_cast<std::size_t>(game.config.trainingLimit.mostTrainersPerPlayer);
    // Stops one below the bound, since the caller then adds one: with a bound of 3 and 3 trainers,
    // the one with the oldest lesson goes. It loops because several must go if the bound has been
    // lowered.
    while (trainers.size() >= most) {
        trainers.erase(std::ranges::min_element(trainers, {}, [](const auto& trainer) { return trainer.second.last; }));
    }
}

}  // namespace drelkan
