#pragma once

#include "combat/Destroyable.h"
#include "items/BonusPreset.h"

namespace Data::Items {

// Acts on every hit the hero takes. No authored kind uses it yet.
class OnTakeDamageBonusPreset : public BonusPreset {
public:
    virtual void OnTakeDamage(Game::Destroyable::HitInfo& hitInfo) const = 0;
    void InitUnit(Game::BaseUnit& playerUnit, const Bonus::Value& data) const override;
};

}  // namespace Data::Items
