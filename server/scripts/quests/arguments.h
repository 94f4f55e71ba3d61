// What staff gave a command, in the chat or in Quest Studio. Positions count from 1, and any of them may be absent.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "lib/utils.h"

namespace drelkan::quests {

// A view: the words must outlive it.
class Arguments {
public:
    explicit Arguments(std::span<const std::string> words) : words(words) {}

    std::span<const std::string> from(std::size_t position) const {
        return words.subspan(std::min(position - 1, words.size()));
    }
    // The rest, counted from 1 again.
    Arguments after(std::size_t position) const { return Arguments(from(position + 1)); }

    // For where an empty text means something else than none.
    std::optional<std::string> given(std::size_t position) const {
        return position <= words.size() ? std::optional(words[position - 1]) : std::nullopt;
    }
    std::string text(std::size_t position) const { return given(position).value_or(""); }
    std::string textFrom(std::size_t position) const { return join(from(position), " "); }
    std::optional<double> number(std::size_t position) const { return parseNumber(text(position)); }

private:
    std::span<const std::string> words;
};

}  // namespace drelkan::quests
