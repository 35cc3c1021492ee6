#include "combat/Alive.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "battle_ui/ITextController.h"
#include "combat/ICameraShaker.h"
#include "platform/core/Log.h"

namespace Game {

void Alive::ReportBadAmount(const char* what, float amount) {
    if (reportedBadAmount) return;
    reportedBadAmount = true;
    engine::Log::Warning((name.empty() ? std::string(TypeName()) : name) + ": a " + what + " of " +
                         std::to_string(amount) + " was ignored");
}

void Alive::Heal(float heal, Destroyable* from, bool overHealth) {
    if (Health.IsEmpty() || died) return;
    // NaN would pass the minimum below and make health NaN, a unit that never dies.
    if (!std::isfinite(heal)) return ReportBadAmount("heal", heal);
    if (heal < 1) return;
    UI::ITextController::Current().ShowHeal(GetTransform(), heal);
    // Over-health may pass the maximum, never the float range.
    Health.Value = std::min(Health.Value + heal,
                            overHealth ? std::numeric_limits<float>::max() : Health.Max());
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
    if (Health.IsEmpty() || died) return 0;
    if (!std::isfinite(hitInfo.Damage)) {
        ReportBadAmount("hit", hitInfo.Damage);
        return 0;
    }
    // A negative hit would heal past the maximum or raise the shield.
    if (hitInfo.Damage < 0) hitInfo.Damage = 0;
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
    // Once per life: a hit from inside an OnHit listener, or a Die after the killing hit, must
    // not raise OnDie and pay the killer's OnKill again.
    if (died) return;
    died = true;
    // A unit killed outright (not by a hit) is dead too: no bar left, no more hits or heals.
    Health.Value = 0;
    engine::Handle<Destroyable> killer(from);
    OnDie.Invoke(this, from);
    // A death listener may have started the next life at once (a revive): that life keeps its
    // listeners, buffs and layer.
    const bool revived = !died;
    if (!revived) {
        OnHit.RemoveAllListeners();
        OnHeal.RemoveAllListeners();
    }
    if (Destroyable* k = killer.Get()) k->OnKill.Invoke(this, k);
    ShowEffect(deathEffect);
    if (revived) return;
    ClearBuffs();
    SetLayerRecursive(layerAfterDestroy);
}

}  // namespace Game
