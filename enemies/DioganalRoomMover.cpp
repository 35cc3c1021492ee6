#include "enemies/DioganalRoomMover.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace Game {

using engine::Vector3;

void DioganalRoomMover::Init(BaseEnemy* enemy) {
    StepMover::Init(enemy);
    for (PointInfo& c : candidates) c.Path.Reserve(PathCapacity);
}

Vector3 DioganalRoomMover::GetNewPoint() {
    const Vector3 here = OwnPosition();
    const Vector3 forward = OwnForward();
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        const float a0 = static_cast<float>(engine::Random::Range(0, 360));
        const float reach = distance * (1 - static_cast<float>(attempt) / 25);
        for (int i = 0; i < Candidates; ++i) {
            const float r = engine::Random::Range(-0.4f, 0.4f);
            const Vector3 heading = Turned(forward, 72 * (static_cast<float>(i) + r) + a0);
            PointInfo& c = candidates[static_cast<size_t>(i)];
            FindPath(here, here + heading * reach, c.Path);
            c.Distance = PathLength(here, c.Path);
            order[static_cast<size_t>(i)] = i;
        }
        // Indices are sorted, not the candidates: moving a path would move its buffer. Ties
        // keep the fan's order; a plain sort with the index as tie-break needs no buffer.
        std::sort(order.begin(), order.end(), [this](int a, int b) {
            const float da = candidates[static_cast<size_t>(a)].Distance;
            const float db = candidates[static_cast<size_t>(b)].Distance;
            return da != db ? da > db : a < b;
        });
        int qualifying = 0;
        while (qualifying < Picks) {
            const float d = candidates[static_cast<size_t>(order[static_cast<size_t>(qualifying)])]
                                .Distance;
            if (!(d > 1 && d > borderOffset)) break;
            ++qualifying;
        }
        if (qualifying == 0) continue;
        const PointInfo& chosen =
            candidates[static_cast<size_t>(order[static_cast<size_t>(
                engine::Random::Range(0, qualifying))])];
        const Vector3 end = chosen.Path.Corners().back();
        const Vector3 toEnd = end - here;
        // A far end closer than the offset (the path bent back) gives no dash rather than one
        // away from it.
        const float length = std::max(0.0f, toEnd.Magnitude() - borderOffset);
        return here + toEnd.Normalized() * length;
    }
    LogNoWay();
    return here;
}

}  // namespace Game
