/*
 * Implements host functions whose results depend on their arguments, the file system or the random
 * generator, and on no state kept here. Lookups that find nothing answer with "invalid" or -1
 * instead of throwing, while a failure of the random generator does throw.
 */
#include "standin/hostServices.h"

#include <fmt/format.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

#include "lib/files.h"
#include "lib/utils.h"

namespace drelkan {
namespace {

// A PNG file of one grey pixel.
constexpr unsigned char greyTile[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x7E, 0x9B, 0x55, 0x00,
    0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x68, 0x00, 0x00, 0x00, 0x82, 0x00, 0x81,
    0x77, 0xCD, 0x72, 0xB6, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

}  // namespace

// Ids start at 0, so eight names accept 0 to 7. `std::ssize` keeps the comparison signed.
std::string_view nameWithId(std::span<const std::string_view> names, std::int64_t id) {
    return id >= 0 && id < std::ssize(names) ? names[id] : "invalid";
}

int idOfName(std::span<const std::string_view> names, std::string_view name) {
    const auto found = std::ranges::find_if(names, [&](std::string_view known) { return ciEqual(known, name); });
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::string sha256(std::string_view text) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    // The format applies to each joined byte, so a byte of 10 gives "0a" and the text always has
    // 64 characters.
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::string randomText(std::size_t length) {
    constexpr std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string text;
    while (text.size() < length) {
        unsigned char byte = 0;
        // 64 divides the 256 byte values evenly, so each index comes from four of them; a
        // remainder by 62 would favour the first eight characters. A byte of 200 gives index 8,
        // while 190 gives 62 and is drawn again.
        if (RAND_bytes(&byte, 1) != 1) throw std::runtime_error("The system's random generator failed");
        // Dropping the surplus values keeps every character equally likely.
        if (const std::size_t index = byte % 64; index < alphabet.size()) text += alphabet[index];
    }
    return text;
}

std::string findFileIgnoringCase(FileLibrary& files, std::string_view folder, std::string_view filename) {
    // An exact match wins over one that differs in case. An empty name or one with a slash skips
    // this test, which would look at the folder itself or at another folder, and is compared with
    // the listed names instead.
    const bool isPlainName = !filename.empty() && !contains(filename, "/");
    if (isPlainName && files.exists(fmt::format("{}/{}", folder, filename))) return std::string(filename);
    for (const std::string& name : files.list(std::string(folder)).contentOr({})) {
        if (ciEqual(name, filename)) return name;
    }
    return "invalid";
}

void writeMapTile(const std::string& path) {
    // The size is passed because the image contains zero bytes, at which a plain C string would
    // end.
    StandardFiles().write(path, {reinterpret_cast<const char*>(greyTile), sizeof greyTile}, Durability::Cached);
}

}  // namespace drelkan
