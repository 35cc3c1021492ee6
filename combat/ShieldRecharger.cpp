#include "combat/ShieldRecharger.h"

#include <algorithm>

#include "combat/Alive.h"
#include "platform/core/Time.h"

namespace Game {

void ShieldRecharger::Init(Alive& newOwner) {
    if (owner.Get() != &newOwner) {
        if (Alive* old = owner.Get())
            old->OnHit.RemoveListener(engine::Delegate<void(Destroyable::HitInfo&)>::Bind(
                this, &ShieldRecharger::OnOwnerHit));
        newOwner.OnHit.AddListener(engine::Delegate<void(Destroyable::HitInfo&)>::Bind(
            this, &ShieldRecharger::OnOwnerHit));
    }
    owner = &newOwner;
    hitTimer = 0;
}

void ShieldRecharger::Stop() {
    if (Alive* o = owner.Get())
        o->OnHit.RemoveListener(engine::Delegate<void(Destroyable::HitInfo&)>::Bind(
            this, &ShieldRecharger::OnOwnerHit));
    owner.Reset();
}

void ShieldRecharger::OnOwnerHit(Destroyable::HitInfo&) {
    hitTimer = 0;
}

void ShieldRecharger::Update() {
    Alive* o = owner.Get();
    if (!o || o->Health.IsEmpty() || o->Shield.ReloadTime < Health::minConst) return;
    const float dt = engine::Time::DeltaTime();
    hitTimer += dt;
    Shield& shield = o->Shield;
    if (hitTimer >= shield.ReloadDelay && shield.Value < shield.Max()) {
        const float step = shield.Max() / shield.ReloadTime * dt;
        shield.Value = std::min(shield.Value + step, shield.Max());
        o->OnHeal.Invoke(o, o, step);
    }
}

void ShieldRecharger::OnDestroy() {
    Stop();
}

}  // namespace Game
