// The patterns that operators write in the settings: RE2 syntax, on bytes, in linear time.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace drelkan {

class SearchPattern {
public:
    explicit SearchPattern(std::string_view pattern);

    // Searches the whole text, ignoring the case of A to Z. The pattern as it is written always counts as a match, so
    // a faulty one is matched literally and a prefix such as "$made" finds the ids that were built from it.
    bool isFoundIn(std::string_view text) const;
    // Why the pattern is faulty; empty for a sound one.
    const std::string& fault() const { return reason; }

private:
    std::string literal;
    std::string reason;
    std::shared_ptr<const re2::RE2> expression;
};

// Compiles each pattern when it is first used, so its users can read theirs from the live settings every time.
class PatternCache {
public:
    // `warn` receives one finished log line for each faulty pattern.
    explicit PatternCache(std::function<void(const std::string& line)> warn);

    bool matches(std::string_view text, std::string_view pattern) const;
    // Empty patterns are skipped.
    bool matchesAny(std::string_view text, std::span<const std::string> patterns) const;

private:
    std::function<void(const std::string&)> warn;
    mutable std::map<std::string, SearchPattern, std::less<>> compiled;
};

}  // namespace drelkan
