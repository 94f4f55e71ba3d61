#include "core/boundedHost.h"

#include "core/config.h"

namespace drelkan {

std::size_t BoundedHost::storedBytesOf(std::string_view text) {
    std::size_t stored = text.size();
    for (const char byte : text) {
        // As the writer escapes them: a control byte as \u00XX, a quote and a backslash with a backslash.
        if (static_cast<unsigned char>(byte) < 0x20) {
            stored += 5;
        } else if (byte == '"' || byte == '\\') {
            stored += 1;
        }
    }
    return stored;
}

std::size_t BoundedHost::most(Bound bound) const {
    return mostOf(config, bound);
}

}  // namespace drelkan
