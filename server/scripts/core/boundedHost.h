// The host as the server sees it: every call goes through to the host unchanged, and while a client's packet is read,
// a text that the packet gives past the bound of its getter (core/packetBounds.h) ends the reading with
// `TextPastBound`. The entry point that reads the packet refuses it whole, so no getter needs a check of its own.
#pragma once

#include <concepts>
#include <cstddef>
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
        Reading(BoundedHost& host, std::optional<Pid> sender) : host(host), previous(host.sender) {
            host.sender = sender;
        }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
        ~Reading() { host.sender = previous; }

    private:
        BoundedHost& host;
        std::optional<Pid> previous;
    };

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
    Result checked(std::string_view getter, std::optional<Bound> bound, Result answer, bool isOfSender) const {
        if constexpr (std::same_as<Result, std::string>) {
            if (isOfSender && bound && answer.size() > most(*bound)) throw TextPastBound(getter, *bound, answer.size());
        }
        return answer;
    }

    std::size_t most(Bound bound) const;

    Vantor& host;
    const Config& config;
    std::optional<Pid> sender;
};

}  // namespace drelkan
