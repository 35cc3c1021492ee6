#pragma once
// A zone that damages each target once, as it enters.

#include "combat/Damage.h"
#include "platform/templates/TemplateRef.h"
#include "weapons/Zone.h"

namespace Game {

class EntryDamageZone : public Zone {
public:
    SF_TYPE_NAME()

    engine::TemplateRef hitEffectPrefab;
    Damage damage;

    using Zone::Init;
    void Init(engine::Vector3 position, Destroyable* zoneSender, float zoneTime,
              const Damage& entryDamage);
    void AddTarget(Destroyable& target) override;
};

}  // namespace Game
