/*
 * Finds out which phrases occur in a text through a tree of their bytes, which is walked from each
 * position of the text. The constructor sorts before it inserts, because the index of a phrase is
 * also its rank: nodes store it, and the search returns the lowest one. replaceIn replaces that
 * phrase everywhere, then searches the changed text from the next rank on, so a translation can
 * still complete or break a later phrase.
 */
#include "locales/phraseTable.h"

#include <algorithm>

#include "lib/utils.h"

namespace drelkan {
namespace {

constexpr std::size_t rootCount = 256;

// Without the cast, a byte such as 0xD0, which begins many Cyrillic letters in UTF-8, would be
// negative where char is signed and give an index far beyond the roots.
std::uint32_t rootOf(char byte) {
    return static_cast<unsigned char>(byte);
}

}  // namespace

PhraseTable::PhraseTable(const Texts& translations) : nodes(rootCount) {
    for (const auto& [english, translation] : translations) {
        // insert reads the first byte, which an empty phrase lacks.
        if (!english.empty()) phrases.emplace_back(english, translation);
    }
    std::ranges::stable_sort(phrases, std::greater(), [](const auto& phrase) { return phrase.first.size(); });
    for (Index phrase = 0; phrase < phrases.size(); ++phrase) insert(phrase);
}

std::string PhraseTable::replaceIn(std::string text) const {
    for (Index phrase = firstOccurring(text, 0); phrase != none; phrase = firstOccurring(text, phrase + 1)) {
        text = replaceAll(text, phrases[phrase].first, phrases[phrase].second);
    }
    return text;
}

void PhraseTable::insert(Index phrase) {
    const std::string_view english = phrases[phrase].first;
    Index node = rootOf(english.front());
    for (const char byte : english.substr(1)) {
        if (childOf(node, byte) == none) {
            // The old first child is read before push_back runs, and `node` is an index, so it
            // stays valid when the vector moves its elements.
            nodes.push_back({.byte = byte, .sibling = nodes[node].child});
            nodes[node].child = static_cast<Index>(nodes.size() - 1);
        }
        node = childOf(node, byte);
    }
    nodes[node].phrase = phrase;
}

PhraseTable::Index PhraseTable::childOf(Index parent, char byte) const {
    Index child = nodes[parent].child;
    while (child != none && nodes[child].byte != byte) child = nodes[child].sibling;
    return child;
}

PhraseTable::Index PhraseTable::firstOccurring(std::string_view text, Index first) const {
    Index found = none;
    for (std::size_t start = 0; start < text.size(); ++start) {
        Index node = rootOf(text[start]);
        for (std::size_t next = start + 1; node != none; ++next) {
            // `none` is the largest Index, so a node where no phrase ends passes this test but
            // cannot lower `found`.
            if (nodes[node].phrase >= first) found = std::min(found, nodes[node].phrase);
            node = next < text.size() ? childOf(node, text[next]) : none;
        }
    }
    return found;
}

}  // namespace drelkan
