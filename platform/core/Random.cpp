/*
 * Generates repeatable random numbers and shapes them into ranges, disc points and sphere points.
 * Every result is derived from NextU32, which moves the state forward one step, so the number and
 * order of draws decide all later values for a seed.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace engine {

// PCG32 (XSH RR): small state, good quality, identical on every compiler.
void RandomSource::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t RandomSource::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // With rot at 0 the mask turns a shift by 32, which is undefined, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float RandomSource::Value01() {
    // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and does not round
    // up to 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

float RandomSource::ValueInclusive() {
    // The remainder runs from 0 to 16777216, so 1 itself can occur.
    return static_cast<float>(NextU32() % 16777217u) * (1.0f / 16777216.0f);
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    // An empty range uses up no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the difference of two ints can overflow. For Range(0, 6), a draw of
    // 2^31 gives 2^31 * 6 / 2^32 = 3.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift, rejection-free is good enough for game ranges of < 2^32.
    uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r));
}

float RandomSource::Range(float a, float b) {
    return a + (b - a) * ValueInclusive();
}

RandomSource& Random::Source() {
    static RandomSource source;
    return source;
}

Vector2 Random::InsideUnitCircle() {
    float angle = Value() * 2.0f * Mathf::PI;
    // The root spreads points evenly by area; a plain radius would crowd the centre.
    float r = std::sqrt(Value());
    return {std::cos(angle) * r, std::sin(angle) * r};
}

Vector3 Random::OnUnitSphere() {
    // Equal slices of height cover equal areas of a sphere, so a uniform z gives an even spread.
    float z = Range(-1.0f, 1.0f);
    float angle = Value() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace engine
