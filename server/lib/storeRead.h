// What a read of a store found: its content, nothing because the store said that nothing is there, or nothing because
// it could not be asked. Only an absent store may be taken for a new or empty one; an unreadable one is an error, which
// refuses whatever needed the answer. There is deliberately no conversion to bool and no `value_or`: each reader says
// what it does with each of the three.
#pragma once

#include <cerrno>
#include <string>
#include <utility>
#include <variant>

namespace drelkan {

// Why a store could not be read, for the log: an error number of the system, or a text of its own.
struct ReadFailure {
    int error = EIO;
    std::string reason;  // empty: the system's text for `error`
    // The bytes were read, but they are not what the server writes there. Otherwise the store could not be reached,
    // and may well be whole once the disk or its folder is back.
    bool isDamaged = false;

    std::string text() const;
};

template <class T>
class StoreRead {
public:
    static StoreRead content(T value) { return StoreRead(std::in_place_index<0>, std::move(value)); }
    static StoreRead absent() { return StoreRead(std::in_place_index<1>, Absent{}); }
    static StoreRead unreadable(ReadFailure failure) { return StoreRead(std::in_place_index<2>, std::move(failure)); }
    static StoreRead unreadable(int error) { return unreadable(ReadFailure{error, {}}); }

    bool hasContent() const { return outcome.index() == 0; }
    bool isAbsent() const { return outcome.index() == 1; }
    bool isUnreadable() const { return outcome.index() == 2; }

    const T& operator*() const& { return std::get<0>(outcome); }
    T& operator*() & { return std::get<0>(outcome); }
    T&& operator*() && { return std::get<0>(std::move(outcome)); }
    const T* operator->() const { return &std::get<0>(outcome); }
    T* operator->() { return &std::get<0>(outcome); }

    // The content, or `fallback` for an absent store. Only for an answer that is known not to be unreadable.
    T contentOr(T fallback) const& { return hasContent() ? **this : std::move(fallback); }

    const ReadFailure& failure() const { return std::get<2>(outcome); }
    // The same failure for a reader that answers with another type.
    template <class U>
    StoreRead<U> failed() const {
        return StoreRead<U>::unreadable(failure());
    }

private:
    struct Absent {};

    template <std::size_t Index, class Value>
    StoreRead(std::in_place_index_t<Index> index, Value&& value) : outcome(index, std::forward<Value>(value)) {}

    std::variant<T, Absent, ReadFailure> outcome;
};

}  // namespace drelkan
