#pragma once

#include <memory>
#include <utility>

namespace drelkan {

// An optional that keeps its value on the heap, for large members that most instances of a struct lack.
template <typename T>
class Boxed {
public:
    Boxed() = default;
    Boxed(T value) : box(std::make_unique<T>(std::move(value))) {}
    Boxed(const Boxed& other) : box(other ? std::make_unique<T>(*other) : nullptr) {}
    Boxed(Boxed&&) noexcept = default;
    ~Boxed() = default;

    Boxed& operator=(Boxed other) noexcept {
        box = std::move(other.box);
        return *this;
    }

    explicit operator bool() const { return box != nullptr; }
    T& operator*() { return *box; }
    const T& operator*() const { return *box; }
    T* operator->() { return box.get(); }
    const T* operator->() const { return box.get(); }

    T& emplace() { return *(box = std::make_unique<T>()); }
    void reset() { box.reset(); }

private:
    std::unique_ptr<T> box;
};

}  // namespace drelkan
