// The pages of the in-game help, which colour codes cut into pieces.
#include "locales/russian/topics.h"

namespace drelkan::russian {
namespace {

// A key must lie wholly between two colour codes, because a code in the middle would break the
// match. The command and the codes around a description are not part of the key and stay in place.
// Some pieces end in a blank, as in "Send a private message to a player ", and the translation
// repeats it so that what follows does not stick to the last word. Matching is by byte: if a help
// page is reworded, even by a comma, that piece appears in English until its key changes too.
constexpr Row phrases[] = {
    {"Player command list:\n", "Команды игрока:\n"},
    {"Moderator command list page 1:\n", "Команды модератора, страница 1:\n"},
    {"Moderator command list page 2:\n", "Команды модератора, страница 2:\n"},
    {"Admin command list page 1:\n", "Команды администратора, страница 1:\n"},
    {"Admin command list page 2:\n", "Команды администратора, страница 2:\n"},
    {"Local OOC chat; without text switches to this channel",
     "Локальный OOC-чат; без текста переключает на этот канал"},
    {"Global OOC chat; without text switches to this channel",
     "Глобальный OOC-чат; без текста переключает на этот канал"},
    {"Whisper / normal speech / shout; without text switches speech channel",
     "Шёпот / обычная речь / крик; без текста переключает канал речи"},
    {"Toggle RP mode", "Включить/выключить RP-режим"},
    {"Choose your chat name color", "Выбрать цвет своего имени в чате"},
    {"Invite a player to become your ally, with your AI followers being more forgiving towards your allies\n",
     "Пригласить игрока в союзники; ваши спутники снисходительнее к союзникам\n"},
    {"Accept an invitation to become a player's ally\n", "Принять приглашение стать союзником игрока\n"},
    {"Leave an alliance with a player\n", "Выйти из союза с игроком\n"},
    {"Send a private message to a player ", "Отправить игроку личное сообщение "},
    {"Send a message written in the third person\n", "Отправить сообщение от третьего лица\n"},
    {"Send a message that only players in your area can read ",
     "Отправить сообщение, которое увидят только игроки поблизости "},
    {"List all players on the server\n", "Показать всех игроков на сервере\n"},
    {"Play an animation on yourself, with a list of valid inputs being provided if you use an invalid one ",
     "Проиграть анимацию своего персонажа; при неверном значении выводится список допустимых "},
    {"Play a certain speech on yourself, with a list of valid inputs being provided if you use invalid ones ",
     "Произнести реплику своим персонажем; при неверных значениях выводится список допустимых "},
    {"Use the following commands to create a custom weapon record entirely from scratch:\n",
     "Чтобы создать запись оружия с нуля, используйте следующие команды:\n"},
};

}  // namespace

// `exact` is left out and takes its default, as the pages are handled piece by piece. A help text
// that reaches the player without colour codes is still covered by the phrases.
constinit const Topic help{.phrases = phrases};

}  // namespace drelkan::russian
