/*
 * Builds the host's function table and a forwarding `Vantor` from one set of macro lists, which is
 * included once for each of three expansions. The expansions run in the same order, so an
 * enumerator, a row of `listedFunctions` and an element of `hostFunctions()` share one index. A
 * call on the `Vantor` wraps its arguments in views, passes them with the description at that
 * index to the receiver, and converts the `Value` that comes back to the declared type.
 */
#include "standin/hostFunctions.h"

#include <fmt/format.h>

#include <unordered_map>

#include "host/vantor.h"
#include "lib/utils.h"

namespace drelkan {
namespace {

struct ListedFunction {
    const char* name;
    bool isGetter;
    // "(Pid, pid), (double, value)"
    const char* parameters;
};

constexpr ListedFunction listedFunctions[] = {
#define VANTOR_GETTER(Result, Name, ...) {#Name, true, #__VA_ARGS__},
#define VANTOR_CALL(Result, Name, ...) {#Name, false, #__VA_ARGS__},
#include "host/functions/all.inc"
#undef VANTOR_GETTER
#undef VANTOR_CALL
};

// The enumerators exist for their position alone: `forward` uses it as an index into
// `hostFunctions()`.
enum class FunctionId : std::size_t {
#define VANTOR_GETTER(Result, Name, ...) Name,
#define VANTOR_CALL VANTOR_GETTER
#include "host/functions/all.inc"
#undef VANTOR_GETTER
#undef VANTOR_CALL
};

// Reads parameter names out of the macro text. "(Pid, pid), (double, value)" is cut at each ")"
// into "(Pid, pid" and ", (double, value", and what follows the last comma of each piece is the
// name: "pid" and "value".
std::vector<HostFunction> describeFunctions() {
    std::vector<HostFunction> functions;
    for (const ListedFunction& listed : listedFunctions) {
        HostFunction function{functions.size(), listed.name, listed.isGetter};
        function.takesPid = std::string_view(listed.parameters).starts_with("(Pid,");
        for (const std::string& pair : split(listed.parameters, ")")) {
            function.parameters.push_back(trim(pair.substr(pair.rfind(',') + 1)));
        }
        functions.push_back(std::move(function));
    }
    return functions;
}

double numberIn(const Value& value) {
    return value.toNumber().value_or(value.boolean().value_or(false) ? 1 : 0);
}

// Nil and tables become "" for a text result. An enum takes its underlying number, with no check
// that an enumerator has that value. Other integers go through `saturate`, since a plain cast of a
// double outside the type's range is undefined.
template <typename Result>
Result convert(const Value& value) {
    if constexpr (std::same_as<Result, std::string>) {
        return value.isNil() || value.table() ? std::string() : value.toString();
    } else if constexpr (std::same_as<Result, bool>) {
        return numberIn(value) != 0 || (value.text() && *value.text() == "true");
    } else if constexpr (std::same_as<Result, double>) {
        return numberIn(value);
    } else if constexpr (std::is_enum_v<Result>) {
        return static_cast<Result>(convert<std::underlying_type_t<Result>>(value));
    } else {
        return saturate<Result>(numberIn(value));
    }
}

class ForwardingVantor final : public Vantor {
public:
    // Keeps a reference, so the receiver must outlive this object.
    explicit ForwardingVantor(CallReceiver& receiver) : receiver(receiver) {}

    bool Offers(std::string_view function) override { return receiver.offers(function); }

// The arguments are temporaries that live until `forward` returns. A receiver that wants to keep
// them has to copy them with `valuesOf`.
#define VANTOR_GETTER(Result, Name, ...)                                           \
    Result Name(VANTOR_PARAMETERS(__VA_ARGS__)) override {                         \
        return forward<Result>(FunctionId::Name, {VANTOR_ARGUMENTS(__VA_ARGS__)}); \
    }
#define VANTOR_CALL VANTOR_GETTER
#include "host/functions/all.inc"
#undef VANTOR_GETTER
#undef VANTOR_CALL

private:
    // One copy for each result type, not one for each of several hundred functions.
    template <typename Result>
    [[gnu::noinline]] Result forward(FunctionId id, std::initializer_list<Argument> arguments) {
        const Value result = receiver.receive(functions[static_cast<std::size_t>(id)], arguments);
        if constexpr (!std::is_void_v<Result>) return convert<Result>(result);
    }

    CallReceiver& receiver;
    std::span<const HostFunction> functions = hostFunctions();
};

}  // namespace

// Built at the first call and never changed after that, so the pointers and spans that others keep
// into it stay valid.
std::span<const HostFunction> hostFunctions() {
    static const std::vector<HostFunction> functions = describeFunctions();
    return functions;
}

const HostFunction* findHostFunction(std::string_view name) {
    static const auto byName = [] {
        std::unordered_map<std::string_view, const HostFunction*> index;
        for (const HostFunction& function : hostFunctions()) index.emplace(function.name, &function);
        return index;
    }();
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

const HostFunction& hostFunctionNamed(std::string_view name) {
    const HostFunction* function = findHostFunction(name);
    if (!function) throw BadStep(fmt::format("the host has no function \"{}\"", name));
    return *function;
}

// Numbers and enums are held as a double, so whole numbers beyond 2^53 may arrive rounded. A flag
// is held as a flag and gives 0 here, not 1.
std::int64_t Argument::integer() const {
    const double* number = std::get_if<double>(&content);
    return number ? saturate<std::int64_t>(*number) : 0;
}

std::string_view Argument::text() const {
    const std::string_view* text = std::get_if<std::string_view>(&content);
    return text ? *text : std::string_view();
}

// One argument may yield several values: a span of three adds three, in order. The reserved size
// counts arguments, so such a call may still grow the vector.
std::vector<Value> valuesOf(Arguments arguments) {
    std::vector<Value> values;
    values.reserve(arguments.size());
    for (const Argument& argument : arguments) {
        std::visit(
            [&]<typename Kind>(const Kind& content) {
                if constexpr (std::same_as<Kind, std::span<const Value>>) {
                    values.insert(values.end(), content.begin(), content.end());
                } else if constexpr (std::same_as<Kind, const Value*>) {
                    values.push_back(*content);
                } else {
                    values.emplace_back(content);
                }
            },
            argument.content);
    }
    return values;
}

std::unique_ptr<Vantor> makeVantor(CallReceiver& receiver) {
    return std::make_unique<ForwardingVantor>(receiver);
}

}  // namespace drelkan
