#pragma once
// An authored curve: keys of (time, value), straight between keys and flat beyond the ends.
// With no keys it is the identity, so a missing curve still animates evenly.

#include <vector>

#include "platform/core/Math.h"

namespace Tollvane {

struct AnimationCurve {
    std::vector<engine::Vector2> keys;

    float Evaluate(float t) const {
        if (keys.empty()) return t;
        if (t <= keys.front().x) return keys.front().y;
        for (size_t i = 1; i < keys.size(); ++i) {
            const engine::Vector2 a = keys[i - 1], b = keys[i];
            if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
        }
        return keys.back().y;
    }
};

}  // namespace Tollvane
