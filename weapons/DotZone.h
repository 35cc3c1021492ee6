#pragma once
// A buff zone that sets everything inside burning; the burn outlasts the stay by buffTime.

#include "combat/Damage.h"
#include "weapons/BuffZone.h"

namespace Game {

class DotZone : public BuffZone {
public:
    SF_TYPE_NAME()

    Damage tickDamage;
    float tickInterval = 0.5f;

    using BuffZone::Init;
    void Init(engine::Vector3 position, Destroyable* zoneSender, float zoneTime,
              float zoneBuffTime, const Damage& damage, float interval);
    std::shared_ptr<Buff> GetBuff(Destroyable& target) override;
};

}  // namespace Game
