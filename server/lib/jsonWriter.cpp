// A crowded cell is written whole after every change, so this writes straight into one buffer.
#include <fmt/compile.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "lib/json.h"
#include "lib/jsonDepth.h"

namespace drelkan {

namespace {

constexpr std::size_t indentWidth = 2;
constexpr std::size_t longestNumber = 32;
constexpr std::size_t longestEscape = 6;

// For each byte, the letter that follows its backslash; 0 for one that stands for itself.
constexpr std::array<char, 256> escapes = [] {
    std::array<char, 256> letters{};
    std::fill_n(letters.begin(), ' ', 'u');
    letters['\b'] = 'b';
    letters['\t'] = 't';
    letters['\n'] = 'n';
    letters['\f'] = 'f';
    letters['\r'] = 'r';
    letters['"'] = '"';
    letters['\\'] = '\\';
    return letters;
}();

[[gnu::noinline]] char* copyEscaped(char* out, std::string_view text) {
    constexpr std::string_view hexDigits = "0123456789ABCDEF";
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        const char letter = escapes[byte];
        if (letter == 0) [[likely]] {
            *out++ = character;
            continue;
        }
        *out++ = '\\';
        *out++ = letter;
        if (letter != 'u') continue;
        out = std::ranges::copy(std::array{'0', '0', hexDigits[byte / 16], hexDigits[byte % 16]}, out).out;
    }
    return out;
}

// Tests all the bytes of a word at once: a subtraction borrows from the top bit of a byte that is too small.
template <typename Word>
bool needsEscape(Word word) {
    constexpr Word ones = ~Word{0} / 0xFF;
    const auto anyBelow = [](Word bytes, Word limit) { return (bytes - ones * limit) & ~bytes & ones * 0x80; };
    return anyBelow(word, ' ') | anyBelow(word ^ ones * '"', 1) | anyBelow(word ^ ones * '\\', 1);
}

// For a text of at least one word, whose last word may overlap the one before. False if it needs an escape.
template <typename Word>
bool copyPlain(char* out, std::string_view text) {
    const std::size_t lastWord = text.size() - sizeof(Word);
    for (std::size_t offset = 0;; offset = std::min(offset + sizeof(Word), lastWord)) {
        Word word;
        std::memcpy(&word, text.data() + offset, sizeof word);
        if (needsEscape(word)) return false;
        std::memcpy(out + offset, &word, sizeof word);
        if (offset == lastWord) return true;
    }
}

inline char* quote(char* out, std::string_view text) {
    *out++ = '"';
    const bool isCopied = text.size() >= sizeof(std::uint64_t)
                              ? copyPlain<std::uint64_t>(out, text)
                              : text.size() >= sizeof(std::uint32_t) && copyPlain<std::uint32_t>(out, text);
    out = isCopied ? out + text.size() : copyEscaped(out, text);
    *out++ = '"';
    return out;
}

std::size_t longestQuoted(std::string_view text) {
    return longestEscape * text.size() + 2;
}

}  // namespace

struct JsonWriter::Stream {
    explicit Stream(JsonLayout layout) : isIndented(layout == JsonLayout::Indented) {}

    // Where the next `size` bytes at most may go. The caller moves `end` past those that it wrote.
    char* room(std::size_t size) {
        if (static_cast<std::size_t>(limit - end) < size) [[unlikely]] {
            grow(size);
        }
        return end;
    }

    [[gnu::noinline]] void grow(std::size_t size) {
        const auto used = static_cast<std::size_t>(end - buffer.get());
        const std::size_t capacity = 4 * (used + size) + 1024;
        auto larger = std::make_unique_for_overwrite<char[]>(capacity);
        end = std::copy_n(buffer.get(), used, larger.get());
        limit = larger.get() + capacity;
        buffer = std::move(larger);
    }

    void put(char character) {
        *room(1) = character;
        ++end;
    }

    std::size_t longestLineBreak() const { return 1 + depth * indentWidth; }

    [[gnu::noinline]] char* breakLine(char* out) const {
        *out++ = '\n';
        return std::fill_n(out, depth * indentWidth, ' ');
    }

    // As `room`, after whatever parts the next key or value from the one before.
    char* next(std::size_t size) {
        char* out = room(1 + longestLineBreak() + size);
        const Token before = std::exchange(last, Token::Value);
        if (before == Token::Value) *out++ = ',';
        return isIndented && before != Token::Key && depth > 0 ? breakLine(out) : out;
    }

    void word(std::string_view word) { end = std::ranges::copy(word, next(word.size())).out; }

    void open(char bracket) {
        end = next(1);
        *end++ = bracket;
        last = Token::Opening;
        if (++depth > maxJsonDepth) throw JsonError(std::string(jsonTooDeep));
    }

    void close(char bracket) {
        --depth;
        if (isIndented && last != Token::Opening) end = breakLine(room(longestLineBreak()));
        put(bracket);
        last = Token::Value;
    }

    enum class Token { Opening, Key, Value };

    const bool isIndented;
    std::unique_ptr<char[]> buffer;
    char* end = nullptr;
    char* limit = nullptr;
    std::size_t depth = 0;
    Token last = Token::Opening;
};

JsonWriter::JsonWriter(JsonLayout layout) : stream(std::make_unique<Stream>(layout)) {}
JsonWriter::~JsonWriter() = default;

void JsonWriter::null() {
    stream->word("null");
}

void JsonWriter::boolean(bool flag) {
    stream->word(flag ? "true" : "false");
}

void JsonWriter::integer(std::int64_t number) {
    char* out = stream->next(longestNumber);
    stream->end = std::to_chars(out, out + longestNumber, number).ptr;
}

void JsonWriter::number(double number) {
    if (std::abs(number) < 0x1p63 && number == static_cast<double>(static_cast<std::int64_t>(number))) {
        integer(static_cast<std::int64_t>(number));
    } else if (std::isfinite(number)) {
        stream->end = fmt::format_to(stream->next(longestNumber), FMT_COMPILE("{}"), number);
    } else {
        null();
    }
}

void JsonWriter::text(std::string_view text) {
    stream->end = quote(stream->next(longestQuoted(text)), text);
}

void JsonWriter::value(const Value& value) {
    if (const std::string* content = value.text()) return text(*content);
    if (const auto content = value.number()) return number(*content);
    if (const Table* content = value.table()) return table(*content);
    if (const auto content = value.boolean()) return boolean(*content);
    null();
}

void JsonWriter::table(const Table& table) {
    if (table.length() == table.size()) {
        beginArray();
        for (const Table::Entry& entry : table) value(entry.value);
        endArray();
    } else {
        beginObject();
        for (const Table::Entry& entry : table) member(entry);
        endObject();
    }
}

void JsonWriter::member(const Table::Entry& entry) {
    entry.key.text() ? key(*entry.key.text()) : key(entry.key.toString());
    value(entry.value);
}

void JsonWriter::beginArray() {
    stream->open('[');
}

void JsonWriter::endArray() {
    stream->close(']');
}

void JsonWriter::beginObject() {
    stream->open('{');
}

void JsonWriter::key(std::string_view name) {
    char* out = quote(stream->next(longestQuoted(name) + 2), name);
    *out++ = ':';
    if (stream->isIndented) *out++ = ' ';
    stream->end = out;
    stream->last = Stream::Token::Key;
}

void JsonWriter::endObject() {
    stream->close('}');
}

std::string JsonWriter::finish() {
    if (stream->isIndented) stream->put('\n');
    return {stream->buffer.get(), stream->end};
}

}  // namespace drelkan
