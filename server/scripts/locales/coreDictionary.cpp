/*
 * Builds the full dictionary of the core space and the smaller one that Localization::Get turns to
 * when a core lookup finds no text. Both take the common rows and add a table of their own. The
 * full one also carries the automatic tables for finished English texts, extended by rows whose
 * keys are the operator's configured texts.
 */
#include "core/config.h"
#include "locales/builtInDictionaries.h"
#include "locales/russian/topics.h"

namespace drelkan {
namespace {

// The dictionary and its fallback agree on these.
constexpr KeyedText commonTexts[] = {
    {"command_required", "Please enter a command after /.\n", "После символа / укажите команду.\n"},
    {"command_invalid", "Unknown command. Use /help for the command list.\n",
     "Неизвестная команда. Используйте /help для списка команд.\n"},
    {"login_dialog_title", "Enter your password:", "Введите пароль:"},
    {"register_dialog_title", "Create new password:", "Создайте новый пароль:"},
    {"register_dialog_note", "Use a unique password for this server.",
     "Используйте уникальный пароль для этого сервера."},
    {"login_success", "{PaleGreen}You have successfully logged in.\n{Default}",
     "{PaleGreen}Вы успешно авторизовались.\n{Default}"},
    {"register_success", "{PaleGreen}You have successfully registered.\n{Default}",
     "{PaleGreen}Вы успешно зарегистрировались.\n{Default}"},
    {"incorrect_password", "{RosyBrown}Incorrect password!\n{Default}", "{RosyBrown}Неверный пароль!\n{Default}"},
    {"password_empty", "{RosyBrown}Password can not be empty.\n{Default}",
     "{RosyBrown}Пароль не может быть пустым.\n{Default}"},
    {"registration_unavailable", "{RosyBrown}The server cannot create accounts at the moment.\n{Default}",
     "{RosyBrown}Сервер сейчас не может создавать учётные записи.\n{Default}"},
    {"account_banned", "{RosyBrown}{name}{Default} is banned from this server.\n",
     "{RosyBrown}{name}{Default} заблокирован на этом сервере.\n"},
    {"auth_failed", "{RosyBrown}{name}{Default} failed to log in.\n",
     "{RosyBrown}{name}{Default} не успел авторизоваться.\n"},
    {"chat_instructions", "[Chat - Y] [Hide chat - F5] [All available commands - /help]\n",
     "[Написать в чат - Y] [Скрыть чат - F5] [Все доступные команды - /help]\n"},
    {"startup_welcome", " \n", " \n"},
    {"account_unknown",
     "{RosyBrown}The server cannot check your account right now. Please try again in a moment.\n{Default}",
     "{RosyBrown}Сервер сейчас не может проверить вашу учётную запись. Попробуйте ещё раз чуть позже.\n{Default}"},
    {"player_joined", "{PaleGreen}{name} joined the server.\n{Default}",
     "{PaleGreen}{name} зашёл(ла) на сервер.\n{Default}"},
};

// Four keys also stand in the fallback table with other wording: welcome_login, welcome_register,
// max_ip_clients and player_left. The remaining ones have no fallback, so a core dictionary
// without them gives an empty text. Get asks the settings before this table, so the two welcome
// rows serve when the settings have no such text.
constexpr KeyedText dictionaryTexts[] = {
    {"language_detected", "Client language detected: {language}", "Определён язык клиента: {language}"},
    {"welcome_login", "Welcome to the server\nDrelkan, {name}\nPlayers online: {count}.\n",
     "Добро пожаловать на сервер\nDrelkan, {name}\nНа сервере сейчас {count} игрок(ов).\n"},
    {"welcome_register", "Welcome to the server\nDrelkan, {name}\nPlayers online: {count}.\n",
     "Добро пожаловать на сервер\nDrelkan, {name}\nНа сервере сейчас {count} игрок(ов).\n"},
    {"max_ip_clients",
     "{RosyBrown}{name}{MediumSeaGreen} was kicked: the server allows up to {max} clients from one IP "
     "address.\n{Default}",
     "{RosyBrown}{name}{MediumSeaGreen} был кикнут: сервер допускает максимум {max} клиентов с одного IP "
     "адреса.\n{Default}"},
    {"friendly_fire_disabled", "Friendly fire is disabled.", "Дружественный огонь отключён."},
    {"friendly_fire_enabled", "Friendly fire is enabled.", "Дружественный огонь включён."},
    {"friendly_fire_group", "Friendly fire is blocked between group allies.",
     "Дружественный огонь между союзниками группы заблокирован."},
    {"private_caius_instance_notice",
     "This is your private instance of Caius Cosades' house.\nOther players have their own separate copy. This cell is "
     "excluded from the hourly reset.",
     "Это ваш личный инстанс дома Кая Косадеса.\nУ каждого игрока своя отдельная копия. Эта ячейка исключена из "
     "ежечасного сброса."},
    {"player_left", "{DarkSalmon}{name} left the server.\n{Default}",
     "{DarkSalmon}{name} покинул(а) сервер.\n{Default}"},
};

// The welcome rows use {seconds} besides {name} and {count}, unlike their namesakes above. A
// caller has to pass all three, because it can't tell which table will answer.
constexpr KeyedText fallbackTexts[] = {
    {"welcome_login",
     "{SkyBlue}Welcome to the server\nDrelkan, {Turquoise}{name}{Default}\nPlayers online: {count}.\nYou have "
     "{seconds} sec. to log in.\n",
     "{SkyBlue}Добро пожаловать на сервер\nDrelkan, {Turquoise}{name}{Default}\nНа сервере сейчас {count} "
     "игрок(ов).\nУ вас есть {seconds} сек. чтобы авторизоваться.\n"},
    {"welcome_register",
     "{SkyBlue}Welcome to the server\nDrelkan, {Turquoise}{name}{Default}\nPlayers online: {count}.\nYou have "
     "{seconds} sec. to register.\n",
     "{SkyBlue}Добро пожаловать на сервер\nDrelkan, {Turquoise}{name}{Default}\nНа сервере сейчас {count} "
     "игрок(ов).\nУ вас есть {seconds} сек. чтобы зарегистрироваться.\n"},
    {"max_ip_clients",
     "{RosyBrown}{name}{Default} was kicked: the server allows up to {max} clients from one IP address.\n",
     "{RosyBrown}{name}{Default} был кикнут: сервер допускает максимум {max} клиентов с одного IP адреса.\n"},
    {"player_left", "{RosyBrown}{name} left the server.\n{Default}", "{RosyBrown}{name} покинул(а) сервер.\n{Default}"},
};

// Each row maps a configured text to what Russian players read instead. The match is on the whole
// text, so the key must equal what is sent, to the last line break.
void addSettingsRows(Texts& exact, const Config& config) {
    if (config.chatWindowInstructionsEN && config.chatWindowInstructions) {
        // Both settings are needed, one as the key and one as the result. Assignment replaces a
        // row that the prepared tables already have for the same text.
        exact[*config.chatWindowInstructionsEN] = *config.chatWindowInstructions;
    }
    // A row that changes nothing keeps the rules and phrases away from the operator's own text.
    if (const auto& text = config.startupScriptsInstructions) exact[*text] = *text;
    if (config.instancedSpawn && config.instancedSpawn->text) {
        // The operator's wording is just the key. The Russian is fixed, so a reworded setting
        // still leads to this same text.
        exact[*config.instancedSpawn->text] =
            "Сетевая игра пропускает несколько минут вступления и помещает вас к первому квестовому персонажу."
            "\n\nВы встретите других игроков после выхода из этой комнаты.";
    }
    // This comes last, so if both spawn settings have the same text, the Russian text of this
    // block holds.
    if (config.noninstancedSpawn && config.noninstancedSpawn->text) {
        exact[*config.noninstancedSpawn->text] =
            "Сетевая игра пропускает стандартное создание персонажа."
            "\n\nПоэтому в начале у вас уже находится посылка для Кая Косадеса.";
    }
}

}  // namespace

Dictionary coreDictionary(const Config& config) {
    Dictionary dictionary{.automatic = russian::automaticTables()};
    // Has to follow the prepared tables, so that the rows from the settings replace equal keys
    // there. The addTexts calls below fill other maps and don't depend on this step.
    addSettingsRows(dictionary.automatic.exact, config);
    addTexts(dictionary, commonTexts);
    addTexts(dictionary, dictionaryTexts);
    return dictionary;
}

// Needs no settings and leaves the automatic tables empty, as it serves lookups by key alone. Get
// builds it anew at each miss in the core space.
Dictionary coreFallbackDictionary() {
    Dictionary dictionary;
    addTexts(dictionary, commonTexts);
    addTexts(dictionary, fallbackTexts);
    return dictionary;
}

}  // namespace drelkan
