/*
 * Turns a kind of question into the length that its row gives under the current settings, and that
 * length into a moment on the server's clock. The constructor puts the deadline once;
 * `secondsLeft`, on which `hasPassed` rests, may later bring it nearer but never puts it off.
 */
#include "core/pendingQuestions.h"

#include <algorithm>

#include "core/config.h"
#include "core/core.h"
#include "core/serverClock.h"

namespace drelkan {

namespace {

// A box that its player neither answers nor closes is forgotten after this long, so that it can be asked for again.
constexpr double chatBoxSeconds = 300;

// `deadlineSecondsOf` takes a row by its place and never compares `kind`, so a row out of order
// would give one question the length of another.
constexpr PendingQuestionRow rows[] = {
    {PendingQuestion::GroupInvitation, [](const Config& config) { return config.groupSystem.inviteLifetimeSeconds; }, 1,
     "an invited player is asked about one group at a time, and an inviter's repeat is refused"},
    {PendingQuestion::ChatColorList, [](const Config&) { return chatBoxSeconds; }, 1,
     "a repeated /chatcolor menu would stack lists on the asker's screen"},
    {PendingQuestion::ChatHelp, [](const Config&) { return chatBoxSeconds; }, 1,
     "a repeated /? would stack help boxes on the asker's screen"},
    {PendingQuestion::CellContainers,
     [](const Config& config) { return static_cast<double>(config.containerRequestSeconds); }, 1,
     "nobody may take from a cell's containers until the visitor asked reports them; later containers join the "
     "question that waits, and do not put its deadline off"},
    {PendingQuestion::Confiscation,
     [](const Config& config) { return static_cast<double>(config.confiscationSeconds); }, 1,
     "the target cannot move until the staff member picks; one target per staff member and one staff member per "
     "target"},
};

}  // namespace

std::span<const PendingQuestionRow> pendingQuestionRows() {
    return rows;
}

double deadlineSecondsOf(PendingQuestion kind, const Config& config) {
    return rows[static_cast<int>(kind)].deadlineSeconds(config);
}

// A negative setting counts as 0, and such a question has passed as soon as it is put.
QuestionDeadline::QuestionDeadline(PendingQuestion kind, const Core& core)
    : length(std::max(0.0, deadlineSecondsOf(kind, core.config))) {
    at = serverSeconds(core) + length;
}

double QuestionDeadline::secondsLeft(const Core& core) const {
    const double now = serverSeconds(core);
    // Put at 1000 with a length of 300, `at` is 1300; if the clock then reads 400, `at` drops to
    // 700 and 300 seconds are left, not 900.
    at = std::min(at, now + length);
    return at - now;
}

}  // namespace drelkan
