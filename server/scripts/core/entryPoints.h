// The functions that the host calls by name: the server's life, the clients' events, and every module's timers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "host/ids.h"
#include "lib/table.h"

namespace drelkan {

class Log;
class Registrations;

class EntryPoints {
public:
    EntryPoints(const Log& log, Registrations& registrations) : log(log), registrations(registrations) {}

    // Replaces an earlier entry point of that name. The function's parameters say what the host's arguments become:
    // `Pid`, `int`, `std::int64_t`, `double`, `std::string` (a number as its text, nothing as "") or, as it came,
    // `Value`. A call with an argument that does not fit is logged and goes no further; surplus ones are ignored.
    template <typename F>
    void add(std::string name, F function) {
        insert(std::move(name), adapt(std::function(std::move(function))));
    }

    // False when there is no such entry point.
    bool call(std::string_view name, std::span<const Value> args) const;
    // In no particular order.
    std::vector<std::string> names() const;

private:
    // Answers whether the arguments fitted.
    using Adapter = std::function<bool(std::span<const Value>)>;

    class Arguments {
    public:
        explicit Arguments(std::span<const Value> values) : rest(values) {}

        bool take(Pid& pid);
        bool take(int& number);
        bool take(std::int64_t& number);
        bool take(double& number);
        bool take(std::string& text);
        bool take(Value& value);

    private:
        Value next();

        std::span<const Value> rest;
    };

    struct NameHash : std::hash<std::string_view> {
        using is_transparent = void;
    };

    template <typename... Parameters>
    static Adapter adapt(std::function<void(Parameters...)> function) {
        return [function = std::move(function)](std::span<const Value> values) {
            Arguments arguments(values);
            std::tuple<std::remove_cvref_t<Parameters>...> typed;
            if (!std::apply([&](auto&... each) { return (arguments.take(each) && ...); }, typed)) return false;
            std::apply(function, typed);
            return true;
        };
    }

    void insert(std::string name, Adapter adapter);

    const Log& log;
    Registrations& registrations;
    std::unordered_map<std::string, std::shared_ptr<const Adapter>, NameHash, std::equal_to<>> adapters;
};

}  // namespace drelkan
