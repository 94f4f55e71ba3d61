// The texts of the role-play chat, the nickname colours and the player roster.
#include "locales/builtInDictionaries.h"

namespace drelkan {
namespace {

// Braces hold two kinds of name here. Colours such as {White} are expanded once, by addTexts,
// while {name}, {message}, {limit} and <text> have different fates: the first three have to come
// through that step unchanged, because Localization::Get fills them at each lookup, and the last
// is plain text for the reader. Both languages of a row must use the same placeholder names, since
// the caller passes one set for either. The try_ keys run from the worst outcome, 0, to the best,
// 3, so the numbers carry meaning and can't be reordered freely.
constexpr KeyedText chatTexts[] = {
    {"channel_whisper", "Whisper mode enabled.", "Включён режим шёпота."},
    {"channel_speak", "Normal speech mode enabled.", "Включён режим обычной речи."},
    {"channel_shout", "Shout mode enabled.", "Включён режим крика."},
    {"channel_global", "Global OOC chat enabled.", "Включён глобальный OOC-чат."},
    {"channel_local_ooc", "Local OOC chat enabled.", "Включён локальный OOC-чат."},
    {"whisper_tag", " [quietly]", " [тихо]"},
    {"shout_tag", " [loudly]", " [громко]"},
    {"rp_enabled",
     "RP mode: ON\nSystem chat is hidden. Only RP players are shown in chat; non-RP player messages arrive as popups.",
     "RP-режим: ВКЛ\nСистемный чат скрыт. В чате видны только RP-игроки; сообщения остальных приходят во всплывающих "
     "окнах."},
    {"rp_disabled", "RP mode: OFF\nSystem and OOC chat are shown again; RP player messages arrive as popups.",
     "RP-режим: ВЫКЛ\nСистемный и OOC-чат снова видны; сообщения RP-игроков приходят во всплывающих окнах."},
    {"popup_enabled", "Popup mode: ON\nPlayer messages arrive as popups.",
     "Всплывающие окна: ВКЛ\nСообщения игроков приходят во всплывающих окнах."},
    {"popup_disabled", "Popup mode: OFF\nPlayer messages appear in the chat window.",
     "Всплывающие окна: ВЫКЛ\nСообщения игроков появляются в окне чата."},
    {"admin_only", "Only administrators can use this command.", "Эта команда доступна только администраторам."},
    {"admin_popup_usage", "Use //// <text> to show a popup to every player.",
     "Введите //// <текст>, чтобы показать сообщение всем игрокам."},
    {"ooc_blocked_in_rp", "OOC chat is not available in RP mode. Use /rp to leave it.",
     "В RP-режиме OOC-чат недоступен. Выйти из режима: /rp."},
    {"rp_required", "Global RP messages need RP mode. Use /rp to enter it.",
     "Глобальные RP-сообщения доступны только в RP-режиме. Включить его: /rp."},
    {"rp_global_from", "{name}{White} announces:\n{message}", "{name}{White} объявляет:\n{message}"},
    {"try_0", "[critical failure]", "[полный провал]"},
    {"try_1", "[failure]", "[неудача]"},
    {"try_2", "[success]", "[успех]"},
    {"try_3", "[critical success]", "[блестящий успех]"},
    // A footer's bytes come out of the room for the message, so both are short.
    {"cross_rp_footer", "\n(RP chat, limit {limit})", "\n(RP-чат, лимит {limit})"},
    {"cross_ooc_footer", "\n(OOC chat, limit {limit})", "\n(OOC-чат, лимит {limit})"},
    {"box_still_open", "That window is still open: answer or close it first.",
     "Это окно ещё открыто: сначала ответьте в нём или закройте его."},
    {"help_title", "{Orange}=== Chat help ===\n\n", "{Orange}=== Справка по чату ===\n\n"},
    {"help_text",
     "{Orange}Channels{White} (your next lines stay on the channel)\n"
     "{Yellow}/s{White} - speak to those nearby\n"
     "{Yellow}/w{White} - whisper\n"
     "{Yellow}/sh{White} - shout\n"
     "{Yellow}//{White} - local out-of-character (OOC) chat\n"
     "{Yellow}///{White} - global OOC chat\n"
     "{Orange}Role-play\n"
     "{Yellow}/me <text>{White} - describe your action\n"
     "{Yellow}/do <text>{White} - describe the scene\n"
     "{Yellow}/try <text>{White} - act with a random outcome\n"
     "{Yellow}/rp{White} - switch RP mode on or off\n"
     "{Yellow}/rp <text>{White} - announce to everyone (in RP mode)\n"
     "{Orange}Appearance\n"
     "{Yellow}/color{White} - choose your nickname color\n"
     "{Yellow}/popup{White} - show messages as popups\n"
     "{Yellow}*text*{White} - emphasis\n"
     "{Yellow}(((text))){White} - a popup of its own\n"
     "{Red}\\r {DarkSeaGreen}\\g {SkyBlue}\\b {Yellow}\\y {White}\\w {Silver}\\s {Default}\\d{White} - text color\n"
     "{Yellow}//// <text>{White} - a popup for everyone (administrators)",
     "{Orange}Каналы{White} (следующие сообщения идут в тот же канал)\n"
     "{Yellow}/s{White} - говорить с теми, кто рядом\n"
     "{Yellow}/w{White} - шептать\n"
     "{Yellow}/sh{White} - кричать\n"
     "{Yellow}//{White} - локальный неигровой (OOC) чат\n"
     "{Yellow}///{White} - глобальный OOC-чат\n"
     "{Orange}Отыгрыш\n"
     "{Yellow}/me <текст>{White} - описать своё действие\n"
     "{Yellow}/do <текст>{White} - описать обстановку\n"
     "{Yellow}/try <текст>{White} - действие со случайным исходом\n"
     "{Yellow}/rp{White} - включить или выключить RP-режим\n"
     "{Yellow}/rp <текст>{White} - объявление для всех (в RP-режиме)\n"
     "{Orange}Оформление\n"
     "{Yellow}/color{White} - выбрать цвет никнейма\n"
     "{Yellow}/popup{White} - показывать сообщения во всплывающих окнах\n"
     "{Yellow}*текст*{White} - выделение\n"
     "{Yellow}(((текст))){White} - отдельное всплывающее окно\n"
     "{Red}\\r {DarkSeaGreen}\\g {SkyBlue}\\b {Yellow}\\y {White}\\w {Silver}\\s {Default}\\d{White} - цвет текста\n"
     "{Yellow}//// <текст>{White} - окно для всех игроков (администраторы)"},
};

// Russian needs three forms after a number, which is why there are three day keys: 1 день, 2 дня,
// 5 дней, and again 21 день but 11 дней. English has two forms and repeats "days" under day_few
// and day_many, so one choice of key serves both languages. Dropping the English day_many as a
// duplicate would leave an English lookup of it with no text. The list_ rows are bare words
// without colons, numbers or placeholders; whoever builds the list has to add those. The count in
// players_online is filled at lookup.
constexpr KeyedText rosterTexts[] = {
    {"players_online", "Players online: {count}", "Игроков в сети: {count}"},
    {"unknown_race", "Unknown race", "Неизвестная раса"},
    {"list_level", "lvl", "ур."},
    {"list_location", "Location", "Локация"},
    {"list_region", "Region", "Регион"},
    {"list_hidden", "Hidden", "Скрыто"},
    {"list_ping", "Ping", "Пинг"},
    {"list_on_server", "On server", "На сервере"},
    {"list_online", "Online", "В сети"},
    {"list_hour", "h", "ч"},
    {"list_min", "min", "мин"},
    {"list_less_minute", "less than a minute", "меньше минуты"},
    {"day_one", "day", "день"},
    {"day_few", "days", "дня"},
    {"day_many", "days", "дней"},
    {"ghost_marker", "[Ghost mode]", "[Режим призрака]"},
    {"ghost_enabled", "Ghost mode: ON\nThe player list hides where you are.",
     "Режим призрака: ВКЛ\nСписок игроков скрывает, где вы находитесь."},
    {"ghost_disabled", "Ghost mode: OFF\nThe player list shows where you are.",
     "Режим призрака: ВЫКЛ\nСписок игроков показывает, где вы находитесь."},
};

// The names are numbered from 01 to 40 in pairs: an odd number has a colour and the even number
// after it the darker one, as 07 is "Khaki" and 08 "Dark khaki". The number in the key has two
// digits, so a caller must pad it: color_name_7 is not found, color_name_07 is. In color_selected,
// {index} and {name} are filled at lookup; with 7 and the English name it reads "Selected color:
// [7] Khaki". That name is a separate lookup, which has to use the same language as the sentence
// around it.
constexpr KeyedText colorTexts[] = {
    {"color_menu_title", "{White}=== Choose nickname color ===\n\n{Gray}Select a color from the list",
     "{White}=== Выберите цвет никнейма ===\n\n{Gray}Выберите цвет из списка"},
    {"color_selected", "Selected color: [{index}] {name}", "Выбран цвет: [{index}] {name}"},
    {"color_name_01", "Sky blue", "Небесно-голубой"},
    {"color_name_02", "Dark sky blue", "Тёмный небесно-голубой"},
    {"color_name_03", "Medium sea green", "Морская зелень"},
    {"color_name_04", "Dark sea green", "Тёмная морская зелень"},
    {"color_name_05", "Pink", "Розовый"},
    {"color_name_06", "Dark pink", "Тёмно-розовый"},
    {"color_name_07", "Khaki", "Хаки"},
    {"color_name_08", "Dark khaki", "Тёмный хаки"},
    {"color_name_09", "Salmon", "Лососевый"},
    {"color_name_10", "Dark salmon", "Тёмно-лососевый"},
    {"color_name_11", "Turquoise", "Бирюзовый"},
    {"color_name_12", "Dark turquoise", "Тёмно-бирюзовый"},
    {"color_name_13", "Goldenrod", "Золотистый"},
    {"color_name_14", "Dark goldenrod", "Тёмно-золотистый"},
    {"color_name_15", "Rosy brown", "Розово-коричневый"},
    {"color_name_16", "Dark rosy brown", "Тёмный розово-коричневый"},
    {"color_name_17", "Thistle", "Чертополох"},
    {"color_name_18", "Dark thistle", "Тёмный чертополох"},
    {"color_name_19", "Mint", "Мятный"},
    {"color_name_20", "Dark mint", "Тёмно-мятный"},
    {"color_name_21", "Honeydew", "Медвяная роса"},
    {"color_name_22", "Dark honeydew", "Тёмная медвяная роса"},
    {"color_name_23", "Light steel blue", "Светло-стальной"},
    {"color_name_24", "Dark light steel blue", "Приглушённый стальной"},
    {"color_name_25", "Plum", "Сливовый"},
    {"color_name_26", "Dark plum", "Тёмно-сливовый"},
    {"color_name_27", "Peach puff", "Персиковый"},
    {"color_name_28", "Dark peach puff", "Тёмно-персиковый"},
    {"color_name_29", "Wheat", "Пшеничный"},
    {"color_name_30", "Dark wheat", "Тёмно-пшеничный"},
    {"color_name_31", "Burly wood", "Древесный"},
    {"color_name_32", "Dark burly wood", "Тёмно-древесный"},
    {"color_name_33", "Pale goldenrod", "Бледно-золотистый"},
    {"color_name_34", "Dark pale goldenrod", "Приглушённый золотистый"},
    {"color_name_35", "Antique white", "Античный белый"},
    {"color_name_36", "Dark antique white", "Тёмный античный белый"},
    {"color_name_37", "Moccasin", "Мокасиновый"},
    {"color_name_38", "Dark moccasin", "Тёмно-мокасиновый"},
    {"color_name_39", "Light sky blue", "Светло-голубой"},
    {"color_name_40", "Dark light sky blue", "Приглушённый голубой"},
};

}  // namespace

// Builds a new dictionary at each call and hands it over by value, so the caller may change its
// copy without touching these tables. Localization registers it under the space coreChat. That
// space has no built-in fallback: a key that is missing from the three tables gives the player an
// empty text and the log one error, so a key must be renamed here and at its callers together.
Dictionary coreChatDictionary() {
    // The automatic tables stay empty. These texts are found by key in either language, and
    // nothing here adds to the translation of finished English texts.
    Dictionary dictionary;
    // The three tables have no key in common, so their order does not matter now. If a key were
    // added to two of them, the later call would replace both its English and its Russian text.
    addTexts(dictionary, chatTexts);
    addTexts(dictionary, rosterTexts);
    addTexts(dictionary, colorTexts);
    return dictionary;
}

}  // namespace drelkan
