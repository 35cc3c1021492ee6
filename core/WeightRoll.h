#pragma once
// Weighted random choice. Works over values deriving from IHaveWeight and over pointers or
// smart pointers to them; a missing element weighs 0.

#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "core/IHaveWeight.h"
#include "platform/core/Random.h"

namespace Default {

class WeightRoll {
public:
    // Index of the picked element, -1 for an empty list.
    template <class T>
    static int RollIndex(std::span<const T> items) {
        if (items.empty()) return -1;
        float sum = 0;
        for (const T& item : items) sum += WeightOf(item);
        // Both ends included: a weight-0 element can still come up when r is exactly 0.
        float r = engine::Random::Range(0.0f, sum);
        for (size_t i = 0; i < items.size(); ++i) {
            float w = WeightOf(items[i]);
            if (r <= w) return static_cast<int>(i);
            r -= w;
        }
        // Rounding can walk off the end.
        return static_cast<int>(items.size()) - 1;
    }
    template <class T>
    static int RollIndex(const std::vector<T>& items) {
        return RollIndex(std::span<const T>(items));
    }

    // The picked element; a default value (none for pointers) for an empty list.
    template <class T>
    static T Roll(std::span<const T> items) {
        int i = RollIndex(items);
        return i < 0 ? T{} : items[static_cast<size_t>(i)];
    }
    template <class T>
    static T Roll(const std::vector<T>& items) {
        return Roll(std::span<const T>(items));
    }

    template <class T>
    static float WeightOf(const T& item) {
        if constexpr (std::is_base_of_v<IHaveWeight, T>) {
            return item.Weight();
        } else {
            // Pointer-like: raw, shared or unique pointers, handles.
            return item ? (*item).Weight() : 0.0f;
        }
    }
};

}  // namespace Default
