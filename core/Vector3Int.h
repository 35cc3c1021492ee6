#pragma once

namespace Default {

// A 3D vector of integers.
struct Vector3Int {
    int x = 0, y = 0, z = 0;
    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}
    constexpr bool operator==(const Vector3Int&) const = default;
};

}  // namespace Default
