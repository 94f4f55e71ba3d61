// Finding and removing the entries of a list by what staff or a file said, which may name nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

namespace drelkan::quests {

// The first entry whose member has that value, or null.
template <class List, class Member, class Wanted>
auto* findBy(List& list, Member member, const Wanted& wanted) {
    const auto found = std::ranges::find(list, wanted, member);
    return found == std::end(list) ? nullptr : &*found;
}

// Positions count from 0. Null where there is no list, or no such position.
template <class Item>
Item* itemAt(std::vector<Item>* items, std::optional<std::size_t> position) {
    return items && position && *position < items->size() ? &(*items)[*position] : nullptr;
}

// False where `itemAt` finds nothing.
template <class Item>
bool eraseAt(std::vector<Item>* items, std::optional<std::size_t> position) {
    if (!itemAt(items, position)) return false;
    items->erase(items->begin() + static_cast<std::ptrdiff_t>(*position));
    return true;
}

}  // namespace drelkan::quests
