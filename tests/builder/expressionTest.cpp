/*
 * Checks the /anim and /speech commands by comparing what the host is asked to play with what was
 * typed. Race, gender and required data files decide which names are accepted. Each case joins a
 * new character, types one line and reads either the host call or the refusal in chat.
 */
#include "support/gameTest.h"

namespace drelkan {
namespace {

constexpr int female = 0;
constexpr int male = 1;

class Expression : public GameTest {
protected:
    // The counter gives each character a name of its own, so no case logs in to the account of an
    // earlier one.
    Client character(const std::string& race, int gender) {
        return join(fmt::format("Player{}", ++joined), Rank::Player, {{"GetRace", race}, {"GetIsMale", gender}});
    }

    // What the host was asked to play, or nothing.
    std::string played(const Client& player, const std::string& line, std::string_view function) {
        forget();
        player.say(line);
        const std::vector<Values> asked = calls(function);
        // Exactly one of the two must happen: the host is asked to play and the player reads
        // nothing, or nothing plays and the player is told why.
        EXPECT_EQ(asked.empty(), !player.chat().empty()) << line;
        return asked.empty() ? "" : asked.front().at(1).toString();
    }

    int joined = 0;
};

struct Case {
    std::string race;
    int gender;
    std::string typed;
    std::string expected;
};

TEST_F(Expression, AnAliasPlaysOnlyOnTheBodyThatItDescribes) {
    startServer();
    // The same group can have a different alias on each body: idle4 is scratch_neck on a Nord man
    // and adjust_hair on a Nord woman, and either alias is refused on the other. A group name such
    // as idle9 passes as typed.
    const Case cases[] = {
        {"Nord", male, "scratch_neck", "idle4"},
        {"Nord", male, "adjust_hair", ""},
        {"Nord", male, "Idle2", ""},
        {"Nord", female, "scratch_neck", ""},
        {"Nord", female, "adjust_hair", "idle4"},
        {"Khajiit", male, "idle9", "idle9"},
        {"Khajiit", male, "check_missing_item", ""},
        {"Argonian", female, "adjust_hair", ""},
        {"Argonian", female, "act_confused", "idle9"},
    };
    for (const auto& [race, gender, typed, group] : cases)
        EXPECT_EQ(played(character(race, gender), "/anim " + typed, "PlayAnimation"), group) << race << ' ' << typed;

    const Client beast = character("Khajiit", female);
    beast.say("/a dance");
    EXPECT_EQ(beast.chatText(),
              "That is not a valid animation. Try one of the following:\nexamine_hand, look_behind, scratch_neck, "
              "touch_chin, touch_shoulder, act_confused, look_around, touch_hands\n");
    forget();
    beast.say("/a");
    EXPECT_THAT(beast.chatText(), StartsWith("Use /anim <animation>, with one of these:\nexamine_hand, "));
    forget();
    beast.say("/S");
    EXPECT_THAT(beast.chatText(), StartsWith("Use /speech <type> <number>, with one of these:\n"));
    forget();
    // hit1 is not among the names listed above, yet it is played.
    beast.say("/a hit1");
    EXPECT_THAT(calls("PlayAnimation"), ElementsAre(ElementsAre(_, "hit1", 0, 1, false)));
}

TEST_F(Expression, SpeechNamesAVoiceFileOfTheRaceAndGender) {
    startServer();
    // The path is built from the lower-case race initial, the gender letter and the number padded
    // to three digits, so 5 becomes 005. A tb_ voice lies one folder deeper, in t. The file name
    // can break the pattern, as int_OP003 does for an Argonian. The number must be whole, above
    // zero and within what that race and gender have: 200 exists for Dark Elf men but not women.
    const Case cases[] = {
        {"Argonian", male, "hello 5", R"(Vo\a\m\Hlo_AM005.mp3)"},
        {"Argonian", male, "intruder 3", R"(Vo\a\m\int_OP003.mp3)"},
        {"Argonian", female, "intruder 3", ""},
        {"Argonian", male, "tb_hello 1", ""},
        {"Dark Elf", female, "tb_idle 3", R"(Vo\d\f\tIdl_DF003.mp3)"},
        {"Dark Elf", male, "tb_hello 200", R"(Vo\d\m\tHlo_DM200.mp3)"},
        {"Dark Elf", female, "tb_hello 200", ""},
        {"Dark Elf", male, "bm_idle 1", ""},
        {"Breton", male, "hello 0", ""},
        {"Breton", male, "hello 1.5", ""},
        {"Breton", male, "hello", ""},
        {"Breton", male, "_hello 1", ""},
        {"Dreugh", male, "hello 1", ""},
    };
    for (const auto& [race, gender, typed, path] : cases)
        EXPECT_EQ(played(character(race, gender), "/speech " + typed, "PlaySpeech"), path) << race << ' ' << typed;

    // The ten races have ten different initials, so the first letter alone is enough to tell their
    // folders apart.
    for (const std::string race :
         {"Argonian", "Breton", "Dark Elf", "High Elf", "Imperial", "Khajiit", "Nord", "Orc", "Redguard", "Wood Elf"}) {
        const std::string initial = race.substr(0, 1);
        EXPECT_EQ(played(character(race, female), "/S flee 1", "PlaySpeech"),
                  fmt::format(R"(Vo\{}\f\Fle_{}F001.mp3)", toLower(initial), initial));
    }
}

TEST_F(Expression, OnlyTheVoicesOfRequiredContentAreOffered) {
    // The list of required files is written before the server starts, and each call stops its
    // server again, so the second list is read afresh.
    const auto offeredWith = [&](std::string_view content) {
        writeJson("requiredDataFiles.json", json(content));
        startServer();
        const Client player = character("Imperial", female);
        player.say("/speech");
        const std::string reply = player.chatText();
        stopServer();
        return reply;
    };
    // The file name matches in spite of its letter case. With Tribunal.esm alone an Imperial woman
    // has no voices, so the heading is followed by an empty list.
    EXPECT_THAT(offeredWith(R"([{"morrowind.ESM": []}, {"Bloodmoon.esm": []}])"),
                EndsWith("thief 1-4, bm_attack 1-8, bm_flee 1-4, bm_hello 1-17 (except 8, 9, 10), bm_idle 1-13\n"));
    EXPECT_EQ(offeredWith(R"([{"Tribunal.esm": []}])"), "Use /speech <type> <number>, with one of these:\n\n");
}

}  // namespace
}  // namespace drelkan
