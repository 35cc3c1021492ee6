#pragma once

#include <memory>
#include <string>

#include "combat/BuffPreset.h"
#include "combat/Destroyable.h"
#include "items/BonusPreset.h"
#include "items/Item.h"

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
    bool Fits(Item::ItemType type) const override { return type == Item::ItemType::Weapon; }

protected:
    // The buff look at `path`, loaded with the content so that no hit ever reads a file; a
    // missing or broken one is a fault of the field.
    static std::shared_ptr<const Game::BuffPreset> LoadBuff(const ContentFields& fields,
                                                            const char* field,
                                                            const std::string& path);
};

}  // namespace Data::Items
