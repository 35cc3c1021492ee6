#pragma once
// A zone that damages everything inside at a fixed interval, the first time in its first frame.

#include "combat/Damage.h"
#include "platform/templates/TemplateRef.h"
#include "weapons/Zone.h"

namespace Game {

class DamageZone : public Zone {
public:
    SF_TYPE_NAME()

    engine::TemplateRef hitEffectPrefab;
    Damage tickDamage;
    float tickInterval = 0.5f;
    float tickTimer = 0;

    using Zone::Init;
    void Init(engine::Vector3 position, Destroyable* zoneSender, float zoneTime,
              const Damage& damage, float interval);
    void Step(float deltaTime) override;
    virtual void MakeDamage();

protected:
    // The tick's hit on one target; what it actually took.
    float HitTarget(Destroyable& target);
};

}  // namespace Game
