#pragma once

#include <cstdint>

#include "items/BonusPreset.h"

namespace Game::Bullets {
class BulletBase;
}

namespace Data::Items {

// Acts on every shot of the hero's weapon. The shot's parameter it may change (how many
// targets the shot passes through) is handed over by reference.
class ShotBonusPreset : public BonusPreset {
public:
    virtual void OnShot(Game::Bullets::BulletBase* bullet, int32_t& shotPenetrating,
                        const Bonus::Value& data) const = 0;
};

}  // namespace Data::Items
