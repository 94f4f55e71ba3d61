// The notices of party groups. Each phrase is a whole notice, from its tag on, so that none matches a player's chat.
#include "locales/russian/topics.h"

namespace drelkan::russian {
namespace {

// Every row opens with the tag and closes with its single line break, and neither stands anywhere
// else in a row. So no notice can be found inside another, and the order of the rows does not
// affect the result. A new notice has to keep that shape. The notices come with a colour code
// before the tag, so they are matched as a part of a text; as exact rows they would have to hold
// that code too. The Russian repeats #FFFFFF and the line break, since replacement drops both with
// the English.
constexpr Row phrases[] = {
    {"[Group] #FFFFFFYou are already in a group\n", "[Группа] #FFFFFFВы уже состоите в группе\n"},
    {"[Group] #FFFFFFGroup name must contain at least 2 characters\n",
     "[Группа] #FFFFFFНазвание группы должно содержать не менее 2 символов\n"},
    {"[Group] #FFFFFFCreate a group first\n", "[Группа] #FFFFFFСначала создайте группу\n"},
    {"[Group] #FFFFFFOnly the group leader can invite players\n",
     "[Группа] #FFFFFFПриглашать игроков может только лидер группы\n"},
    {"[Group] #FFFFFFPlayer not found or offline\n", "[Группа] #FFFFFFИгрок не найден или не в сети\n"},
    {"[Group] #FFFFFFYou cannot invite yourself\n", "[Группа] #FFFFFFНельзя пригласить самого себя\n"},
    {"[Group] #FFFFFFThat player is already in a group\n", "[Группа] #FFFFFFЭтот игрок уже состоит в группе\n"},
    {"[Group] #FFFFFFThat player already has a pending invitation from another group\n",
     "[Группа] #FFFFFFУ игрока уже есть активное приглашение от другой группы\n"},
    {"[Group] #FFFFFFThat player has not answered your invitation yet\n",
     "[Группа] #FFFFFFЭтот игрок ещё не ответил на ваше приглашение\n"},
    {"[Group] #FFFFFFLeave your current group first\n", "[Группа] #FFFFFFСначала покиньте свою группу\n"},
    {"[Group] #FFFFFFThe invitation has expired\n", "[Группа] #FFFFFFСрок приглашения истёк\n"},
    {"[Group] #FFFFFFThe group no longer exists\n", "[Группа] #FFFFFFЭтой группы больше нет\n"},
    {"[Group] #FFFFFFThere is no pending invitation\n", "[Группа] #FFFFFFУ вас нет активного приглашения\n"},
    {"[Group] #FFFFFFInvitation declined\n", "[Группа] #FFFFFFПриглашение отклонено\n"},
    {"[Group] #FFFFFFYou are not in a group\n", "[Группа] #FFFFFFВы не состоите в группе\n"},
    {"[Group] #FFFFFFYou left the group\n", "[Группа] #FFFFFFВы покинули группу\n"},
    {"[Group] #FFFFFFOnly the leader can disband the group\n",
     "[Группа] #FFFFFFРаспустить группу может только лидер\n"},
    {"[Group] #FFFFFFThe group was disbanded\n", "[Группа] #FFFFFFГруппа распущена\n"},
    {"[Group] #FFFFFFOnly the leader can remove members\n",
     "[Группа] #FFFFFFИсключать участников может только лидер\n"},
    {"[Group] #FFFFFFGroup member not found\n", "[Группа] #FFFFFFУчастник группы не найден\n"},
    {"[Group] #FFFFFFTransfer leadership before removing the leader\n",
     "[Группа] #FFFFFFЧтобы исключить лидера, сначала передайте лидерство\n"},
    {"[Group] #FFFFFFOnly the leader can transfer leadership\n",
     "[Группа] #FFFFFFПередать лидерство может только лидер\n"},
    {"[Group] #FFFFFFChoose an online group member\n",
     "[Группа] #FFFFFFВыберите участника группы, который сейчас в сети\n"},
    {"[Group] #FFFFFFYou are already the leader\n", "[Группа] #FFFFFFВы уже лидер группы\n"},
    {"[Group] #FFFFFFJournal synchronization enabled\n", "[Группа] #FFFFFFСинхронизация дневника включена\n"},
    {"[Group] #FFFFFFJournal synchronization disabled\n", "[Группа] #FFFFFFСинхронизация дневника выключена\n"},
    {"[Group] #FFFFFFTopics synchronization enabled\n", "[Группа] #FFFFFFСинхронизация тем включена\n"},
    {"[Group] #FFFFFFTopics synchronization disabled\n", "[Группа] #FFFFFFСинхронизация тем выключена\n"},
    {"[Group] #FFFFFFUnknown group action\n", "[Группа] #FFFFFFНеизвестное действие с группой\n"},
};

}  // namespace

// Sets phrases alone; exact and rules stay empty spans, from which automaticTables adds nothing.
// The notices that carry a name or a number, such as the one for a created group, are rows of the
// general rules instead. constinit has the compiler reject any initializer that would need code at
// run time, so the object is ready even for the initializers of other files. A const object at
// namespace scope is private to its file by default; the extern declaration in topics.h is what
// lets automaticTables link to this one.
constinit const Topic party{.phrases = phrases};

}  // namespace drelkan::russian
