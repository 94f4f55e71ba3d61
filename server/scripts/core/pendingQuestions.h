// Every kind of question that waits for a player's answer, with how long it waits and how many of it may wait at once.
// A question that could wait for ever, or that a sender could ask again and again, holds its receiver or buries them in
// boxes; so each kind has a row here, and the features keep their deadline as a `QuestionDeadline` of their row.
#pragma once

#include <boost/describe/enum.hpp>

#include <span>
#include <string_view>

#include "core/questionDeadline.h"

namespace drelkan {

struct Config;

// A group's invitation, in a box to the invited player; the chat's list of nickname colours and its help box, which a
// player asks for themselves; the server's request to a visitor to report what a cell's containers hold, on which
// every take from those containers waits; and a staff member's confiscation list, on which its target waits, unable
// to move. Defined with its member list, so that a test walks every kind and finds its row.
BOOST_DEFINE_ENUM_CLASS(PendingQuestion, GroupInvitation, ChatColorList, ChatHelp, CellContainers, Confiscation)

struct PendingQuestionRow {
    PendingQuestion kind;
    // In seconds: after that the question counts as answered "no", and may be asked again.
    double (*deadlineSeconds)(const Config& config);
    // The questions of this kind that may wait at once from one sender to one receiver; a repeat is told to the
    // sender alone, and shows the receiver nothing.
    int mostPerSenderAndReceiver;
    std::string_view reason;
};

// A row for every kind, in the order of the enumeration.
std::span<const PendingQuestionRow> pendingQuestionRows();
double deadlineSecondsOf(PendingQuestion kind, const Config& config);

}  // namespace drelkan
