#pragma once
// The hero's mover: shows the forward marker while it walks and, when it stops, turns fast
// enough to face a target within the quickest weapon's aiming time.

#include "combat/UnitMover.h"

namespace Game {

class PlayerMover : public UnitMover {
public:
    const char* TypeName() const override { return "PlayerMover"; }

    // The authored turning speed, taken on the first refresh; below 0 until then.
    float defaultRotateSpeed = -1;

    void RefreshRotateSpeed();

protected:
    void FixedUpdate() override;
};

}  // namespace Game
