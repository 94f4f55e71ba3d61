// What the world and its rules tell a player.
#include "locales/russian/topics.h"

namespace drelkan::russian {
namespace {

// Texts that share a beginning need rows of their own, since a whole text is compared:
// "Recovering" does not cover "Recovering...". The three sentences about affected skills are
// written out in full because the Russian verb agrees with the cause: "сказалась" for the bounty,
// "сказалось" for the time, "сказались" for both. They could not be put together from translated
// pieces.
constexpr Row exact[] = {
    {"You have died permanently.", "Вы погибли окончательно."},
    {"You have been revived.\n", "Вы вернулись к жизни.\n"},
    {"You have been revived at the nearest Imperial shrine.\n",
     "Вы вернулись к жизни в ближайшем имперском святилище.\n"},
    {"You have been revived at the nearest Tribunal temple.\n", "Вы вернулись к жизни в ближайшем храме Трибунала.\n"},
    {"Recovering", "Восстановление"},
    {"Recovering...", "Восстановление..."},
    {"You've been revived and brought back here, but your skills have been affected by your bounty.\n",
     "Вас вернули к жизни и доставили сюда, но на ваших навыках сказалась награда за вашу голову.\n"},
    {"You've been revived and brought back here, but your skills have been affected by your time spent "
     "incapacitated.\n",
     "Вас вернули к жизни и доставили сюда, но на ваших навыках сказалось время, проведённое без сознания.\n"},
    {"You've been revived and brought back here, but your skills have been affected by your bounty and your time spent "
     "incapacitated.\n",
     "Вас вернули к жизни и доставили сюда, но на ваших навыках сказались награда за вашу голову и время, проведённое "
     "без сознания.\n"},
    {"You are forbidden from entering that area.", "Вам запрещено входить в эту область."},
    {"That container is currently unusable for synchronization reasons.\n",
     "Этот контейнер временно недоступен из-за синхронизации.\n"},
    {"That container is still synchronizing. Please try again in a moment.\n",
     "Этот контейнер ещё синхронизируется. Повторите попытку через несколько секунд.\n"},
    {"You have tried wearing an item that isn't allowed!\n", "Вы попытались надеть запрещённый предмет!\n"},
    {"You are immobilized while an item is being confiscated from you", "Вы обездвижены на время изъятия предмета"},
    {"You are free to move again", "Вы снова можете двигаться"},
    {"You have been cured of corprus.", "Вы излечились от корпруса."},
    {"You have been afflicted with corprus.", "Вы заразились корпрусом."},
};

// Whole sentences that are also translated when something stands before or after them; that
// surrounding text stays as it is. The final newline is part of each key, so the sentence without
// it is not found. The container message is in both tables and needs the same wording in both.
constexpr Row phrases[] = {
    {"Invalid Drelkan chat message.\n", "Неверное сообщение чата Drelkan.\n"},
    {"Invalid Drelkan chat channel.\n", "Неверный канал чата Drelkan.\n"},
    {"Invalid Drelkan chat style.\n", "Неверный стиль чата Drelkan.\n"},
    {"Invalid Drelkan RP mode.\n", "Неверный режим RP в чате Drelkan.\n"},
    {"That container is currently unusable for synchronization reasons.\n",
     "Этот контейнер временно недоступен из-за синхронизации.\n"},
};

}  // namespace

// Designated initializers have to follow the order in which Topic declares its members, so a
// member added here must keep to it.
constinit const Topic gameplay{.exact = exact, .phrases = phrases};

}  // namespace drelkan::russian
