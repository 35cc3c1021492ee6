#pragma once
// What the zone perks share: a zone copied from its template for the holder, kept on the holder's
// position and alive through room changes.

#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "weapons/Zone.h"

namespace Game {
class BaseUnit;
}

namespace Data::Perks::PerkZones {

// A live copy of the template's zone; none when there is no template or its root has no such
// zone (the content check refuses both).
template <class Z>
Z* Make(const engine::TemplateOf<Z>& prefab) {
    if (!prefab) return nullptr;
    engine::GameObject& copy = engine::Instantiate(static_cast<const engine::TemplateRef&>(prefab));
    Z* zone = copy.GetComponent<Z>();
    if (!zone) engine::Destroy(copy);
    return zone;
}

// The zone follows the unit for the rest of the scene.
void KeepWithUnit(Game::Zone& zone, Game::BaseUnit& unit);

}  // namespace Data::Perks::PerkZones
