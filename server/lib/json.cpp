#include "lib/json.h"

#include <fmt/format.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <vector>

#include "lib/jsonDepth.h"

namespace drelkan {

namespace {

// Builds a value from the reader's events. The upper-case names are the ones that RapidJSON calls.
class ValueBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ValueBuilder> {
public:
    bool Null() { return add(Value()); }
    bool Bool(bool flag) { return add(flag); }
    bool String(const char* text, rapidjson::SizeType size, bool) { return add(std::string_view(text, size)); }

    bool RawNumber(const char* text, rapidjson::SizeType size, bool) {
        double number = 0;
        if (std::from_chars(text, text + size, number).ec != std::errc()) return refuse("A number is out of range.");
        return add(number);
    }

    bool Key(const char* text, rapidjson::SizeType size, bool) {
        open.back().name.assign(text, size);
        return true;
    }

    bool StartObject() { return enter(false); }
    bool StartArray() { return enter(true); }
    bool EndObject(rapidjson::SizeType) { return leave(); }
    bool EndArray(rapidjson::SizeType) { return leave(); }

    Value document;
    std::string_view refusal;

private:
    struct Container {
        bool isArray = false;
        Table table;
        std::size_t elements = 0;
        std::string name;
    };

    bool add(Value value) {
        if (open.empty()) {
            document = std::move(value);
        } else if (Container& parent = open.back(); parent.isArray) {
            parent.table.set(++parent.elements, std::move(value));
        } else {
            parent.table.set(std::move(parent.name), std::move(value));
        }
        return true;
    }

    bool enter(bool isArray) {
        if (open.size() == maxJsonDepth) return refuse(jsonTooDeep);
        open.emplace_back().isArray = isArray;
        return true;
    }

    bool leave() {
        Table table = std::move(open.back().table);
        open.pop_back();
        return add(std::move(table));
    }

    bool refuse(std::string_view reason) {
        refusal = reason;
        return false;
    }

    std::vector<Container> open;
};

[[noreturn]] void rejectAt(std::string_view text, std::size_t offset, std::string_view reason) {
    const std::string_view before = text.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n') + 1;
    throw JsonError(fmt::format("line {}, column {}: {}", std::ranges::count(before, '\n') + 1,
                                before.size() - lineStart + 1, reason));
}

}  // namespace

JsonError JsonError::within(std::string_view member) const {
    const std::string_view inner = what();
    return JsonError(fmt::format("/{}{}{}", member, inner.starts_with('/') ? "" : ": ", inner));
}

Value parseJson(std::string_view text) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());

    // RapidJSON's own full-precision mode reads outside its tables for extreme exponents, so the numbers come as text.
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    rapidjson::MemoryStream input(text.data(), text.size());
    ValueBuilder builder;
    const rapidjson::ParseResult result = rapidjson::Reader().Parse<flags>(input, builder);
    if (result.IsError()) {
        rejectAt(text, result.Offset(),
                 builder.refusal.empty() ? rapidjson::GetParseError_En(result.Code()) : builder.refusal);
    }
    // The reader takes a zero byte for the end of the text.
    if (input.Tell() != text.size()) rejectAt(text, input.Tell(), "A zero byte follows the document.");
    return std::move(builder.document);
}

}  // namespace drelkan
