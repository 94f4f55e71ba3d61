// Replaces phrases as if each in turn, the longest first, were replaced throughout the text. It takes one pass for a
// text without any, and one more for each phrase that does occur.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "locales/dictionary.h"

namespace drelkan {

class PhraseTable {
public:
    explicit PhraseTable(const Texts& translations);

    std::string replaceIn(std::string text) const;

private:
    using Index = std::uint32_t;
    static constexpr Index none = std::numeric_limits<Index>::max();

    // One byte in the tree of all phrases.
    struct Node {
        char byte = 0;
        Index sibling = none;
        Index child = none;
        // The phrase that ends here.
        Index phrase = none;
    };

    void insert(Index phrase);
    Index childOf(Index parent, char byte) const;
    // The first phrase from `first` on that occurs in the text.
    Index firstOccurring(std::string_view text, Index first) const;

    // Longest first.
    std::vector<std::pair<std::string, std::string>> phrases;
    // Begins with one root for every value of a phrase's first byte.
    std::vector<Node> nodes;
};

}  // namespace drelkan
