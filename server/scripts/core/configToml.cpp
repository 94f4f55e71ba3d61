/*
 * Turns the text of the settings file into a `Table` in two passes. A scan over the raw characters
 * first turns away text that nests too deeply, since the parser and the conversion after it both
 * recurse. Then toml++ parses the text, and `toTable` and `toValue` call each other down the tree.
 * Syntax errors from either pass leave through `reject`, so they share one form.
 */
#include "core/configToml.h"

#include <fmt/core.h>
#include <toml++/toml.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "core/color.h"

namespace drelkan {
namespace {

constexpr int maxDepth = 32;

[[noreturn]] void reject(const ConfigFile& file, std::size_t line, std::string_view reason) {
    throw ConfigSyntaxError(fmt::format("{}:{}: {}", file.path, line, reason));
}

// The position of the last quote of the text that opens at `start`.
std::size_t endOfQuoted(std::string_view source, std::size_t start) {
    const char quote = source[start];
    const std::string triple(3, quote);
    const bool multiline = source.substr(start).starts_with(triple);
    for (std::size_t at = start + (multiline ? 3 : 1); at < source.size(); ++at) {
        // Only double-quoted texts have escapes: in 'C:\' the backslash is plain and the quote
        // after it closes the text.
        if (source[at] == '\\' && quote == '"') {
            ++at;
        } else if (!multiline && source[at] == quote) {
            return at;
        } else if (multiline && source.substr(at).starts_with(triple)) {
            // Quotes that belong to the text may stand right before the closing three. In """a""""
            // the run has four, and stopping at the third would let the fourth open a text that is
            // not there.
            return std::min(source.find_first_not_of(quote, at), source.size()) - 1;
        }
    }
    return source.size();
}

// toml++ limits nested values but not the parts of a dotted key, and it follows both by recursion: a long enough
// "a.a.a" would overflow the stack.
void rejectAbsurdNesting(const ConfigFile& file) {
    const std::string_view source = file.contents;
    int brackets = 0;
    int dots = 0;
    for (std::size_t at = 0; at < source.size(); ++at) {
        switch (source[at]) {
            // Stops one short of the line feed, so that the loop's increment lands on it and the
            // dots are reset.
            case '#': at = std::min(source.find('\n', at), source.size()) - 1; break;
            case '"':
            case '\'': at = endOfQuoted(source, at); break;
            case '[':
            case '{': ++brackets; break;
            case ']':
            case '}': --brackets; break;
            case '.': ++dots; break;
            case '\n':
            case ',':
            // The dots of fractions count too, so without the reset at each comma a long list such
            // as 1.5, 2.5 would add up to a refusal.
            case '=': dots = 0; break;
            default: break;
        }
        // "[a.b.c]" reaches 1 + 2 = 3. A sum of 32 passes and 33 is refused.
        if (brackets + dots > maxDepth) {
            reject(file, std::ranges::count(source.substr(0, at), '\n') + 1, "nested too deeply");
        }
    }
}

Value toValue(const toml::node& node);

Table toTable(const toml::table& members) {
    std::vector<const toml::key*> keys;
    for (const auto& [key, node] : members) keys.push_back(&key);
    // toml++ iterates a table sorted by key, so the order of the file has to be restored from the
    // source positions.
    std::ranges::sort(keys, [](auto* left, auto* right) { return left->source().begin < right->source().begin; });

    Table table;
    for (const toml::key* key : keys) table.set(key->str(), toValue(*members.get(key->str())));
    return table;
}

Value toValue(const toml::node& node) {
    if (const auto* flag = node.as_boolean()) return flag->get();
    if (const auto* number = node.as_integer()) return number->get();
    if (const auto* number = node.as_floating_point()) return number->get();
    if (const auto* text = node.as_string()) return color::expand(text->get());
    if (const auto* members = node.as_table()) return toTable(*members);
    if (const auto* elements = node.as_array()) {
        Table list;
        for (const toml::node& element : *elements) list.append(toValue(element));
        return list;
    }
    // Dates and times are what remains; they become text in TOML notation.
    std::ostringstream dateOrTime;
    dateOrTime << toml::toml_formatter(node);
    return dateOrTime.str();
}

}  // namespace

Table parseToml(const ConfigFile& file) {
    rejectAbsurdNesting(file);
    try {
        return toTable(toml::parse(file.contents));
    } catch (const toml::parse_error& error) {
        const toml::source_position position = error.source().begin;
        reject(file, position.line, fmt::format("{} (column {})", error.description(), position.column));
    }
}

}  // namespace drelkan
