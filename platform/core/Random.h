#pragma once
// The one random source of the game. Every draw goes through here so that a seed pins a battle.
// The mapping from bits to numbers is our own (not <random>'s distributions), so g++ and clang
// builds draw the same numbers.

#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform in [0, 1).
    float Value01();
    // Uniform in [0, 1], both ends included.
    float ValueInclusive();
    // Integers in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Floats in [a, b], both ends included.
    float Range(float a, float b);

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// The game's shared instance.
class Random {
public:
    static void Seed(uint64_t seed) { Source().Seed(seed); }
    static float Value() { return Source().Value01(); }
    static int Range(int minInclusive, int maxExclusive) {
        return Source().Range(minInclusive, maxExclusive);
    }
    static float Range(float a, float b) { return Source().Range(a, b); }
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();
    static RandomSource& Source();
};

}  // namespace engine
