/*
 * Describes a logged-in player as one particular viewer may see them. The constructor fixes the
 * viewer's language and whether they have admin rights, so one object serves a whole roster but
 * only for that viewer. The work is done in describe, which builds the headline, decides whether
 * the whereabouts are shown, adds ping and times, and colours every line. Its helpers take their
 * words from text, in the viewer's language.
 */
#include "chat/playerCards.h"

#include <fmt/format.h>

#include "chat/chatProfile.h"
#include "core/clientText.h"
#include "core/controlLine.h"
#include "host/vantor.h"
#include "locales/localization.h"
#include "logic/game.h"
#include "player/base.h"

namespace drelkan {

namespace {

// A ghost who is wanted for more cannot hide.
constexpr int highestHiddenBounty = 2000;

struct RaceNames {
    struct Forms {
        std::string_view male;
        std::string_view female;
    };

    // Must be in lower case, since raceOf lowers the player's race before it compares the two.
    std::string_view id;
    Forms english;
    Forms russian;
};

constexpr RaceNames raceTranslations[] = {
    {"redguard", {"Redguard", "Redguard"}, {"Редгард", "Редгардка"}},
    {"dark elf", {"Dunmer", "Dunmer"}, {"Данмер", "Данмерка"}},
    {"imperial", {"Imperial", "Imperial"}, {"Имперец", "Имперка"}},
    {"breton", {"Breton", "Breton"}, {"Бретон", "Бретонка"}},
    {"nord", {"Nord", "Nord"}, {"Норд", "Нордка"}},
    {"wood elf", {"Bosmer", "Bosmer"}, {"Босмер", "Босмерка"}},
    {"high elf", {"Altmer", "Altmer"}, {"Альтмер", "Альтмерка"}},
    {"khajiit", {"Khajiit", "Khajiit"}, {"Хаджит", "Хаджитка"}},
    {"argonian", {"Argonian", "Argonian"}, {"Аргонианин", "Аргонианка"}},
    {"orc", {"Orc", "Orc"}, {"Орк", "Орчиха"}},
    {"t_cnq_chimeriquey", {"Chimeri-Quey", "Chimeri-Quey"}, {"Кимери-Квей", "Кимери-Квей"}},
    {"t_cnq_keptu", {"Keptu-Quey", "Keptu-Quey"}, {"Кепту-Квей", "Кепту-Квей"}},
    {"t_els_cathay", {"Cathay", "Cathay"}, {"Катай", "Катай"}},
    {"t_els_cathay-raht", {"Cathay-raht", "Cathay-raht"}, {"Катай-рат", "Катай-рат"}},
    {"t_els_dagi-raht", {"Dagi-raht", "Dagi-raht"}, {"Даги-Рат", "Даги-Рат"}},
    {"t_els_ohmes", {"Ohmes", "Ohmes"}, {"Ом", "Ом"}},
    {"t_els_ohmes-raht", {"Ohmes-raht", "Ohmes-raht"}, {"Ом-рат", "Ом-рат"}},
    {"t_els_suthay", {"Suthay", "Suthay"}, {"Сутай", "Сутай"}},
    {"t_hr_riverfolk", {"Riverfolk", "Riverfolk"}, {"Речной народ", "Речной народ"}},
    {"t_mw_malahk_orc", {"Malahk Orc", "Malahk Orc"}, {"Орк Малака", "Орчиха Малака"}},
    {"t_pya_seaelf", {"Sea Elf", "Sea Elf"}, {"Морской эльф", "Морская эльфийка"}},
    {"t_sky_hill_giant", {"Hill Giant", "Hill Giant"}, {"Горный великан", "Горная великанша"}},
    {"t_sky_reachman", {"Reachman", "Reachwoman"}, {"Пределец", "Пределка"}},
    {"t_val_imga", {"Imga", "Imga"}, {"Имга", "Имга"}},
    {"t_yne_ynesai", {"Ynesai", "Ynesai"}, {"Инесай", "Инесай"}},
};

// Picks the form of the word for "day" that goes with the number. Every language but English
// follows the Russian rule: 1 and 21 take day_one, 2 and 24 take day_few, 5 and 11 take day_many.
// Expects a count that is not negative.
std::string_view dayWordKey(Language language, std::int64_t days) {
    if (language == Language::EN) return days == 1 ? "day_one" : "day_many";
    // Has to come before the tests of the last digit: 11 and 112 end in 1 and 2 but take day_many,
    // as do all from 10 to 19 in each hundred.
    if (days % 100 / 10 == 1) return "day_many";
    if (days % 10 == 1) return "day_one";
    return days % 10 >= 2 && days % 10 <= 4 ? "day_few" : "day_many";
}

std::string_view rankTag(const BasePlayer& player) {
    // The admin test comes first, so a player who passes both tests is tagged [A].
    if (player.IsAdmin()) return "[A]";
    return player.IsModerator() ? "[M]" : "[P]";
}

}  // namespace

// The language is read once, here; a viewer who changes it sees the change only on cards from a
// new object.
PlayerCards::PlayerCards(Game& game, Pid viewer, bool isAdmin)
    : game(game), language(game.localization.GetLanguage(viewer)), isAdmin(isAdmin) {}

PlayerListEntry PlayerCards::describe(BasePlayer& player) const {
    const ChatProfile profile(player);
    const PlayerRecord& data = player.data;
    const std::string label =
        fmt::format("{}{} PID {} [ {}, {}, {} {} ]", rankTag(player), profile.isRolePlaying() ? "[RP]" : "[G]",
                    player.pid, player.name, raceOf(data.character), data.stats.level, text("list_level"));

    // A ghost with a bounty of 2000 stays hidden, and one with 2001 is shown to all. There is no
    // exception for one's own card: a ghost without admin rights sees their own place as hidden.
    const bool isVisible = isAdmin || !profile.isGhost() || data.fame.bounty > highestHiddenBounty;
    // Replaces only the place and keeps the caption, so a hidden card has as many lines as an open
    // one. An empty place shows as a dash.
    const auto whereabouts = [&](std::string_view key, const std::string& place) {
        if (!isVisible) return fmt::format("{}: [ {} ]", text(key), text("list_hidden"));
        return fmt::format("{}: [ {} ]", text(key), place.empty() ? "-" : ClientText(place).line());
    };
    Strings lines = {label, whereabouts("list_location", data.location.cell),
                     whereabouts("list_region", data.location.regionName), pingAndTimes(player)};
    // Admins see the place in any case, so this fifth line is what tells them that the player is a
    // ghost.
    if (isAdmin && profile.isGhost()) lines.push_back(text("ghost_marker"));

    const std::string color = profile.color();
    // join puts the colour only between the lines, so the first line gets its own in front.
    return {player.pid, player.name, color, label, color + join(lines, "\n" + color)};
}

std::string PlayerCards::raceOf(const Character& character) const {
    if (character.race.empty()) return text("unknown_race");
    const auto* row = std::ranges::find(raceTranslations, toLower(character.race), &RaceNames::id);
    // A race without a row is shown by its id as recorded, so a new race works before it is added
    // to the table.
    if (row == std::end(raceTranslations)) return character.race;
    const RaceNames::Forms& forms = language == Language::RU ? row->russian : row->english;
    // Any gender other than 1 takes the female form: "Dark Elf" with gender 1 reads Данмер in
    // Russian, and with 0 Данмерка.
    return std::string(character.gender == 1 ? forms.male : forms.female);
}

std::string PlayerCards::pingAndTimes(const BasePlayer& player) const {
    // Whole minutes, rounded down, so 119 seconds count as 1. A moment ahead of the clock counts
    // as 0, which keeps negative numbers out of dayWordKey and duration.
    const auto minutesSince = [&](Timestamp moment) { return std::max<Timestamp>(0, game.clock.now() - moment) / 60; };
    const Timestamps& timestamps = player.data.timestamps;

    std::string line = fmt::format("{}: {}", text("list_ping"), game.vantor.GetAvgPing(player.pid));
    // A time of 0 or less is treated as not recorded, and its part is left off the line.
    if (timestamps.creation > 0) {
        const std::int64_t days = minutesSince(timestamps.creation) / (24 * 60);
        line += fmt::format(" | {}: {} {}", text("list_on_server"), days, text(dayWordKey(language, days)));
    }
    if (timestamps.lastLogin > 0) {
        line += fmt::format(" | {}: {}", text("list_online"), duration(minutesSince(timestamps.lastLogin)));
    }
    return line;
}

// Hours are not gathered into days: 60 minutes read as 1 hour 0 minutes, and 1500 as 25 hours 0
// minutes.
std::string PlayerCards::duration(std::int64_t minutes) const {
    if (minutes == 0) return text("list_less_minute");
    if (minutes < 60) return fmt::format("{} {}", minutes, text("list_min"));
    return fmt::format("{} {} {} {}", minutes / 60, text("list_hour"), minutes % 60, text("list_min"));
}

std::string PlayerCards::text(std::string_view key) const {
    return game.localization.Get(language, "coreChat", key);
}

}  // namespace drelkan
