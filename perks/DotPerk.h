#pragma once
// Hits set the target burning: over `time` the buff deals damageCoef times the hero's damage per
// second (or the hit's damage, for other shooters).

#include <memory>

#include "combat/BuffPreset.h"
#include "combat/Destroyable.h"
#include "perks/OnBulletHitPerk.h"

namespace Game {
class Dot;
}

namespace Data::Perks {

class DotPerk : public OnBulletHitPerk {
public:
    std::shared_ptr<Game::BuffPreset> buffPreset;
    float time = 1;
    float damageCoef = 1;
    Game::ElementType damageElement = Game::ElementType::Fire;
    float tickInterval = 0.5f;

    void OnHitAction(Game::Bullets::BulletBase& bullet, Game::Destroyable::HitInfo& hitInfo) override;
    void OnLoaded() override;

private:
    // Most hits renew a burn the target already carries, and the buff manager then keeps none
    // of the buff offered: that one is offered again at the next hit instead of a new one.
    std::shared_ptr<Game::Dot> spare;
};

}  // namespace Data::Perks
