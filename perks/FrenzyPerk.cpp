/*
 * Ties a FrenzyEffect to the perk's time on a unit. Each Add makes one effect as a child of the
 * unit, and Remove and ReInit find it again by searching the children for one that carries this
 * perk, so the perk itself stores no link to it.
 */
#include "perks/FrenzyPerk.h"

#include <cmath>

#include "combat/BaseUnit.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"

namespace Data::Perks {

Game::FrenzyEffect* FrenzyPerk::FindEffect(Game::BaseUnit& unit) const {
    // Destroyed effects linger to the end of the frame, detached: they are not this perk's any
    // more.
    for (Game::FrenzyEffect* e : unit.GetGameObject().GetComponentsInChildren<Game::FrenzyEffect>(true))
        if (e->Perk().get() == this && !e->Detached()) return e;
    return nullptr;
}

void FrenzyPerk::Add(Game::ParamsManager& manager) {
    Game::BaseUnit* unit = manager.UnitController();
    if (!unit || !frenzyEffect) return;
    engine::GameObject& copy = engine::Instantiate(
        static_cast<const engine::TemplateRef&>(frenzyEffect), &unit->GetTransform());
    auto* effect = copy.GetComponent<Game::FrenzyEffect>();
    if (!effect) {
        engine::Destroy(copy);
        return;
    }
    copy.GetTransform().SetLocalPosition({0, 0, 0});
    effect->Init(*unit, shared_from_this(), type, maxEffect, startFrom, startEffect);
}

void FrenzyPerk::Remove(Game::ParamsManager& manager) {
    Game::BaseUnit* unit = manager.UnitController();
    if (!unit) return;
    if (Game::FrenzyEffect* effect = FindEffect(*unit)) {
        // Comes before Destroy because the effect's own OnDestroy only stops listening and would
        // leave the bonus on.
        effect->Remove();
        engine::Destroy(effect->GetGameObject());
    }
}

void FrenzyPerk::ReInit(Game::ParamsManager& manager) {
    Game::BaseUnit* unit = manager.UnitController();
    if (!unit) return;
    if (Game::FrenzyEffect* old = FindEffect(*unit)) {
        // Detached at once, so FindEffect cannot return it again while it waits to be destroyed.
        old->Detach();
        engine::Destroy(old->GetGameObject());
    }
    Add(manager);
}

void FrenzyPerk::OnLoaded() {
    BasePerk::OnLoaded();
    if (!RootHas<Game::FrenzyEffect>(frenzyEffect))
        Refuse("frenzyEffect", "needs a template with a FrenzyEffect on its root");
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(startFrom >= 0 && startFrom < 1))
        Refuse("startFrom", "must be at least 0 and below 1 (the bonus grows over 1 - startFrom)");
    if (!std::isfinite(maxEffect) || !std::isfinite(startEffect))
        Refuse("maxEffect", "maxEffect and startEffect must be numbers");
}

}  // namespace Data::Perks
