#pragma once

#include <memory>
#include <string>

#include "combat/BuffPreset.h"
#include "items/HitBonusPreset.h"
#include "items/ItemCreator.h"

namespace Data::Items {

// A chance on hit to freeze the target in place for a moment. Bosses shrug it off.
class StunBonusPreset : public HitBonusPreset {
public:
    ItemCreator::RollValueFloat stunChance{0.1f, 0.1f, 1};
    ItemCreator::RollValueFloat stunDuration{1, 1, 1};
    std::string buffPresetPath;  // empty for none
    std::shared_ptr<const Game::BuffPreset> buffPreset;

    Bonus Create(float rollValue, Item& item) const override;
    Bonus::Value ParseData(const std::string& text) const override;
    std::string SerializeData(const Bonus::Value& data) const override;
    std::string InventoryText(const Bonus::Value& data) const override;
    void OnHit(Game::Bullets::BulletBase* bullet, Game::Destroyable::HitInfo& hitInfo,
               const Bonus::Value& data) const override;

    // Tells bosses apart without this module knowing enemies; the enemy side registers it.
    static void SetBossTest(bool (*isBoss)(const Game::Destroyable& target));

protected:
    void ReadFields(const ContentFields& fields) override;
};

}  // namespace Data::Items
