/*
 * Subscribes OnShootAction to the manager's shots, with no unit needed. Listener gives Add and
 * Remove the same binding, which is how Remove names the subscription to drop.
 */
#include "perks/OnShootPerk.h"

#include "combat/ParamsManager.h"

namespace Data::Perks {

namespace {
auto Listener(OnShootPerk* perk) {
    return engine::Delegate<void(Game::Bullets::BulletBase&, Game::Bullets::BulletParams&)>::Bind(
        perk, &OnShootPerk::OnShootAction);
}
}  // namespace

void OnShootPerk::Add(Game::ParamsManager& manager) {
    manager.OnShoot.AddListener(Listener(this));
}

void OnShootPerk::Remove(Game::ParamsManager& manager) {
    manager.OnShoot.RemoveListener(Listener(this));
}

}  // namespace Data::Perks
