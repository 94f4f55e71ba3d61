// What players are told when they look at their own quests.
#include "locales/russian/topics.h"

namespace drelkan::russian {
namespace {

constexpr Row exact[] = {
    {"Server quests", "Серверные квесты"},
    {"No server quest journal entries yet.", "В дневнике серверных квестов пока нет записей."},
};

constexpr Row phrases[] = {
    {"You have no server quests\n", "У вас нет серверных квестов\n"},
};

}  // namespace

constinit const Topic questViews{exact, phrases};

}  // namespace drelkan::russian
