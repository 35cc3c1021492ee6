/*
 * Counts the time since the owner's last hit and then refills its shield evenly: a maximum of 100
 * with a ReloadTime of 5 gains 20 per second. Init attaches it to an owner, Stop detaches it.
 */
#pragma once

#include "combat/Destroyable.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Game {

class Alive;

// Refills an Alive's shield after ReloadDelay seconds without hits.
class ShieldRecharger : public engine::Behaviour {
public:
    const char* TypeName() const override { return "ShieldRecharger"; }

    void Init(Alive& owner);
    void Stop();
    void ResetTimer() { hitTimer = 0; }
    float HitTimer() const { return hitTimer; }
    Alive* Owner() const { return owner.Get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnOwnerHit(Destroyable::HitInfo& hitInfo);

    engine::Handle<Alive> owner;
    float hitTimer = 0;
};

}  // namespace Game
