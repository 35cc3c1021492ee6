/*
 * Adding the perk places a copy of the shield template at the unit's position and hands it the
 * manager and this perk, so that the set can give the perk back later.
 */
#include "perks/FlyingShieldsPerk.h"

#include "combat/BaseUnit.h"
#include "combat/ParamsManager.h"
#include "perks/PerkZones.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"

namespace Data::Perks {

void FlyingShieldsPerk::Add(Game::ParamsManager& manager) {
    Game::BaseUnit* unit = manager.UnitController();
    if (!unit || !shieldsPrefab) return;
    engine::GameObject& copy = engine::Instantiate(
        static_cast<const engine::TemplateRef&>(shieldsPrefab), unit->GetTransform().Position(),
        engine::Quaternion::Identity());
    auto* set = copy.GetComponent<Game::FlyingShields>();
    if (!set) {
        // The copy already exists by now, so leaving without this would strand it in the scene.
        engine::Destroy(copy);
        return;
    }
    set->Init(manager, shared_from_this());
}

void FlyingShieldsPerk::OnLoaded() {
    BasePerk::OnLoaded();
    if (!RootHas<Game::FlyingShields>(shieldsPrefab))
        Refuse("shieldsPrefab", "needs a template with FlyingShields on its root");
}

}  // namespace Data::Perks
