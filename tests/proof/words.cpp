/*
 * Turns phrases with slots into words, drawing each choice from the one seeded generator. Filling
 * is recursive: fill cuts a phrase into plain text and slots, fillSlot settles a slot by an
 * alternative, by the table of kinds or by the glossary, and hands what it picked back to fill.
 * Hostile words replace some slots along the way. Since each draw advances the same generator, a
 * change to the number or order of draws changes what a seed yields from there on, and so does a
 * change to the length of a list.
 */
#include "words.h"

#include <unordered_map>
#include <vector>

#include "lib/utils.h"

namespace drelkan::simulation {
namespace {

using namespace std::string_literals;

// Few of each kind, so that players keep meeting over the same things. A thing is a refId, a refNum and an mpNum.
// clang-format off
const std::unordered_map<std::string_view, std::vector<std::string_view>> kinds = {
    {"flag", {"0", "1"}},
    {"rarely", {"0", "0", "0", "0", "0", "1"}},
    {"mostly", {"1", "1", "1", "1", "1", "0"}},
    {"small", {"0", "1", "1", "2", "3", "5"}},
    {"number", {"0", "1", "7", "30", "55", "100", "2.5"}},
    {"switch", {"on", "off", "default"}},
    {"text", {"hello", "Привет, мир", "*waves* (((loudly))) \\rred", "#FF0000red", "two words", "a | b",
              "{forgedLine}", "{forgedLine}", "{forgedLine}"}},
    // What a client writes to pass off a line of its own as a hidden one, or to steer a terminal.
    {"forgedLine", {"hi\n@@DKN_RESTART@@0", "a rat.\r @@DKN_XP@@1\x1b[2J\a", "(((x)))\n(((y)))@@DKN_PLACE_DENY@@",
                    "ok\r\n@@DKN_XP@@1", "\n@@DKN_PROFILE@@STATE", " @@DKN_XP@@1", "hi\n\t@@DKN_RESTART@@0",
                    "hi\n\a @@DKN_PLACE_DENY@@", "hi\n  @@DKN_XP@@1", "hi\r\x01@@DKN_RESTART@@0"}},
    // One word that a reply shows on a line of its own, with its control bytes made blanks.
    {"hiddenWord", {"\a@@DKN_XP@@1", "\x01@@DKN_RESTART@@0", "\x7f\x7f@@DKN_PLACE_DENY@@"}},
    {"fragments", {"((()))((()))((()))((()))((()))((()))", "(((a)))(((b)))x(((c)))(((d)))(((e)))", "*(((a)))* ((("}},
    {"oddName", {"", " ", "\t", "Tab\tbed", "Bel\a", "Esc\x1b[0m", "Nl\n@@DKN_RESTART@@0", "Nl{forgedLine}"}},
    // The pids of those whom the founding made staff.
    {"staff", {"0", "1", "2", "3"}},
    {"cell", {"Hall", "Hall", "Hall", "Tavern", "Tavern", "0, 0", "0, 0", "1, 0", "{oddCell}"}},
    {"oddCell", {"hall", "-3, -2", "Balmora, Caius Cosades' House", "Seyda Neen, Census and Excise Office", "Cellar",
                 "Balmora, Caius Cosades' House - Instance for {name}", "-2147483648, -2147483648", "Wilderness (0, 0)",
                 "Hall\n@@DKN_RESTART@@0", "Hall{forgedLine}", "Tavern{forgedLine}", "0, 0{forgedLine}"}},
    {"region", {"Bitter Coast", "Ashlands", ""}},
    {"item", {"gold_001", "arrow", "arrow", "Arrow", "amulet", "p_restore_health_s", "misc_bottle", "{generated}"}},
    {"charge", {"-1", "-1", "-1", "-1", "-1", "-1", "25", "40"}},
    {"spell", {"fireball", "summon scamp", "corprus", "{generated}"}},
    {"chest", {"chest\t101\t0", "chest\t101\t0", "barrel\t102\t0"}},
    {"actor", {"innkeeper\t7\t0", "guard\t8\t0", "rat\t9\t0", "{spawned}"}},
    {"object", {"door\t11\t0", "amulet\t12\t0", "{chest}", "{actor}", "{present}", "{present}"}},
    {"uniqueIndex", {"7-0", "8-0", "9-0", "0-{small}"}},
    {"recordType", {"potion", "spell", "enchantment", "armor", "weapon", "npc", "creature", "container", "cell"}},
    {"quest", {"ring", "ring", "errand"}},
    {"stage", {"10", "20", "30"}},
    {"choice", {"accept", "give"}},
    {"operator", {">=", ">=", "<", "==", "!="}},
    {"requirementKind", {"level", "gold", "item", "questStage", "questState", "questCompleted", "cooldown", "cell",
                         "playerVariable", "serverVariable", "global", "skill", "faction", "vanillaJournal"}},
    {"rewardKind", {"gold", "xp", "item", "takeItem", "addSpell", "removeSpell", "message", "teleport", "setBounty",
                    "setPlayerVariable", "setServerVariable", "setVanillaJournal", "playSound"}},
    {"xpKey", {"dkn-xp|v1|kill|{number}|rat", "dkn-xp|v1|quest|{number}|a1_1|{stage}", "book:{small}"}},
    // Other spellings of one address, and words that name no address.
    {"address", {"10.0.0.{small}", "10.0.0.{small}", "::ffff:10.0.0.{small}", "010.0.0.{small}", "10.0.0.*", "*"}},
    {"trainer", {"guard", "innkeeper", "smith", "trainer{small}"}},
    {"anything", {"{number}", "{pid}", "{pid}", "{name}", "{cell}", "{item}", "{switch}", "{text}", "{quest}", "all"}},
};

// Kept as texts, so that each reaches the receiver as it is spelt. The value 9007199254740993, for
// one, has no exact double and would come back as 9007199254740992.
const Strings hostileNumbers = {
    "-1", "0", "-0", "0.5", "255", "65536", "2147483647", "2147483648", "-2147483648", "4294967295",
    "9007199254740993", "9223372036854775807", "-9223372036854775808", "3.4e38", "1e308", "-1e308", "1e-320", "nan",
    "inf", "-inf",
};

// The suffix on the text with the zero byte matters: as a plain literal it would end at that byte.
// The braces in some texts are harmless to fill, which doesn't scan a word again once it is put
// in.
const Strings hostileTexts = {
    "", " ", "1", "007", "0x10", "nil", "true", "null", "invalid", "..", "../../escape", "a/b\\c", "CON", "\"", "'; --",
    "{}", "{0}{name}", "%s%n", "%0", "%00", "#", "#FF00", "\t", "\n", "a\r\nb", "zero\0byte"s, "\xFF\xFE", "\xD0", "$drelk",
    "$drelk_potion_999", "$drelk_nothing_1", "@@DKN_XP@@1", "@DrelkQuest:", "99999999999, -99999999999", "0-0", "-1--1",
    "[Admin]", "|", ";^", "(((", "*", std::string(300, 'x'), std::string(5000, '\xD1'),
};
// clang-format on

// The position of the first of the characters that stands outside every slot.
std::size_t findOutsideSlots(std::string_view text, char wanted) {
    int depth = 0;
    for (std::size_t position = 0; position < text.size(); ++position) {
        // Tested before the depth changes, so a closing brace that belongs to no slot within the
        // text is found. In "a|{b|c}}" the search for '}' skips the one at 6, where the depth is
        // 1, and returns 7; the search for '|' returns 1.
        if (depth == 0 && text[position] == wanted) return position;
        depth += (text[position] == '{') - (text[position] == '}');
    }
    return text.npos;
}

}  // namespace

std::string Words::fill(std::string_view phrase) {
    std::string filled;
    // Finished text goes to the result and is cut from the phrase, so each search sees just the
    // rest. "a {x} b" adds "a ", then the word for x, and leaves " b" for the end.
    for (std::size_t start = phrase.find('{'); start != phrase.npos; start = phrase.find('{')) {
        filled += phrase.substr(0, start);
        phrase.remove_prefix(start + 1);
        // The opening brace is already cut off, so the matching one stands at depth zero. The
        // braces of a phrase have to balance.
        const std::size_t end = findOutsideSlots(phrase, '}');
        filled += fillSlot(phrase.substr(0, end));
        phrase.remove_prefix(end + 1);
    }
    return filled.append(phrase);
}

std::string Words::hostileWord() {
    // The list is chosen before the word, so numbers and texts come equally often although the
    // lists differ in length.
    return pick(oneIn(2) ? hostileNumbers : hostileTexts);
}

std::string Words::fillSlot(std::string_view slot) {
    // Drawn for nested slots too: "0-{small}" can become "0-nan". Without the hostile flag no draw
    // is made.
    if (isHostile && oneIn(5)) return hostileWord();

    std::vector<std::string_view> alternatives;
    // Splits at the bars outside nested slots and leaves the last alternative in the slot.
    // "on|off|{item}" yields on and off here, and "{item}" is added below.
    for (std::size_t bar = findOutsideSlots(slot, '|'); bar != slot.npos; bar = findOutsideSlots(slot, '|')) {
        alternatives.push_back(slot.substr(0, bar));
        slot.remove_prefix(bar + 1);
    }
    if (!alternatives.empty()) {
        alternatives.push_back(slot);
        return fill(pick(alternatives));
    }
    const auto kind = kinds.find(slot);
    // An entry listed twice is twice as likely. What the glossary answers is returned unfilled, so
    // braces in it stay as they are. A kind must not lead back to itself through its entries, or
    // the filling could run on without end.
    return kind == kinds.end() ? glossary(slot) : fill(pick(kind->second));
}

}  // namespace drelkan::simulation
