/*
 * Revives a target through its own Init, then raises a temporary shield on it and shows an effect.
 * Either template may be left out, and that step is skipped.
 */
#include "combat/Ressurection.h"

#include "combat/BaseUnit.h"
#include "combat/IEffectsPool.h"
#include "combat/ShieldObject.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"

namespace Game {

void Ressurection::Ressurect(Game::Destroyable* target) {
    if (!target) return;
    // Comes before the shield, since re-initialising a unit resets its parameters and would drop
    // the armour the shield lends.
    target->Init();
    if (shieldPrefab) {
        engine::GameObject& copy = engine::Instantiate(shieldPrefab, &target->GetTransform());
        if (ShieldObject* shield = copy.GetComponent<ShieldObject>()) {
            // A target that is not a BaseUnit gives a null owner: the shield stands but lends no
            // armour.
            shield->Init(dynamic_cast<BaseUnit*>(target), 1);
            shield->SetTeam(target->Team());
            StartRoutine(ShieldDown(engine::Handle<ShieldObject>(shield), shieldTimer));
        } else {
            engine::Log::Warning("Ressurection: shieldPrefab has no ShieldObject on its root");
            engine::Destroy(copy);
        }
    }
    if (effectPrefab) IEffectsPool::Current().Show(effectPrefab, target->GetTransform().Position());
}

engine::Routine Ressurection::ShieldDown(engine::Handle<ShieldObject> shield, float seconds) {
    co_await engine::Wait::RealSeconds(seconds);
    if (ShieldObject* s = shield.Get(); s && !s->Dead()) s->Die(s);
}

}  // namespace Game
