#pragma once
// Easing curves: a fraction of elapsed time in [0, 1] to a fraction of the way, 0 at 0 and
// exactly 1 at 1. Back and elastic curves leave [0, 1] on the way.

namespace engine {

enum class Ease {
    Linear = 0,
    InQuad = 1,
    OutQuad = 2,
    InOutQuad = 3,
    InCubic = 4,
    OutCubic = 5,
    InOutCubic = 6,
    InBack = 7,
    OutBack = 8,
    InOutBack = 9,
    InElastic = 10,
    OutElastic = 11,
    InOutElastic = 12,
    InBounce = 13,
    OutBounce = 14,
    InOutBounce = 15,
};

namespace Easing {
// t is clamped to [0, 1]; the ends map to exactly 0 and 1 so a finished tween sits on its target.
float Evaluate(Ease ease, float t);
// "OutQuad" -> Ease::OutQuad, for authored data; false for an unknown name.
bool TryParse(const char* name, Ease& out);
const char* Name(Ease ease);
}  // namespace Easing

}  // namespace engine
