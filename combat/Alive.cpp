#include "combat/Alive.h"

#include <algorithm>

#include "battle_ui/ITextController.h"
#include "combat/ICameraShaker.h"

namespace Game {

void Alive::Heal(float heal, Destroyable* from, bool overHealth) {
    if (heal < 1 || Health.IsEmpty()) return;
    UI::ITextController::Current().ShowHeal(GetTransform(), heal);
    Health.Value += heal;
    if (!overHealth) Health.Value = std::min(Health.Value, Health.Max());
    OnHeal.Invoke(this, from, heal);
}

void Alive::Init() {
    Health.Fill(1);
    Shield.Fill(1);
    Shield.StartRecharger(*this);
    Destroyable::Init();
    SetIsVisible(true);
}

float Alive::Hit(HitInfo& hitInfo) {
    if (Health.IsEmpty()) return 0;
    if (hitInfo.Source != HitSource::None) {
        // The number shows the damage after armour, before the shield takes its share.
        UI::ITextController::Current().Show(GetTransform(), hitInfo.Damage, hitInfo.Element,
                                            hitInfo.IsCritical);
        if (hitInfo.IsCritical) ICameraShaker::Current().ShowCriticalHit();
    }
    const float s = Shield.Value;
    const float h = Health.Value;
    const float d = hitInfo.Damage;
    if (Shield.IsEmpty()) {
        Health.Value = h - d;
    } else if (s > d) {
        Shield.Value = s - d;
    } else {
        Health.Value = h - (d - s);
        Shield.Value = 0;
    }
    if (Health.IsEmpty())
        Health.Value = 0;
    else
        ShowEffect(hitEffect);
    OnHit.Invoke(hitInfo);
    if (Health.IsEmpty()) Die(hitInfo.Sender.Get());
    return std::min(d, s + h);
}

void Alive::Die(Destroyable* from) {
    engine::Handle<Destroyable> killer(from);
    OnDie.Invoke(this, from);
    OnHit.RemoveAllListeners();
    OnHeal.RemoveAllListeners();
    if (Destroyable* k = killer.Get()) k->OnKill.Invoke(this, k);
    ShowEffect(deathEffect);
    ClearBuffs();
    SetLayerRecursive(layerAfterDestroy);
}

}  // namespace Game
