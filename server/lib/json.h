// JSON text. Any bytes pass through unchanged, valid UTF-8 or not.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "lib/table.h"

namespace drelkan {

// A text that is not JSON, or a document that does not have the shape its reader needs.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // The same error, seen from the member or element that holds the faulty value.
    JsonError within(std::string_view member) const;
};

// Null gives nil: an absent member, or a hole in an array. Member names stay texts. Throws `JsonError`, also for a
// document that is nested absurdly deep.
Value parseJson(std::string_view text);

enum class JsonLayout { Compact, Indented };

// Builds one JSON text from front to back. Throws `JsonError` rather than nest deeper than `parseJson` reads.
class JsonWriter {
public:
    explicit JsonWriter(JsonLayout layout);
    ~JsonWriter();

    void null();
    void boolean(bool flag);
    void integer(std::int64_t number);
    // Whole numbers are written without a fraction, NaN and the infinities as null.
    void number(double number);
    void text(std::string_view text);
    // A table with the keys 1 to n, the empty one included, is written as an array and any other as an object.
    void value(const Value& value);
    void table(const Table& table);

    void beginArray();
    void endArray();
    void beginObject();
    void key(std::string_view name);
    void member(const Table::Entry& entry);
    void endObject();

    std::string finish();

private:
    struct Stream;
    std::unique_ptr<Stream> stream;
};

}  // namespace drelkan
