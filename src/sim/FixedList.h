#pragma once
// A small list of fixed capacity that lives on the stack: the candidate lists of the action
// interpreter, the movers' pick lists and the by-product lists of weapons. Adding past the
// capacity is refused (the caller decides how to report it); removal keeps the order.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace Tessark::Simulator {

template <typename T, int N>
class FixedList {
    static_assert(N > 0);

public:
    static constexpr int Capacity = N;

    FixedList() = default;
    // Entries past the capacity are dropped.
    FixedList(std::initializer_list<T> items) {
        for (const T& item : items) Add(item);
    }

    int Length() const { return _length; }
    bool IsEmpty() const { return _length == 0; }
    bool IsFull() const { return _length == N; }

    // False (and nothing written) when the list is full.
    bool Add(const T& item) {
        if (_length >= N) return false;
        _items[static_cast<size_t>(_length++)] = item;
        return true;
    }

    // Removes entry i, moving the later entries down one place.
    void RemoveAt(int i) {
        if (i < 0 || i >= _length) return;
        for (int j = i; j + 1 < _length; ++j) _items[static_cast<size_t>(j)] = _items[static_cast<size_t>(j + 1)];
        --_length;
    }

    void Clear() { _length = 0; }

    const T& operator[](int i) const { return _items[static_cast<size_t>(i)]; }
    T& operator[](int i) { return _items[static_cast<size_t>(i)]; }

    const T* begin() const { return _items.data(); }
    const T* end() const { return _items.data() + _length; }
    std::span<const T> AsSpan() const { return {_items.data(), static_cast<size_t>(_length)}; }

private:
    std::array<T, N> _items{};
    int _length = 0;
};

}  // namespace Tessark::Simulator
