#pragma once
// Lays a burning trail where the enemy goes: a second after the weapon comes on, a fire-path
// zone is made under it, owned by the enemy. One zone per activation: switching the weapon on
// again (a pooled enemy's next life) replaces the zone of the last one.

#include "combat/Damage.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Registry.h"
#include "platform/templates/TemplateRef.h"

namespace Game {

class FirePathZone;

class ZoneWeapon : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    static constexpr float SetUpDelay = 1;
    static constexpr float TickInterval = 0.5f;

    Damage damage;
    // How long each burning piece of the trail lasts.
    float zoneTime = 3;
    // How long a target keeps burning after leaving the trail.
    float affectorTime = 1;
    engine::TemplateOf<FirePathZone> zone;

    FirePathZone* CurrentZone() const { return current.Get(); }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void BeginSetUp();
    void DropZone();
    engine::Routine SetUp();
    engine::RoutineHandle setUp;
    engine::Handle<FirePathZone> current;
};

}  // namespace Game
