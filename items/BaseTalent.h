#pragma once
// A permanent upgrade bought in the hangar. Its asset name is its id and its localisation key;
// the profile stores how many times it was bought (its level).

#include <string>
#include <vector>

#include "combat/UnitInfo.h"
#include "items/Rarity.h"
#include "platform/templates/Assets.h"

namespace Data {

class BaseTalent : public engine::Asset {
public:
    Items::Rarity::Type Rarity = Items::Rarity::Type::Common;
    std::string Icon;  // picture name
    int MaxStack = 1;  // at this level the talent shows "MAX" and is no longer drawn

    const std::string& Name() const { return AssetName(); }

    // Adds the bonuses of `count` levels to the unit description; nothing for count <= 0.
    virtual void Add(Game::UnitInfo& unitInfo, int count) const = 0;
    // Takes them off again, from entries that exist only.
    virtual void Remove(Game::UnitInfo& unitInfo, int count) const = 0;

    // Faults of the authored fields, each prefixed with `at`.
    virtual void CollectFaults(const std::string& at, std::vector<std::string>& faults) const;
};

}  // namespace Data
