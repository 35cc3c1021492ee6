#pragma once

#include <memory>
#include <string>

#include "combat/BuffPreset.h"
#include "combat/ElementType.h"
#include "items/HitBonusPreset.h"
#include "items/ItemCreator.h"

namespace Data::Items {

// Turns the weapon's damage into an element and sets targets burning (or freezing...) on hit.
class DotBonusPreset : public HitBonusPreset {
public:
    Game::ElementType elementType = Game::ElementType::Fire;
    ItemCreator::RollValueFloat damageValue{10, 10, 1};
    ItemCreator::RollValueFloat tickInterval{0.5f, 0.5f, 1};
    ItemCreator::RollValueFloat time{3, 3, 1};
    ItemCreator::RollValueFloat chance{0.2f, 0.2f, 1};
    // Content path of the buff's look, loaded with the content.
    std::string buffPresetPath;
    std::shared_ptr<const Game::BuffPreset> buffPreset;

    Bonus Create(float rollValue, Item& item) const override;
    Bonus::Value ParseData(const std::string& text) const override;
    std::string SerializeData(const Bonus::Value& data) const override;
    std::string InventoryText(const Bonus::Value& data) const override;
    void OnHit(Game::Bullets::BulletBase* bullet, Game::Destroyable::HitInfo& hitInfo,
               const Bonus::Value& data) const override;

protected:
    void ReadFields(const ContentFields& fields) override;
};

}  // namespace Data::Items
