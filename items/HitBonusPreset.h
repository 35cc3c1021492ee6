#pragma once

#include "combat/Destroyable.h"
#include "items/BonusPreset.h"

namespace Game::Bullets {
class BulletBase;
}

namespace Data::Items {

// Acts on every hit of the hero's bullets.
class HitBonusPreset : public BonusPreset {
public:
    virtual void OnHit(Game::Bullets::BulletBase* bullet, Game::Destroyable::HitInfo& hitInfo,
                       const Bonus::Value& data) const = 0;
    void InitUnit(Game::BaseUnit& playerUnit, const Bonus::Value& data) const override;
};

}  // namespace Data::Items
