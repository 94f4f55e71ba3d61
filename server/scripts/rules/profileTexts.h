// What the profile says. It goes by the client's own language, whatever the server's is.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "player/base.h"

namespace drelkan::profileTexts {

// One message in two languages, called like a function with its reader and its values. Any
// language but Russian gets the English text. As the text is chosen at run time, the compiler does
// not check the placeholders: both versions must take the same values in the same order, and a
// placeholder without a value throws when the message is built.
struct Text {
    std::string_view english;
    std::string_view russian;

    template <typename... Args>
    std::string operator()(const BasePlayer& reader, const Args&... args) const {
        return fmt::format(fmt::runtime(reader.language == Language::RU ? russian : english), args...);
    }
};

// Takes the time played, deaths, arrests, level, unlock level and slot lines, in that order. No
// space precedes the last placeholder because the slot lines start with a line break.
inline constexpr Text page{
    "PROFILE\n\nTime played: {}\nDeaths: {}\nArrests: {}\nLevel: {}\n\nReturn points (lvl {}):{}",
    "ПРОФИЛЬ\n\nВ игре: {}\nСмертей: {}\nАрестов: {}\nУровень: {}\n\nТочки возврата (ур. {}):{}"};
// Appended to the finished page, hence the blank line at its start.
inline constexpr Text lockedNote{"\n\nThey unlock automatically at level {}.",
                                 "\n\nОткроются автоматически на {} уровне."};
// The order is bound to `ProfileButton`, in both languages.
inline constexpr Text pageButtons{"Return points;Refresh;Delete profile;Close",
                                  "Точки возврата;Обновить;Удалить профиль;Закрыть"};
inline constexpr Text emptySlot{"empty", "пусто"};

// The number and names of the slots are written out here, so they must follow `slotNames`.
inline constexpr Text unlocked{"Level {}! Three return-point slots are now unlocked: A, B and C.",
                               "{} уровень! Открыты три точки возврата: A, B и C."};
inline constexpr Text stillLocked{"Return points unlock at level {}.", "Точки возврата откроются на {} уровне."};
inline constexpr Text returnPoints{"RETURN POINTS\nChoose a slot. Save stores your current position.\n{}",
                                   "ТОЧКИ ВОЗВРАТА\nВыберите слот. «Записать» сохраняет текущую позицию.\n{}"};
// A save and a return for each slot, then the way back: `answerReturnPoints` works out slot and
// action from the position alone.
inline constexpr Text returnButtons{"A: save;A: return;B: save;B: return;C: save;C: return;Back",
                                    "A: записать;A: вернуться;B: записать;B: вернуться;C: записать;C: вернуться;Назад"};
inline constexpr Text slotSaved{"Return point {} saved.", "Точка {} сохранена."};
inline constexpr Text slotIsEmpty{"This slot is empty.", "Этот слот пуст."};
// The seconds arrive already formatted as text.
inline constexpr Text tooSoon{"Return available in {} sec.", "Возврат будет доступен через {} сек."};

inline constexpr Text confirmation{
    "DELETE PROFILE\n\nProfile: {}\n\nYour character, statistics, return points and password will be erased.\n"
    "You will be disconnected.\nAfterwards the same name can be registered again from scratch.\n\n"
    "This cannot be undone.",
    "УДАЛЕНИЕ ПРОФИЛЯ\n\nПрофиль: {}\n\nБудут стёрты персонаж, статистика, точки возврата и пароль.\n"
    "Вас отключит от сервера.\nПосле этого на то же имя можно будет создать новый профиль.\n\n"
    "Это действие необратимо."};
// The first button must stay the deleting one, as `confirmButton` is 0.
inline constexpr Text confirmationButtons{"Delete profile;Cancel", "Удалить профиль;Отмена"};
inline constexpr Text passwordQuestion{"Confirm deletion: enter your current password.",
                                       "Подтвердите удаление: введите текущий пароль."};
inline constexpr Text wrongPassword{"Incorrect password. Profile was not deleted.",
                                    "Неверный пароль. Профиль не удалён."};
// Told before the confirmation and again after the password, as is the next text.
inline constexpr Text ownerStays{"The server owner's profile cannot be deleted.",
                                 "Профиль владельца сервера удалить нельзя."};
inline constexpr Text jsonOnly{"In-game profile deletion currently supports JSON profiles only.",
                               "Удаление профиля через интерфейс сейчас поддерживается только для JSON-профилей."};
// The reason is the system's error text, which is not translated here.
inline constexpr Text removalFailed{"Could not delete profile file: {}", "Не удалось удалить файл профиля: {}"};
// Sent as a chat message and not as a box, so it ends its own line.
inline constexpr Text deleted{"Profile deleted. Reconnect to create a new password and character.\n",
                              "Профиль удалён. Подключитесь снова, чтобы создать новый пароль и персонажа.\n"};

}  // namespace drelkan::profileTexts
