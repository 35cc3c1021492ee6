/*
 * Subscribes OnHitAction to the manager's bullet hits. Add and Remove both build the delegate
 * through Listener, so the one removed matches the one added; derived perks are reached through
 * the virtual call.
 */
#include "perks/OnBulletHitPerk.h"

#include "combat/ParamsManager.h"

namespace Data::Perks {

namespace {
auto Listener(OnBulletHitPerk* perk) {
    return engine::Delegate<void(Game::Bullets::BulletBase&, Game::Destroyable::HitInfo&)>::Bind(
        perk, &OnBulletHitPerk::OnHitAction);
}
}  // namespace

void OnBulletHitPerk::Add(Game::ParamsManager& manager) {
    manager.OnBulletHit.AddListener(Listener(this));
}

void OnBulletHitPerk::Remove(Game::ParamsManager& manager) {
    manager.OnBulletHit.RemoveListener(Listener(this));
}

}  // namespace Data::Perks
