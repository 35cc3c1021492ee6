#include "enemies/RandomMover.h"

#include "platform/core/Random.h"

namespace Game {

using engine::Vector3;

Vector3 RandomMover::GetNewPoint() {
    const Vector3 here = OwnPosition();
    for (int i = 0; i < MaxAttempts; ++i) {
        // Each failure widens the range a little, so a cramped corner still finds a way out.
        const float widen = 0.05f * static_cast<float>(i);
        const float length = engine::Random::Range(stepMin * (1 - widen), stepMax * (1 + widen));
        const Vector3 candidate = here + RandomHeading() * length;
        // The step computes its own path to the point; this one only proves it reachable.
        if (FindPath(here, candidate, targetPositionPath)) return candidate;
    }
    LogNoWay();
    return here;
}

}  // namespace Game
