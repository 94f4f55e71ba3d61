// The host as the server sees it: every call goes through to the host unchanged, and while a client's packet is read,
// a text that the packet gives past the bound of its getter (core/packetBounds.h) ends the reading with
// `TextPastBound`. The entry point that reads the packet refuses it whole, so no getter needs a check of its own. It
// also counts what the packet gave so far, as an upper bound of what the packet can add to a stored file.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/packetBounds.h"
#include "host/vantor.h"

namespace drelkan {

struct Config;

// A text of the sender's packet that passes its bound.
class TextPastBound : public std::runtime_error {
public:
    TextPastBound(std::string_view getter, Bound bound, std::size_t bytes)
        : std::runtime_error(std::string(getter)), getter(getter), bound(bound), bytes(bytes) {}

    std::string_view getter;
    Bound bound;
    std::size_t bytes;
};

class BoundedHost final : public Vantor {
public:
    BoundedHost(Vantor& host, const Config& config) : host(host), config(config) {}

    // While one lives, the texts of `sender`'s packet are bounded: those of getters that name the sender, and those of
    // the received lists, which name nobody. The texts of other players are theirs, and were read with their packets.
    // Without a sender, nothing is bounded while it lives: for what the host reports of its own accord.
    class Reading {
    public:
        Reading(BoundedHost& host, std::optional<Pid> sender)
            : host(host), previous(host.sender), previousBytes(host.bytes), previousNumber(host.number) {
            host.sender = sender;
            host.bytes = 0;
            host.number = ++host.readings;
        }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
        ~Reading() {
            host.sender = previous;
            host.bytes = previousBytes;
            host.number = previousNumber;
        }

    private:
        BoundedHost& host;
        std::optional<Pid> previous;
        std::size_t previousBytes;
        std::uint64_t previousNumber;
    };

    // The most that what the sender's packet gave so far can take in a stored file: each answer as JSON, escapes
    // included, beside a key and its punctuation. A handler reads its packet before it keeps anything of it, so when
    // it asks, this holds the whole packet.
    std::size_t bytesRead() const { return bytes; }
    // Tells one packet from the next, so that a record admits the same bytes once however often it is asked.
    std::uint64_t readingNumber() const { return number; }

    bool Offers(std::string_view function) override { return host.Offers(function); }

#define VANTOR_GETTER(Result, Name, ...)                                       \
    Result Name(VANTOR_PARAMETERS(__VA_ARGS__)) override {                     \
        static const std::optional<Bound> bound = textBoundOf(#Name);          \
        return checked(#Name, bound, host.Name(VANTOR_ARGUMENTS(__VA_ARGS__)), \
                       isOfSender(VANTOR_ARGUMENTS(__VA_ARGS__)));             \
    }
#define VANTOR_CALL(Result, Name, ...)                     \
    Result Name(VANTOR_PARAMETERS(__VA_ARGS__)) override { \
        return host.Name(VANTOR_ARGUMENTS(__VA_ARGS__));   \
    }
#include "host/functions/all.inc"
#undef VANTOR_GETTER
#undef VANTOR_CALL

private:
    template <typename... Arguments>
    bool isOfSender(const Arguments&... arguments) const {
        if (!sender) return false;
        std::optional<Pid> named;
        (
            [&] {
                if constexpr (std::same_as<Arguments, Pid>) {
                    if (!named) named = arguments;
                }
            }(),
            ...);
        return !named || *named == *sender;
    }

    template <typename Result>
    Result checked(std::string_view getter, std::optional<Bound> bound, Result answer, bool isOfSender) {
        if (!isOfSender) return answer;
        if constexpr (std::same_as<Result, std::string>) {
            if (bound && answer.size() > most(*bound)) throw TextPastBound(getter, *bound, answer.size());
            bytes += storedBytesOf(answer);
        }
        bytes += answerOverhead;
        return answer;
    }

    // A key of a stored record, its quotes, colon and comma, and a number as long as any that the writer gives.
    static constexpr std::size_t answerOverhead = 64;
    static std::size_t storedBytesOf(std::string_view text);

    std::size_t most(Bound bound) const;

    Vantor& host;
    const Config& config;
    std::optional<Pid> sender;
    std::size_t bytes = 0;
    std::uint64_t number = 0;
    std::uint64_t readings = 0;
};

}  // namespace drelkan
