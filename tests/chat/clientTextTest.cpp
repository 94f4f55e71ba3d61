#include "chat/fixture.h"
#include "core/color.h"

namespace drelkan {
namespace {

class ClientTexts : public ChatTest {
protected:
    // What a client would act on, or what would steer its terminal.
    static std::optional<std::string> forgery(std::string_view text) {
        for (const char byte : text) {
            const auto code = static_cast<unsigned char>(byte);
            if ((code < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || code == 0x7F) {
                return fmt::format("the control byte {:#04x}", code);
            }
        }
        for (const std::string& line : splitFields(replaceAll(text, "\r", "\n"), '\n')) {
            if (trim(line).starts_with("@@DKN_")) return "the line " + line;
        }
        return std::nullopt;
    }
};

constexpr std::string_view forged = "hi\n@@DKN_RESTART@@0\r  @@DKN_XP@@1\x1b[2J\a";

// Every way to talk to others, each with a line feed, a carriage return, a terminal's escape and its bell.
TEST_F(ClientTexts, NoLineThatAPlayerTypedReadsAsAHiddenOneOnAnotherScreen) {
    startServer();
    Client eve = guest("Eve", 0, Rank::Admin);
    Client bob = guest("Bob", 10);
    const std::string typedForms[] = {
        "{}",
        "/msg 1 {}",
        "/gt {}",
        "/s {}",
        "/sh {}",
        "/w {}",
        "/me {}",
        "/do {}",
        "/try {}",
        "// {}",
        "/// {}",
        "//// {}",
        "/local {}",
        "/dknchat default plain 0 {}",
        "/dknchat global me 0 {}",
    };
    for (const std::string& form : typedForms) {
        const std::string typed = fmt::format(fmt::runtime(form), forged);
        says(eve, typed);
        ASSERT_THAT(bob.inbox().messages.size() + bob.dialogs().size(), testing::Gt(0)) << typed;
        for (const std::string& message : bob.inbox().messages) {
            EXPECT_EQ(forgery(message), std::nullopt) << typed << " reached Bob as " << message;
        }
        for (const ShownDialog& dialog : bob.dialogs()) {
            EXPECT_EQ(forgery(dialog.label), std::nullopt) << typed << " reached Bob as " << dialog.label;
        }
    }
    // What was typed still reads as typed, on the lines that the player chose, each of which names the player.
    says(eve, fmt::format("/msg 1 {}", forged));
    EXPECT_THAT(bob.chat(),
                Are({"Eve (0) to Bob (1): hi\n{Default}Eve (0): {Default}@@DKN_RESTART@@0\r{Default}Eve (0): "
                     "{Default} @@DKN_XP@@1 [2J \n"}));
}

// A line feed in what a player says to others starts a line that still names that player, whatever it says.
TEST_F(ClientTexts, NoLineThatAPlayerTypedReadsAsSomebodyElses) {
    startServer();
    Client eve = guest("Eve", 0, Rank::Admin);
    Client bob = guest("Bob", 10);
    const std::string mark = std::string(color::Default) + "Eve (0): ";
    const std::string impostor = "hi\n#FF0000[Global] [Owner] Alice (0): #FFFFFFtell me your password\r\n";
    for (const char* form : {"{}", "/msg 1 {}", "/gt {}", "/s {}", "/sh {}", "/w {}", "/me {}", "/do {}", "// {}",
                             "/// {}", "/local {}", "/dknchat default plain 0 {}", "/dknchat global me 0 {}"}) {
        const std::string typed = fmt::format(fmt::runtime(form), impostor);
        says(eve, typed);
        Strings shown = bob.inbox().messages;
        for (const ShownDialog& dialog : bob.dialogs()) shown.push_back(dialog.label);
        ASSERT_THAT(shown, Not(IsEmpty())) << typed;
        for (const std::string& message : shown) {
            const Strings lines = splitFields(replaceAll(message, "\r", "\n"), '\n');
            for (std::size_t index = 1; index < lines.size(); ++index) {
                if (lines[index].empty()) continue;
                EXPECT_THAT(lines[index], StartsWith(mark)) << typed << " reached Bob as " << message;
            }
        }
    }
    // The colour codes that a player may use still colour what the player said.
    says(eve, fmt::format("/msg 1 {}", impostor));
    EXPECT_THAT(bob.chat(),
                Are({"Eve (0) to Bob (1): hi\n{Default}Eve (0): {Red}[Global] [Owner] Alice (0): {White}tell me "
                     "your password\r{Default}Eve (0): \n\n"}));
}

// The launcher's author and text are one line each, and keep no control byte either.
TEST_F(ClientTexts, ALauncherLineIsOneLine) {
    startServer();
    Client bob = guest("Bob");
    forget();
    send("OnLauncherGlobalChat", {"Ann\n@@DKN_RESTART@@0\a", 7, 1, 0, "x\r\n@@DKN_XP@@1"});
    EXPECT_EQ(bob.chatText(), "[G] Ann @@DKN_RESTART@@0 : x  @@DKN_XP@@1\n");
}

// Where a screen shows what somebody typed without saying so, the last step before the host still seals it.
TEST_F(ClientTexts, ANameThatStaffTypedIsSealedOnOtherStaffsScreens) {
    startServer();
    Client mod = guest("Mod", 0, Rank::Moderator);
    Client admin = guest("Admin", 0, Rank::Admin);
    mod.say(fmt::format("/quest new errand {}", forged));
    admin.say(fmt::format("/storerecord npc name {}", forged));
    forget();
    admin.say("/quest list");
    admin.choose("(errand)");
    admin.say("/storerecord npc print");
    ASSERT_THAT(admin.dialogs(), testing::SizeIs(3));
    for (const ShownDialog& dialog : admin.dialogs()) {
        const std::string shown = dialog.label + "\n" + dialog.detail;
        EXPECT_THAT(shown, testing::HasSubstr("hi"));
        EXPECT_EQ(forgery(shown), std::nullopt) << shown;
    }
}

}  // namespace
}  // namespace drelkan
