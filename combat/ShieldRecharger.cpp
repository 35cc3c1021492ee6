#include "combat/ShieldRecharger.h"

#include <algorithm>

#include "combat/Alive.h"
#include "platform/core/Time.h"

namespace Game {

void ShieldRecharger::Init(Alive& newOwner) {
    const auto handler =
        engine::Delegate<void(Destroyable::HitInfo&)>::Bind(this, &ShieldRecharger::OnOwnerHit);
    if (Alive* old = owner.Get()) old->OnHit.RemoveListener(handler);
    // Listen again at every Init, also for the same owner: its Die dropped every hit listener,
    // and a second life must stop recharging under fire as the first did.
    newOwner.OnHit.AddListener(handler);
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
    // Written so that a NaN reload time never recharges (it would make the shield NaN).
    if (!o || o->Health.IsEmpty() || !(o->Shield.ReloadTime >= Health::minConst)) return;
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
