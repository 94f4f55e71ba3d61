// What players are told when they look at their own quests.
#include "locales/russian/topics.h"

namespace drelkan::russian {
namespace {

// Server quests is too short and common for a phrase: it would then be replaced inside what
// players write. Here it has to be the whole text.
constexpr Row exact[] = {
    {"Server quests", "Серверные квесты"},
    {"No server quest journal entries yet.", "В дневнике серверных квестов пока нет записей."},
};

// Several rows are pieces of one message with a value between them, so the spaces and punctuation
// at their ends belong to the key. The row about the file that could not be written ends in the
// whole text of the row after it. The longer one has to be replaced first, or its first half stays
// English.
constexpr Row phrases[] = {
    {"You have no server quests\n", "У вас нет серверных квестов\n"},
    {"Server quest topics resynced. Reopen the NPC dialogue if it was already closed.\n",
     "Темы серверных квестов обновлены. Если диалог с NPC уже закрыт, откройте его снова.\n"},
    {"Target player is out of your reach\n", "Этот игрок вне вашей власти\n"},
    {"Could not save custom/quests/", "Не удалось сохранить custom/quests/"},
    {": the file could not be written. The quest stays as it was; try again later\n",
     ": файл не удалось записать. Квест остался прежним; попробуйте позже\n"},
    {". The quest stays as it was; try again later\n", ". Квест остался прежним; попробуйте позже\n"},
    {"That box no longer shows what is there; here it is again\n",
     "Это окно уже не показывает то, что там есть; вот оно снова\n"},
    {"Only moderators and administrators can edit quests\n",
     "Редактировать квесты могут только модераторы и администраторы\n"},
    {"Quest Studio requires Moderator/Admin (staffRank >= 1). Your staffRank=",
     "Quest Studio доступна модераторам и администраторам (staffRank >= 1). Ваш staffRank="},
    {". Server owner can use /addmoderator ", ". Владелец сервера может ввести /addmoderator "},
    {". Use /quests to view your player quests.\n", ". Свои квесты можно посмотреть командой /quests.\n"},
};

}  // namespace

// The order here is that of the members of Topic. Both are of type Rows, so swapping them would
// still compile, and short captions would then be replaced in chat.
constinit const Topic questViews{exact, phrases};

}  // namespace drelkan::russian
