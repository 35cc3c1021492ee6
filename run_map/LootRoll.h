#pragma once
// The random-reward rules: perk offers, item drops and currency amounts, all drawn from the
// game's random source.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "items/Item.h"
#include "items/PerksDropParams.h"
#include "items/Rarity.h"
#include "perks/BasePerk.h"
#include "profile/WalletInfo.h"
#include "run_map/ItemDropParams.h"
#include "run_map/ItemLevelRoll.h"
#include "run_map/MoneyDropParams.h"

namespace Game {

class ParamsManager;

class LootRoll {
public:
    using PerkPtr = std::shared_ptr<Data::Perks::BasePerk>;
    using Price = Data::PlayerInfo::WalletInfo::Price;

    // Count entries: the required perks the unit may take, then rolled ones, none of them
    // repeating the list so far or `exept`. An entry is none when nothing is left to offer.
    static std::vector<PerkPtr> RollPerks(const Data::PerksDropParams& params,
                                          ParamsManager* paramsManager,
                                          const std::vector<PerkPtr>* exept = nullptr);
    // One perk of a rarity rolled from dropChance (falling back to the nearest rarity that has
    // one), never one of `exept`; none when no rarity has any.
    static PerkPtr GetPerk(std::span<const Data::Items::Rarity::Chance> dropChance,
                           ParamsManager* paramsManager, const std::vector<PerkPtr>* exept);

    // At most one item per row; fewer than Count when the rows run out.
    static std::vector<std::shared_ptr<Data::Items::Item>> RollItems(const ItemDropParams& params,
                                                                     int itemLevel);

    // One price per row.
    static std::vector<Price> RollMoney(const MoneyDropParams& params);
    static Price RollMoney(const MoneyDropRow& row);

private:
    // The perks of one rarity the unit may take, minus one occurrence of each excluded perk.
    static std::vector<PerkPtr> Candidates(Data::Items::Rarity::Type rarity,
                                           ParamsManager* paramsManager,
                                           const std::vector<PerkPtr>* exept);
};

// The content types of the roll tables.
void RegisterLootRollTypes();

}  // namespace Game
