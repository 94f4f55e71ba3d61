/*
 * Cleans names and free text by turning blanks and separators into single spaces, then cutting to
 * a byte limit.
 */
#include "party/partyText.h"

#include "lib/percentEncoding.h"
#include "lib/utils.h"

namespace drelkan {
namespace {

// Every run of spaces, control characters and separators becomes one space.
std::string blankOut(std::string_view text, std::string_view separators, std::size_t maxBytes) {
    std::string cleaned;
    for (const char byte : text) {
        // Without the cast, bytes of multibyte characters could be negative and count as blanks.
        const bool isBlank =
            static_cast<unsigned char>(byte) <= ' ' || byte == '\x7f' || separators.find(byte) != separators.npos;
        if (!isBlank || !cleaned.ends_with(' ')) cleaned += isBlank ? ' ' : byte;
    }
    return std::string(truncateUtf8(cleaned, maxBytes));
}

}  // namespace

std::string cleanName(std::string_view name, std::size_t maxBytes) {
    return blankOut(trim(name), ";^", maxBytes);
}

std::string decodeFreeText(std::string_view word, std::size_t maxBytes) {
    // Decoding comes first, so an encoded separator is caught too: "a%7C%7Cb" becomes "a b".
    return blankOut(percentDecode(word), "|", maxBytes);
}

}  // namespace drelkan
