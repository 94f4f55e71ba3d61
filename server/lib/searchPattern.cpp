#include "lib/searchPattern.h"

#include <fmt/format.h>
#include <re2/re2.h>

#include "lib/utils.h"

namespace drelkan {

namespace {

// RE2's own folding would pair up bytes of Cyrillic letters too. An escaped letter keeps its case: \D is not \d.
std::string foldCase(std::string_view pattern) {
    std::string folded = toLower(pattern);
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '\\') continue;
        ++i;
        folded[i] = pattern[i];
    }
    return folded;
}

}  // namespace

SearchPattern::SearchPattern(std::string_view pattern) : literal(toLower(pattern)) {
    if (pattern.find_first_of("\\^$.|?*+()[]{}") == pattern.npos) return;
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingLatin1);
    options.set_dot_nl(true);
    options.set_log_errors(false);
    auto compiled = std::make_shared<const RE2>(foldCase(pattern), options);
    if (compiled->ok()) {
        expression = std::move(compiled);
    } else {
        reason = compiled->error();
    }
}

bool SearchPattern::isFoundIn(std::string_view text) const {
    const std::string folded = toLower(text);
    return contains(folded, literal) || (expression && RE2::PartialMatch(folded, *expression));
}

PatternCache::PatternCache(std::function<void(const std::string&)> warn) : warn(std::move(warn)) {}

bool PatternCache::matches(std::string_view text, std::string_view pattern) const {
    auto found = compiled.find(pattern);
    if (found == compiled.end()) {
        found = compiled.emplace(pattern, SearchPattern(pattern)).first;
        if (const std::string& fault = found->second.fault(); !fault.empty()) {
            warn(fmt::format("The pattern \"{}\" is not valid ({}) and is matched as plain text", pattern, fault));
        }
    }
    return found->second.isFoundIn(text);
}

bool PatternCache::matchesAny(std::string_view text, std::span<const std::string> patterns) const {
    return std::ranges::any_of(patterns,
                               [&](const std::string& pattern) { return !pattern.empty() && matches(text, pattern); });
}

}  // namespace drelkan
