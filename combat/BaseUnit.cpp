/*
 * Connects a unit to the components on its object and filters damage before the health and shield
 * arithmetic in Alive. Init sets the maxima first, because Alive then fills the bars. A hit with a
 * source passes dodge, a minimum of 1, then resistance and armour, and each stage can end it with
 * 0 before push, health or animation are touched. Without a parameter manager the factors are
 * neutral.
 */
#include "combat/BaseUnit.h"

#include <cmath>

#include <algorithm>

#include "battle_ui/ITextController.h"
#include "combat/ParamsManager.h"
#include "combat/SkinController.h"
#include "combat/UnitMover.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "weapons/WeaponController.h"

namespace Game {

Game::WeaponController* BaseUnit::WeaponController() const {
    return weaponController.Get();
}

void BaseUnit::Init() {
    engine::GameObject& go = GetGameObject();
    // Pooled units are initialised while still inactive, so look at inactive children too.
    skinController = go.GetComponentInChildren<Game::SkinController>(true);
    if (Game::SkinController* skin = skinController.Get()) {
        skin->Init(this);
        // A skin that brings no effect of its own leaves the unit's current one in place.
        if (skin->HitEffect) hitEffect = skin->HitEffect;
        if (skin->DeathEffect) deathEffect = skin->DeathEffect;
    }
    mover = go.GetComponent<UnitMover>();
    weaponController = go.GetComponent<Game::WeaponController>();
    if (!paramsManager) {
        Game::ParamsManager* found = go.GetComponent<Game::ParamsManager>();
        paramsManager = found ? found : &go.AddComponent<Game::ParamsManager>();
    }
    paramsManager->Init(this);
    RefreshMaxHealth();
    Alive::Init();
    if (Game::SkinController* skin = skinController.Get()) {
        skin->Play(SkinController::AnimationType::Inactive);
        skin->Play(SkinController::AnimationType::Init);
    }
}

void BaseUnit::RefreshMaxHealth() {
    const Game::ParamsManager* pm = paramsManager.Get();
    const float healthFactor = pm ? (*pm)[ParamTypes::Health] : 1.0f;
    const float shieldFactor = pm ? (*pm)[ParamTypes::Shield] : 1.0f;
    // A negative base means not read yet. It is captured once, so repeated refreshes never
    // compound: base 100 with factor 1.2 gives 120 each time, not 144 on the second call.
    if (baseMaxHealth < 0) baseMaxHealth = Health.Max();
    Health.SetMax(std::max(1.0f, baseMaxHealth * healthFactor));
    if (baseMaxShield < 0) baseMaxShield = Shield.Max();
    Shield.SetMax(std::max(0.0f, baseMaxShield * shieldFactor));
}

float BaseUnit::Hit(HitInfo& hitInfo) {
    if (Health.IsEmpty()) return 0;
    // A broken amount does nothing at all: no dodge text, no push, no hit reaction.
    if (!std::isfinite(hitInfo.Damage)) return Alive::Hit(hitInfo);
    const Game::ParamsManager* pm = paramsManager.Get();
    UI::ITextController& texts = UI::ITextController::Current();
    if (hitInfo.Source != HitSource::None) {
        const float dodge = pm ? (*pm)[ParamTypes::DodgeChance] : 0.0f;
        if (engine::Random::Value() < dodge) {
            // The colour is ours to choose; an all-clear one would never be seen.
            texts.Show(GetTransform(), texts.Localize("dodge"), engine::Color::White(), 1.0f, 0.0f,
                       0.0f);
            return 0;
        }
        if (hitInfo.Damage < 1) return 0;
        const float resist = pm ? pm->GetResist(hitInfo.Element) : 0.0f;
        const float armor = pm ? (*pm)[ParamTypes::Armor] : 0.0f;
        // Both reductions multiply: 10 damage with resist 0.25 and armour 0.2 becomes 10 * 0.75 *
        // 0.8 = 6. The floors at 0 keep two values above 1 from multiplying into positive damage.
        hitInfo.Damage *= std::max(1 - resist, 0.0f) * std::max(1 - armor, 0.0f);
        if (hitInfo.Damage < 1) {
            texts.Show(GetTransform(), texts.Localize("resist"), hitInfo.Element);
            return 0;
        }
    }
    if (UnitMover* m = mover.Get(); m && hitInfo.PushForce > 0)
        m->Kick(hitInfo.PushForce, hitInfo.Direction);
    const float dealt = Alive::Hit(hitInfo);
    // After a killing hit IsActive is false, so the reaction cannot replace the death animation
    // that Die has started.
    if (IsActive() && (hitInfo.Source == HitSource::Range || hitInfo.Source == HitSource::Melee))
        if (Game::SkinController* skin = skinController.Get())
            skin->Play(SkinController::AnimationType::Hit);
    return dealt;
}

void BaseUnit::Die(Destroyable* from) {
    if (HasDied()) return;  // once per life, so the death animation never replays
    // Played before Alive::Die, whose OnDie listeners may revive the unit through Init; played
    // later, it would override the new life's animations.
    if (Game::SkinController* skin = skinController.Get())
        skin->Play(SkinController::AnimationType::Die);
    Alive::Die(from);
}

}  // namespace Game
