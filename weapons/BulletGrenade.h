#pragma once
// A thrown grenade: it flies an arc drawn from the time flown (no sweep on the way), lands on the
// aimed point and explodes there, damaging everything around and leaving a zone if it has one.

#include <vector>

#include "platform/templates/TemplateRef.h"
#include "weapons/BulletBase.h"
#include "weapons/GrenadeDropLight.h"
#include "weapons/Zone.h"

namespace Game::Bullets {

class BulletGrenade : public BulletBase {
public:
    SF_TYPE_NAME()

    // The share of the shot's damage that a damage-over-time zone of a grenade deals per tick.
    static constexpr float ZoneDamageShare = 0.2f;
    static constexpr float ZoneTickInterval = 0.5f;
    static constexpr float ZoneBuffTime = 1;

    float explosionRadius = 1;
    float throwHeight = 1;
    engine::Handle<GrenadeDropLight> dropLight;
    engine::TemplateOf<Zone> zone;
    float zoneTime = 3;
    // Degrees per second the body spins in flight.
    engine::Vector3 angularVelocity{};
    float endTime = 0;
    float currentTime = 0;

    BulletGrenade();

    void Launch(const BulletParams& bulletParams) override;
    void Step(float deltaTime) override;
    void Hide() override;
    // Ends the grenade whatever its ricochets: the explosion, then hidden.
    virtual void Explode();

    // Where the arc puts the grenade at time t (0 at the start, 1 on landing).
    engine::Vector3 ArcPoint(float t) const;

private:
    std::vector<Destroyable*> blast;
};

}  // namespace Game::Bullets
