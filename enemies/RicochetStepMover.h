#pragma once
// A ricochet runner that moves in bursts: a first pause of 3 s, then stepTime moving and
// stepInterval standing, bouncing off walls while it moves.

#include "enemies/RicochetMover.h"

namespace Game {

class RicochetStepMover : public RicochetMover {
public:
    SF_TYPE_NAME()

    // Whatever stepInterval says, the first burst waits this long.
    static constexpr float FirstDelay = 3;

    float stepTime = 2;
    float stepInterval = 3;
    bool randomDirectionAfterStep = false;
    float step = 0;
    float delay = 0;

    void Init(BaseEnemy* enemy) override;
    engine::Vector3 GetTargetPosition() override;

protected:
    void Update() override;
};

}  // namespace Game
