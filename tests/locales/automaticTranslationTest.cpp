/*
 * Tests how English server texts are turned into Russian ones. A TextTemplate matches a whole text
 * against one pattern and rewrites it, and a PhraseTable replaces fixed phrases inside a text.
 * AutomaticTranslation joins them: an exact row ends the work, otherwise the pattern rules run in
 * order on each other's results and the phrases come last. The parts are tried alone first; after
 * that the Russian tables are checked with sample messages and with texts made from their own
 * rules.
 */
#include <gtest/gtest.h>

#include <random>

#include "lib/utils.h"
#include "locales/automaticTranslation.h"
#include "locales/russian/topics.h"

namespace drelkan {
namespace {

TEST(TextTemplate, CapturesTheShortestRunsThatLetTheRestMatch) {
    // In the first case A ends at the first " from ", but B runs to the last period, since the
    // match has to reach the end of the text. In the fourth, the first /join is followed by no
    // digits, so A grows past it. N takes as many digits as it can, but in a1200 it gives the last
    // 0 back to the pattern.
    const struct {
        const char* pattern;
        const char* text;
        // No value means that the template does not match. So it is when N finds no digit, when
        // text is left over, or when ab and ba would have to share the one b of aba. [G] is no
        // known mark and is matched as it stands.
        std::optional<std::string> result;
    } cases[] = {
        {"[A] from [B].", "a from b from c.d.", "a|b from c.d|"},
        {"[A]-[B]", "-", "||"},
        {"[A]-[B]", "x\ny-z\n", "x\ny|z\n|"},
        {"[A]/join [N][B]!", "/join x /join 120#F!", "/join x |#F|120"},
        {"[A][N]0", "a1200", "a||120"},
        {"[A] ally[ws]\n", "x ally ally \t\n\n", "x ally||"},
        {"[N] item[s]", "12 item", "||12"},
        {"[N] item[s]", "12 itemss", std::nullopt},
        {"[N] item[s]", " items", std::nullopt},
        {"[N] item[s]", "x12 items", std::nullopt},
        {"ab[A]ba", "aba", std::nullopt},
        {"[G] [A]", "[G] hi", "hi||"},
    };
    for (const auto& [pattern, text, result] : cases) {
        // This replacement shows all three captures at once; a mark that the pattern lacks comes
        // out empty.
        EXPECT_EQ(TextTemplate({pattern, "[A]|[B]|[N]"}).rewrite(text), result) << pattern << " on " << text;
    }
}

TEST(PhraseTable, AgreesWithReplacingEachPhraseInTurnLongestFirst) {
    // The fixed seed repeats the same texts, so a failing round can be run again.
    std::mt19937 random(1);
    // So few letters make phrases overlap, and make replacements bring in further phrases.
    const auto word = [&](std::size_t length) {
        std::string text(length, ' ');
        // The third letter is a lone UTF-8 lead byte, so the table has to work on bytes and not on
        // whole characters.
        for (char& letter : text) letter = "ab\xD0"[random() % 3];
        return text;
    };
    for (int round = 0; round < 500; ++round) {
        const std::string text = word(random() % 30);
        std::string expected = text;
        Texts phrases;
        // One phrase for each length from 5 down to 1: none is a duplicate, and longest first is a
        // clear order. Translations have 0 to 6 letters, so a phrase may also vanish.
        for (std::size_t length = 5; length > 0; --length) {
            const auto& [phrase, translation] = *phrases.emplace(word(length), word(random() % 7)).first;
            // The slow way, one full pass for each phrase over the result of the one before. It
            // defines what the table has to give.
            expected = replaceAll(expected, phrase, translation);
        }
        ASSERT_EQ(PhraseTable(phrases).replaceIn(text), expected) << "round " << round;
    }
}

TEST(AutomaticTranslation, AnExactRowEndsItWhileRulesFeedEachOtherAndThePhrases) {
    // "one catfish" has no exact row. The first rule does not fit yet, the second makes "two
    // catfish", the third "three catfish", and the phrases make "3 котfish". The first rule is not
    // tried again, or "never" would appear. The exact row that maps "one cat" to itself keeps all
    // of this away from it, and the empty phrase must insert nothing.
    AutomaticTranslation translation({
        .exact = {{"one cat", "one cat"}},
        .patterns = {{"two [A]", "never [A]"}, {"one [A]", "two [A]"}, {"two [A]", "three [A]"}},
        .phrases = {{"three", "3"}, {"cat", "кот"}, {"", "!"}},
    });
    EXPECT_EQ(translation.translate("one cat"), "one cat");
    EXPECT_EQ(translation.translate("one catfish"), "3 котfish");
}

TEST(AutomaticTranslation, TranslatesTextsAsTheirSendersWriteThem) {
    // Colour codes, names, numbers and line ends have to pass through. The two confiscation rows
    // show that a missing period at the end still matches. The row ending in half a character
    // holds the word Back, which is translated when it stands alone as a button, and must come
    // back unchanged to the last byte.
    const std::pair<const char*, const char*> cases[] = {
        {"Enter your password:", "Введите пароль:"},
        {"1 connected player", "Подключено игроков: 1"},
        {"12 loaded cells", "Загружено ячеек: 12"},
        {"Bob (1) has joined the server.\n", "Игрок Bob (1) подключился к серверу.\n"},
        {"Bob has joined the server, from the same IP address as Al.\n",
         "Bob подключился к серверу, с того же IP-адреса, что и Al.\n"},
        {"All IP addresses stored for Bob are now unbanned.\n", "Все IP-адреса игрока Bob разблокированы.\n"},
        {"Cell \"-3, 2\" isn't loaded!\n", "Ячейка «-3, 2» не загружена!\n"},
        {"There is no console command stored for player 12. Please run /storeconsole on them first.\n",
         "Для игрока 12 нет сохранённой консольной команды.\n"},
        {"You've confiscated gold_001 from Bob\n", "Вы изъяли gold_001 у Bob.\n"},
        {"You've confiscated gold_001 from Bob.\n", "Вы изъяли gold_001 у Bob.\n"},
        {"Record type hat is invalid. Please use one of the following valid types instead: armor, book\n",
         "Тип записи hat недопустим. Используйте один из вариантов: armor, book\n"},
        {"Your base Luck has exceeded the maximum allowed value and been reset to its last recorded one.\n",
         "Базовое значение Luck превысило максимум и было возвращено к последнему сохранённому значению.\n"},
        {"Al (10) has invited you to become their ally. Write #FFFF00/join 10#FFFFFF to accept.\n",
         "Al (10) приглашает вас в союзники. Введите #FFFF00/join 10#FFFFFF, чтобы принять приглашение.\n"},
        {"You have stopped having Bob (1) as your ally \n", "Bob (1) больше не является вашим союзником.\n"},
        {"#FFFF00White pillow#FFFFFF - 1 per 2 folded cloth\n", "#FFFF00Белая подушка#FFFFFF - 1 из 2 отрезов ткани\n"},
        {"Go Back to town\xD0", "Go Back to town\xD0"},
        {"#FFFF00Server owner: Olga\n", "#FFFF00Владелец сервера: Olga\n"},
        {"#FFFF00[House Cleanup]: #008000Cleaned 2 empty cells.#FF0000 Skipped 1 (players inside).\n",
         "#FFFF00[Очистка Домов]: #008000Очищено 2 пустых ячеек.#FF0000 Пропущено 1 (игроки внутри).\n"},
        {"#FFFF00[Cell Reset]: #FF0000Could not restore the backup of Hall. Running the standard reset.\n",
         "#FFFF00[Сброс Ячеек]: #FF0000Не удалось восстановить бэкап для Hall. Выполняется стандартный сброс.\n"},
        {"#FFFFFF2#FFFF00 cells were reset.\n#FFFFFF1#FF0000 cell could not be reset, since players are in it.\n",
         "#FFFFFF2#FFFF00 ячеек было сброшено.\n#FFFFFF1#FF0000 ячейка не могла быть сброшена, так как в ней находятся "
         "игроки.\n"},
        {"#FF8C00Cell backup control: #FFFFFFHall\n\n#FFFF00Status:\n#FFFFFF  - House: #FF0000No\n"
         "#FFFFFF  - Backup: #40E0D0Present\n#FFFFFF  - Reset timer: #FFFF00Ready to be reset\n\n#FFFF00Choose an "
         "action:",
         "#FF8C00Управление бэкапом ячейки: #FFFFFFHall\n\n#FFFF00Состояние:\n#FFFFFF  - Дом: #FF0000Нет\n"
         "#FFFFFF  - Бэкап: #40E0D0Есть\n#FFFFFF  - Таймер сброса: #FFFF00Готова к сбросу\n\n#FFFF00Выберите "
         "действие:"},
    };
    // One object translates all rows, so a text must not influence the one after it.
    AutomaticTranslation translation(russian::automaticTables());
    for (const auto& [english, translated] : cases) EXPECT_EQ(translation.translate(english), translated);
}

TEST(AutomaticTranslation, NoRuleIsShadowedByAnEarlierOneOrRewrittenByALaterOne) {
    // Turns a pattern into a sample text: "[N] item[s]" becomes "42 item". The capture marks are
    // lower-cased to [a], [b] and [c], which are plain text and stay the same on both sides, and
    // the optional parts are left out.
    const auto fill = [](std::string text) {
        for (const char* mark : {"[A]", "[B]", "[C]"}) text = replaceAll(text, mark, toLower(mark));
        for (const char* mark : {"[s]", "[.]", "[ws]", "[rest]"}) text = replaceAll(text, mark, "");
        return replaceAll(text, "[N]", "42");
    };
    const AutomaticTables tables = russian::automaticTables();
    AutomaticTranslation translation(tables);
    for (const auto& [pattern, replacement] : tables.patterns) {
        // Fails if an earlier rule catches the sample, or if a later rule or a phrase changes the
        // finished result.
        EXPECT_EQ(translation.translate(fill(pattern)), fill(replacement));
    }
}

}  // namespace
}  // namespace drelkan
