#include "lib/addresses.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <array>
#include <charconv>

#include "lib/utils.h"

namespace drelkan {

namespace {

// Written canonically already, or no IPv4 address.
bool isIpv4(std::string_view text) {
    std::size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (at >= text.size() || text[at] != '.') return false;
            ++at;
        }
        const std::size_t start = at;
        while (at < text.size() && at - start < 4 && text[at] >= '0' && text[at] <= '9') ++at;
        const std::size_t length = at - start;
        // Some readers take a leading zero for octal, so "010" names another address to them.
        if (length == 0 || length > 3 || (length > 1 && text[start] == '0')) return false;
        int value = 0;
        std::from_chars(text.data() + start, text.data() + at, value);
        if (value > 255) return false;
    }
    return at == text.size();
}

std::optional<std::string> canonicalIpv6(const std::string& text) {
    in6_addr address{};
    if (inet_pton(AF_INET6, text.c_str(), &address) != 1) return std::nullopt;
    const unsigned char* bytes = address.s6_addr;
    const bool isMapped = std::all_of(bytes, bytes + 10, [](unsigned char byte) { return byte == 0; }) &&
                          bytes[10] == 0xff && bytes[11] == 0xff;
    if (isMapped) {
        return std::to_string(bytes[12]) + "." + std::to_string(bytes[13]) + "." + std::to_string(bytes[14]) + "." +
               std::to_string(bytes[15]);
    }
    std::array<char, INET6_ADDRSTRLEN> shown{};
    if (!inet_ntop(AF_INET6, &address, shown.data(), shown.size())) return std::nullopt;
    return std::string(shown.data());
}

}  // namespace

std::optional<std::string> canonicalAddress(std::string_view text) {
    const std::string trimmed = trim(text);
    if (isIpv4(trimmed)) return trimmed;
    // Only hexadecimal digits, colons and the dots of an IPv4 tail; a zone ("%eth0") or a bracket is no address here.
    if (trimmed.find(':') == std::string::npos ||
        trimmed.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) {
        return std::nullopt;
    }
    return canonicalIpv6(trimmed);
}

std::string canonicalOrAsIs(std::string_view text) {
    return canonicalAddress(text).value_or(std::string(text));
}

}  // namespace drelkan
