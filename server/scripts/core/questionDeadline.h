// The deadline of one pending question (core/pendingQuestions.h), apart from the table so that the holders of
// questions need not include it.
#pragma once

namespace drelkan {

struct Core;
enum class PendingQuestion;

// When one question lapses, counted on the host's time since the server started, so that an operator who sets the wall
// clock back an hour does not keep a question waiting, and its sender or receiver held, for that hour. A host without
// that time leaves only the wall clock: then no deadline is let stand more than one length beyond the moment it is
// looked at, and a clock set back puts a question off by that length at most. A deadline that was never put has
// passed.
class QuestionDeadline {
public:
    QuestionDeadline() = default;
    // Put now, with the length that the question's row gives now.
    QuestionDeadline(PendingQuestion kind, const Core& core);

    // At its very moment, too.
    bool hasPassed(const Core& core) const { return secondsLeft(core) <= 0; }
    // With fractions: 0 at its moment, and below 0 after it.
    double secondsLeft(const Core& core) const;

private:
    // Brought nearer whenever the wall clock alone stands behind it and has gone back.
    mutable double at = 0;
    double length = 0;
};

}  // namespace drelkan
