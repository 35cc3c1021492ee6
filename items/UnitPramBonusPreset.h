#pragma once

#include "combat/ParamsManager.h"
#include "items/BonusPreset.h"

namespace Data::Items {

// Adds to one of the hero's unit parameters every time its items are applied.
class UnitPramBonusPreset : public BonusPreset {
public:
    Game::ParamsManager::ParamTypes type = Game::ParamsManager::ParamTypes::Damage;
    float minValue = 0;
    float maxValue = 0;

    static const char* ParamName(Game::ParamsManager::ParamTypes type);

    Bonus Create(float rollValue, Item& item) const override;
    std::string InventoryText(const Bonus::Value& data) const override;
    void ReInitUnit(Game::BaseUnit& playerUnit, const Bonus::Value& data) const override;

protected:
    void ReadFields(const ContentFields& fields) override;
};

}  // namespace Data::Items
