// The texts of one namespace, and what it adds to the automatic translation of finished English texts.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace drelkan {

using Texts = std::map<std::string, std::string, std::less<>>;

// A template that covers a whole text and the result that its captures go into; `TextTemplate` has the notation.
struct PatternRule {
    std::string pattern;
    std::string replacement;
};

struct AutomaticTables {
    // Whole texts. One that is found here takes no further step.
    Texts exact;
    // Each is tried, in order, on what the earlier ones left.
    std::vector<PatternRule> patterns;
    // Pieces that are replaced wherever they occur, the longest first.
    Texts phrases;
};

struct Dictionary {
    // By key. A key without a Russian text is shown in English.
    Texts english;
    Texts russian;
    // From English into Russian.
    AutomaticTables automatic;
};

}  // namespace drelkan
