// Kinds of bytes. Unlike those of the standard library they do not depend on the locale.
#pragma once

namespace drelkan {

constexpr bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

constexpr bool isLetter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

constexpr bool isAlphanumeric(char character) {
    return isLetter(character) || isDigit(character);
}

constexpr bool isSpace(char character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}

}  // namespace drelkan
