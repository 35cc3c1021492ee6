#pragma once

namespace Default {

// A 2D vector of integers (grid cells, screen sizes).
struct Vector2Int {
    int x = 0, y = 0;
    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vector2Int&) const = default;
};

}  // namespace Default
