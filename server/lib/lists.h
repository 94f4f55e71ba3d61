// Lists that grow only by what they lack, in the order it came.
#pragma once

#include <functional>
#include <set>
#include <type_traits>
#include <vector>

namespace drelkan {

// Appends, once, each addition whose identity the list lacks. Answers whether there was one.
template <typename T, typename Identify = std::identity>
bool appendMissing(std::vector<T>& list, const std::vector<T>& additions, Identify identify = {}) {
    std::set<std::remove_cvref_t<std::invoke_result_t<Identify, const T&>>> known;
    for (const T& entry : list) known.insert(identify(entry));
    const std::size_t sizeBefore = list.size();
    for (const T& addition : additions) {
        if (known.insert(identify(addition)).second) list.push_back(addition);
    }
    return list.size() > sizeBefore;
}

}  // namespace drelkan
