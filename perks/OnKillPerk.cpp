/*
 * Subscribes OnKillAction to the unit's own kill event rather than to the manager, so without a
 * unit Add and Remove do nothing. Both use Listener, which binds the same perk and method each
 * time.
 */
#include "perks/OnKillPerk.h"

#include "combat/BaseUnit.h"
#include "combat/ParamsManager.h"

namespace Data::Perks {

namespace {
auto Listener(OnKillPerk* perk) {
    return engine::Delegate<void(Game::Destroyable*, Game::Destroyable*)>::Bind(
        perk, &OnKillPerk::OnKillAction);
}
}  // namespace

void OnKillPerk::Add(Game::ParamsManager& manager) {
    if (Game::BaseUnit* unit = manager.UnitController()) unit->OnKill.AddListener(Listener(this));
}

void OnKillPerk::Remove(Game::ParamsManager& manager) {
    if (Game::BaseUnit* unit = manager.UnitController())
        unit->OnKill.RemoveListener(Listener(this));
}

}  // namespace Data::Perks
