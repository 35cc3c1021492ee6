/*
 * Turns a fraction of elapsed time into a fraction of the way along one of sixteen curves, and
 * converts those curves to and from their text names. Evaluate settles both ends first, so the
 * formulas in its switch only see values strictly between 0 and 1. TryParse and Name share one
 * table indexed by the enum's numeric value. No state is kept between calls.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/core/Math.h"

namespace engine {

namespace {
// With this value InBack dips to about -0.1 near t = 0.42 before it rises to 1.
constexpr float BackOvershoot = 1.70158f;
constexpr float BackInOut = BackOvershoot * 1.525f;
// Sets the wave length: multiplied by 10t it gives one full sine wave per 0.3 of t. ElasticC5,
// used with 20t, gives one per 0.225.
constexpr float ElasticC4 = 2.0f * Mathf::PI / 3.0f;
constexpr float ElasticC5 = 2.0f * Mathf::PI / 4.5f;

// Four parabolas that meet at height 1, where the value lands and bounces. Each branch shifts t to
// the middle of its arc: the second is lowest at 1.5 / 2.75 with 0.75 and is back at 0.75 + 0.25 =
// 1 at 2 / 2.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The order must match the Ease enumerators, because TryParse casts the index straight to Ease and
// Name does the reverse.
constexpr const char* Names[] = {
    "Linear",       "InQuad",   "OutQuad",   "InOutQuad",   "InCubic",   "OutCubic",
    "InOutCubic",   "InBack",   "OutBack",   "InOutBack",   "InElastic", "OutElastic",
    "InOutElastic", "InBounce", "OutBounce", "InOutBounce",
};
}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // Runs from 1 down to 0 over the second half: t = 0.75 gives u = 0.5 and a result of 1
            // - 0.125 / 2 = 0.9375.
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }
        case Ease::InBack:
            return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((BackOvershoot + 1.0f) * u + BackOvershoot) + 1.0f;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                float u = 2.0f * t;
                return u * u * ((BackInOut + 1.0f) * u - BackInOut) / 2.0f;
            }
            float u = 2.0f * t - 2.0f;
            return (u * u * ((BackInOut + 1.0f) * u + BackInOut) + 2.0f) / 2.0f;
        }
        case Ease::InElastic:
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * ElasticC4);
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * ElasticC4) + 1.0f;
        case Ease::InOutElastic:
            if (t < 0.5f)
                return -(std::pow(2.0f, 20.0f * t - 10.0f) *
                         std::sin((20.0f * t - 11.125f) * ElasticC5)) /
                       2.0f;
            return std::pow(2.0f, -20.0f * t + 10.0f) *
                       std::sin((20.0f * t - 11.125f) * ElasticC5) / 2.0f +
                   1.0f;
        case Ease::InBounce:
            // OutBounce reversed in time and flipped: t = 0.25 gives 1 - OutBounce(0.75), about
            // 0.027.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which then moves linearly.
    return t;
}

bool Easing::TryParse(const char* name, Ease& out) {
    if (!name) return false;
    // The match is exact and case-sensitive; without one, out keeps its old value.
    for (int i = 0; i < static_cast<int>(std::size(Names)); ++i) {
        if (std::strcmp(Names[i], name) == 0) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

const char* Easing::Name(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < static_cast<int>(std::size(Names)) ? Names[i] : "";
}

}  // namespace engine
