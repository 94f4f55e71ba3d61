#include "core/entryPoints.h"

#include <utility>

#include "core/log.h"
#include "core/registrations.h"
#include "lib/utils.h"

namespace drelkan {
namespace {

template <typename Integer>
bool readWhole(const Value& value, Integer& whole) {
    const auto number = value.toNumber();
    if (!number) return false;
    whole = saturate<Integer>(*number);
    return static_cast<double>(whole) == *number;
}

}  // namespace

bool EntryPoints::call(std::string_view name, std::span<const Value> args) const {
    const auto found = adapters.find(name);
    // Shared, because an entry point may be replaced while it runs.
    const auto adapter = found == adapters.end() ? nullptr : found->second;
    if (!adapter) return false;
    if (!(*adapter)(args)) log.warn("Ignored a call of \"{}\" whose arguments do not fit it", name);
    return true;
}

Strings EntryPoints::names() const {
    Strings all;
    for (const auto& [name, adapter] : adapters) {
        if (adapter) all.push_back(name);
    }
    return all;
}

void EntryPoints::insert(std::string name, Adapter adapter) {
    auto& place = adapters[std::move(name)];
    registrations.record([&place, before = place] { place = before; });
    place = std::make_shared<const Adapter>(std::move(adapter));
}

bool EntryPoints::Arguments::take(Pid& pid) {
    int slot = 0;
    if (!take(slot) || slot < 0) return false;
    pid = Pid{slot};
    return true;
}

bool EntryPoints::Arguments::take(int& number) {
    return readWhole(next(), number);
}

bool EntryPoints::Arguments::take(std::int64_t& number) {
    return readWhole(next(), number);
}

bool EntryPoints::Arguments::take(double& number) {
    const auto given = next().toNumber();
    number = given.value_or(0);
    return given.has_value();
}

bool EntryPoints::Arguments::take(std::string& text) {
    const Value given = next();
    if (!given.isNil()) text = given.toString();
    return given.table() == nullptr;
}

bool EntryPoints::Arguments::take(Value& value) {
    value = next();
    return true;
}

Value EntryPoints::Arguments::next() {
    if (rest.empty()) return {};
    return std::exchange(rest, rest.subspan(1)).front();
}

}  // namespace drelkan
