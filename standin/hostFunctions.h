// The host's functions as data, and a `Vantor` that hands every call to one receiver. Both are made from the lists in
// host/functions, so a new function needs nothing here.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "standin/event.h"

namespace drelkan {

class Vantor;

struct HostFunction {
    // Its place in `hostFunctions()`.
    std::size_t id = 0;
    std::string_view name;
    bool isGetter = false;
    // Whether the first parameter is a pid.
    bool takesPid = false;
    std::vector<std::string> parameters;
};

std::span<const HostFunction> hostFunctions();
// Null when the host has none of that name.
const HostFunction* findHostFunction(std::string_view name);
// Throws `BadStep` instead.
const HostFunction& hostFunctionNamed(std::string_view name);

// An argument of a call in progress. It owns nothing, so a call that nobody records allocates nothing.
class Argument {
public:
    Argument(std::same_as<bool> auto flag) : content(flag) {}
    Argument(Number auto number) : content(static_cast<double>(number)) {}
    template <typename Enum>
    requires std::is_enum_v<Enum> Argument(Enum value) : content(static_cast<double>(value)) {}
    Argument(std::string_view text) : content(text) {}
    Argument(const Value& value) : content(&value) {}
    Argument(std::span<const Value> values) : content(values) {}

    // Each answers nothing, 0 or "" for an argument of another kind.
    const bool* flag() const { return std::get_if<bool>(&content); }
    std::int64_t integer() const;
    Pid pid() const { return static_cast<Pid>(integer()); }
    std::string_view text() const;

private:
    friend std::vector<Value> valuesOf(std::span<const Argument> arguments);

    std::variant<bool, double, std::string_view, const Value*, std::span<const Value>> content;
};

using Arguments = std::span<const Argument>;

// Copies the arguments. A list of values, as a timer takes one, is spread out.
std::vector<Value> valuesOf(Arguments arguments);

class CallReceiver {
public:
    virtual ~CallReceiver() = default;

    virtual bool offers(std::string_view function) = 0;
    // The result is converted to the function's type: "5" serves as 5, 1 as true, and nil as 0, "" or false.
    virtual Value receive(const HostFunction& function, Arguments arguments) = 0;
};

std::unique_ptr<Vantor> makeVantor(CallReceiver& receiver);

}  // namespace drelkan
