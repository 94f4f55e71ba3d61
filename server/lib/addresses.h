// Network addresses in the one spelling by which they are stored and compared.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace drelkan {

// The canonical form of an address: an IPv4 address is four decimal numbers from 0 to 255 without leading zeros, an
// IPv4 address written as IPv6 (::ffff:a.b.c.d) is that IPv4 address, and any other IPv6 address has its standard
// text form (lower case, the longest run of zero groups shortened to "::"). Blanks around it are trimmed. Nothing
// else is an address: no pattern, port, host name or leading zero.
std::optional<std::string> canonicalAddress(std::string_view text);

// The canonical form, or the text as it stands when it is no address.
std::string canonicalOrAsIs(std::string_view text);

}  // namespace drelkan
