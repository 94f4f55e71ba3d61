// Things that are found by name. What a custom script adds is taken back together with its hooks, and whoever has
// found an entry keeps it alive when it is replaced.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/registrations.h"

namespace drelkan {

template <typename T>
class NameTable {
public:
    explicit NameTable(Registrations& registrations) : registrations(registrations) {}
    NameTable(const NameTable&) = delete;

    // Replaces an earlier entry of that name.
    void add(const std::string& name, T entry) {
        auto earlier = std::exchange(entries[name], std::make_shared<const T>(std::move(entry)));
        registrations.record([this, name, earlier] { entries[name] = earlier; });
    }

    std::shared_ptr<const T> find(std::string_view name) const {
        const auto found = entries.find(name);
        return found == entries.end() ? nullptr : found->second;
    }

private:
    Registrations& registrations;
    std::map<std::string, std::shared_ptr<const T>, std::less<>> entries;
};

}  // namespace drelkan
