#pragma once

#include "items/ShotBonusPreset.h"

namespace Data::Items {

// A chance per shot to pass through one more target. The chance is per weapon trigger, so it
// is shared out over every projectile of a shot and a burst.
class PenetratingChanceBonus : public ShotBonusPreset {
public:
    float minChance = 0;
    float maxChance = 0;

    Bonus Create(float rollValue, Item& item) const override;
    std::string InventoryText(const Bonus::Value& data) const override;
    bool Fits(Item::ItemType type) const override { return type == Item::ItemType::Weapon; }
    void OnShot(Game::Bullets::BulletBase* bullet, int32_t& shotPenetrating,
                const Bonus::Value& data) const override;

protected:
    void ReadFields(const ContentFields& fields) override;
};

}  // namespace Data::Items
