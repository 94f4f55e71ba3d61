#include "lib/json.h"

#include <fmt/format.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>

#include <charconv>
#include <cmath>
#include <vector>

#include "lib/utils.h"

namespace drelkan {

namespace {

// Everything that walks a table recurses. The writer has the same limit, so that what it wrote can be read again.
constexpr std::size_t maxDepth = 200;
constexpr std::string_view tooDeep = "The document is nested too deeply.";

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
        if (open.size() == maxDepth) return refuse(tooDeep);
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

rapidjson::SizeType sizeOf(std::string_view text) {
    return static_cast<rapidjson::SizeType>(text.size());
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

struct JsonWriter::Stream {
    using Compact = rapidjson::Writer<rapidjson::StringBuffer>;

    explicit Stream(JsonLayout layout) : layout(layout), writer(buffer) { writer.SetIndent(' ', 2); }

    // The indenting writer hides the functions of the compact one that it derives from; none of them is virtual.
    void emit(auto token) { layout == JsonLayout::Indented ? token(writer) : token(static_cast<Compact&>(writer)); }

    void enter() {
        if (++depth > maxDepth) throw JsonError(std::string(tooDeep));
    }

    JsonLayout layout;
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer;
    std::size_t depth = 0;
};

JsonWriter::JsonWriter(JsonLayout layout) : stream(std::make_unique<Stream>(layout)) {}
JsonWriter::~JsonWriter() = default;

void JsonWriter::null() {
    stream->emit([](auto& writer) { writer.Null(); });
}

void JsonWriter::boolean(bool flag) {
    stream->emit([=](auto& writer) { writer.Bool(flag); });
}

void JsonWriter::integer(std::int64_t number) {
    stream->emit([=](auto& writer) { writer.Int64(number); });
}

void JsonWriter::number(double number) {
    if (const auto whole = exactInteger(number)) {
        integer(*whole);
    } else if (std::isfinite(number)) {
        char digits[32];
        const std::string_view shortest(digits, std::to_chars(digits, std::end(digits), number).ptr);
        stream->emit([=](auto& writer) { writer.RawValue(shortest.data(), shortest.size(), rapidjson::kNumberType); });
    } else {
        null();
    }
}

void JsonWriter::text(std::string_view text) {
    stream->emit([=](auto& writer) { writer.String(text.empty() ? "" : text.data(), sizeOf(text)); });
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
    stream->enter();
    stream->emit([](auto& writer) { writer.StartArray(); });
}

void JsonWriter::endArray() {
    --stream->depth;
    stream->emit([](auto& writer) { writer.EndArray(); });
}

void JsonWriter::beginObject() {
    stream->enter();
    stream->emit([](auto& writer) { writer.StartObject(); });
}

void JsonWriter::key(std::string_view name) {
    text(name);
}

void JsonWriter::endObject() {
    --stream->depth;
    stream->emit([](auto& writer) { writer.EndObject(); });
}

std::string JsonWriter::finish() {
    if (stream->layout == JsonLayout::Indented) stream->buffer.Put('\n');
    return {stream->buffer.GetString(), stream->buffer.GetSize()};
}

}  // namespace drelkan
