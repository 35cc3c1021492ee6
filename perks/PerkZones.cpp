/*
 * Ties a perk's zone to a unit: an existing follower on the zone is reused, so repeated calls add
 * no second one, and Init aims it at the unit.
 */
#include "perks/PerkZones.h"

#include "combat/BaseUnit.h"
#include "platform/scene/GameObject.h"
#include "run_map/TransformFollower.h"

namespace Data::Perks::PerkZones {

void KeepWithUnit(Game::Zone& zone, Game::BaseUnit& unit) {
    engine::GameObject& go = zone.GetGameObject();
    auto* follower = go.GetComponent<Game::TransformFollower>();
    if (!follower) follower = &go.AddComponent<Game::TransformFollower>();
    follower->Init(unit.GetTransform());
    zone.DontDestroyOnRoomChange();
}

}  // namespace Data::Perks::PerkZones
