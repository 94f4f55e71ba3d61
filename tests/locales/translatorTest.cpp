/*
 * Tests the Translator, which stands between the server and the host and rewrites chat and dialogs
 * into the language of whoever reads them. Each test sends through it and compares the calls that
 * reach the host. The roster decides who reads a broadcast. Control lines and the quest transport
 * dialog must pass unchanged, and a chat filter may take messages before they are translated.
 */
#include "core/controlLine.h"
#include "fixture.h"
#include "locales/translator.h"

namespace drelkan {
namespace {

class TranslatorTest : public LocalesTest {
protected:
    TranslatorTest() { roster.languages = {{english, Language::EN}, {russian, Language::RU}}; }

    Translator output{core(), roster};
};

TEST_F(TranslatorTest, EveryDialogIsTranslatedForItsReader) {
    output.MessageBox(english, -1, "Recovering");
    output.MessageBox(russian, -1, "Recovering");
    // The buttons are translated one by one between the semicolons. Empty ones stay, so the others
    // keep their positions.
    output.CustomMessageBox(russian, 7, "Recovering", ";Back;;OK;Exit;");
    output.InputDialog(russian, 7, "Back", "Exit");
    output.PasswordDialog(russian, 7, "Enter your password:", "Exit");
    // Rows of a list are not handled like buttons: Back stays as it is here, though the dialogs
    // above translate it.
    output.ListBox(russian, 7, "2 items", "Back\nToggle RP mode");

    EXPECT_THAT(calls("MessageBox"), ElementsAre(Values{0, -1, "Recovering"}, Values{1, -1, "Восстановление"}));
    EXPECT_THAT(calls("CustomMessageBox"), ElementsAre(Values{1, 7, "Восстановление", ";Назад;;OK;Выход;"}));
    EXPECT_THAT(calls("InputDialog"), ElementsAre(Values{1, 7, "Назад", "Выход"}));
    EXPECT_THAT(calls("PasswordDialog"), ElementsAre(Values{1, 7, "Введите пароль:", "Выход"}));
    EXPECT_THAT(calls("ListBox"), ElementsAre(Values{1, 7, "Предметов: 2", "Back\nВключить/выключить RP-режим"}));
}

TEST_F(TranslatorTest, ABroadcastIsSplitOnlyWhenItsReadersNeedDifferentTexts) {
    // No translation exists for this text, so one broadcast serves both readers.
    output.SendMessage(english, "Hello", true);
    // The last argument leaves the sender out. Only the Russian player reads this, and one
    // translated broadcast is enough.
    output.SendMessage(english, "Back", true, true);
    // Meant for the sender alone and yet without the sender, so it has no reader and makes no
    // call.
    output.SendMessage(english, "Nobody reads this", false, true);
    roster.languages.erase(english);
    output.SendMessage(russian, "Exit", true, true);
    EXPECT_THAT(calls("SendMessage"), ElementsAre(Values{0, "Hello", true, false}, Values{0, "Назад", true, true},
                                                  Values{1, "Exit", true, true}));

    // The two readers need different texts, so each gets a message of their own. The sender counts
    // as a reader even though the roster no longer lists them.
    output.SendMessage(english, "Back", true);
    EXPECT_THAT(calls("SendMessageTo"), UnorderedElementsAre(Values{0, 0, "Back"}, Values{0, 1, "Назад"}));
    EXPECT_THAT(calls("SendMessage"), SizeIs(3));
}

TEST_F(TranslatorTest, HiddenLinesAndTheQuestTransportArriveByteForByte) {
    // Texts that are translated in ordinary chat or dialogs, used here as names; a translation
    // would damage the data.
    for (const char* name : {"Bob has joined the server.", "Toggle RP mode", "Welcome to Drelkan!"}) {
        forget();
        const std::string line = ControlLine("GROUP").text(name).line();
        output.SendMessage(russian, line);
        output.CustomMessageBox(russian, questTransportGuiId, name, "");
        EXPECT_THAT(calls("SendMessage"), ElementsAre(Values{1, line, false, false}));
        EXPECT_THAT(calls("CustomMessageBox"), ElementsAre(Values{1, -35036, name, ""}));
    }
}

TEST_F(TranslatorTest, TheFilterSeesChatBeforeTranslationAndCanBeBypassed) {
    // Keeps the messages and passes nothing on, so whatever reaches the host has gone round it.
    struct Withholder final : ChatSink {
        void SendMessage(Pid, std::string_view message, bool, bool) override { lines.emplace_back(message); }
        Strings lines;
    } filter;
    output.installFilter(filter);

    output.SendMessage(russian, "Back");
    // Goes past the filter but is still translated.
    output.unfiltered().SendMessage(russian, "Exit");
    EXPECT_THAT(filter.lines, ElementsAre("Back"));
    EXPECT_THAT(calls("SendMessage"), ElementsAre(Values{1, "Выход", false, false}));
}

}  // namespace
}  // namespace drelkan
