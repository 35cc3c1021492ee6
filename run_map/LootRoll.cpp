/*
 * Draws random rewards from authored tables: perks by rarity, items by weighted rows and money by
 * ranges. RollPerks fills an offer from the required perks first and then calls GetPerk, which
 * rolls a rarity and asks Candidates for the perks still free in it. RollItems picks a row, a
 * rarity and a quality, and has the item catalogue build the item. The functions keep no state
 * between calls; the catalogues are shared instances and the random source moves on with each
 * draw. The registration at the end ties the table structs to the names content uses.
 */
#include "run_map/LootRoll.h"

#include <algorithm>

#include "combat/ParamsManager.h"
#include "core/WeightRoll.h"
#include "items/IItemRenderer.h"
#include "items/ItemCreator.h"
#include "items/ItemPreset.h"
#include "items/Skins.h"
#include "perks/Perks.h"
#include "platform/core/Random.h"
#include "platform/templates/Registry.h"

namespace Game {

namespace {
using Data::Items::Rarity;

// A required perk by its name, from the catalogue; none when no perk has that name (the
// content check refuses such a name).
LootRoll::PerkPtr FindPerk(const std::string& name) {
    const Data::Perks::Perks* catalogue = Data::Perks::Perks::Instance();
    return catalogue ? catalogue->Find(name) : nullptr;
}
}  // namespace

// With Count 3 and two required perks, one of which the unit cannot take, the list gets one
// required perk and two rolled ones. Required perks beyond Count are dropped in list order.
std::vector<LootRoll::PerkPtr> LootRoll::RollPerks(const Data::PerksDropParams& params,
                                                   ParamsManager* paramsManager,
                                                   const std::vector<PerkPtr>* exept) {
    // Clamped before the cast: -1 as a size_t would be a huge number, and reserve would throw.
    const size_t count = static_cast<size_t>(std::max(0, params.Count));
    std::vector<PerkPtr> list;
    list.reserve(count);
    for (const std::string& name : params.RequiredPerks) {
        if (list.size() >= count) break;
        PerkPtr perk = FindPerk(name);
        // A required perk the unit cannot take would be offered and then do nothing.
        if (!perk || (paramsManager && !paramsManager->IsPerkAvailable(perk))) continue;
        list.push_back(std::move(perk));
    }
    std::vector<PerkPtr> exclusion;
    // Each pass adds one entry, a null one included, so the loop ends after Count entries even
    // when no perk is left.
    while (list.size() < count) {
        // Rebuilt on every pass because the list has grown by the last roll; an exclusion built
        // once would let that perk come up again.
        exclusion.assign(list.begin(), list.end());
        if (exept) exclusion.insert(exclusion.end(), exept->begin(), exept->end());
        list.push_back(GetPerk(params.PerksChances, paramsManager, &exclusion));
    }
    return list;
}

// Without a unit the whole catalogue of that rarity is open. With no unit and no catalogue the
// list is empty, and GetPerk goes on to the next rarity.
std::vector<LootRoll::PerkPtr> LootRoll::Candidates(Rarity::Type rarity,
                                                    ParamsManager* paramsManager,
                                                    const std::vector<PerkPtr>* exept) {
    std::vector<PerkPtr> list;
    if (paramsManager) list = paramsManager->GetAvailablePerks(rarity);
    else if (const Data::Perks::Perks* catalogue = Data::Perks::Perks::Instance())
        list = catalogue->GetAllByRarity(rarity);
    if (exept)
        for (const PerkPtr& out : *exept) {
            // RollPerks passes its own list as the exclusion, which may hold null entries.
            if (!out) continue;
            // Perks are matched by name, not by pointer, so a different object of the same perk is
            // excluded too. One entry removes one match: a perk listed twice in the pool needs two
            // exclusions to vanish.
            auto it = std::find_if(list.begin(), list.end(), [&](const PerkPtr& p) {
                return p && p->Name() == out->Name();
            });
            if (it != list.end()) list.erase(it);
        }
    return list;
}

LootRoll::PerkPtr LootRoll::GetPerk(std::span<const Rarity::Chance> dropChance,
                                    ParamsManager* paramsManager,
                                    const std::vector<PerkPtr>* exept) {
    if (dropChance.empty()) return nullptr;
    // One draw is compared with the running sum. With chances 0.7 and 0.2, a draw of 0.8 passes
    // the first sum (0.7) and stops at the second (0.9); a draw of 0.95 leaves `rolled` at -1. A
    // row with chance 0 cannot be hit, as it does not raise the sum.
    const float v = engine::Random::Value();
    int rolled = -1;
    float sum = 0;
    for (const Rarity::Chance& chance : dropChance) {
        sum += chance.Value;
        if (v < sum) {
            rolled = static_cast<int>(chance.Type);
            break;
        }
    }
    // Needs a list that is not empty, which the search loop below checks before it calls this.
    auto pick = [](const std::vector<PerkPtr>& list) {
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    };
    // The search order: the rolled rarity, down to Common, then up to Legendary. Without a
    // rolled rarity (the chances add up to less than 1) every rarity from Common up, so an offer
    // is never empty while Common perks are free.
    int order[Rarity::Count * 2];
    // With five rarities and rolled = 2 the order becomes 2, 1, 0, 3, 4. The second loop may start
    // at 1 because the first has by then covered 0. No rarity is entered twice, so the array has
    // room to spare.
    int n = 0;
    if (rolled >= 0)
        for (int r = rolled; r >= 0; --r) order[n++] = r;
    for (int r = rolled >= 0 ? 1 : 0; r < Rarity::Count; ++r)
        if (rolled < 0 || r > rolled) order[n++] = r;
    for (int i = 0; i < n; ++i) {
        std::vector<PerkPtr> list = Candidates(static_cast<Rarity::Type>(order[i]), paramsManager, exept);
        if (!list.empty()) return pick(list);
    }
    return nullptr;
}

std::vector<std::shared_ptr<Data::Items::Item>> LootRoll::RollItems(const ItemDropParams& params,
                                                                    int itemLevel) {
    std::vector<std::shared_ptr<Data::Items::Item>> items;
    // Pointers into params, so a drawn row can be struck off here while the caller's table stays
    // as it was.
    std::vector<const ItemTypeDrop*> rows;
    rows.reserve(params.ItemTypeDrops.size());
    for (const ItemTypeDrop& row : params.ItemTypeDrops) rows.push_back(&row);
    const Data::Items::ItemCreator* creator = Data::Items::ItemCreator::Instance();
    for (int i = 0; i < params.Count; ++i) {
        // Each row gives at most one item per roll.
        if (rows.empty()) break;
        const int at = Default::WeightRoll::RollIndex(rows);
        // Refers to the row inside params, not to the slot in `rows`, so it stays valid after the
        // erase on the next line.
        const ItemTypeDrop& row = *rows[static_cast<size_t>(at)];
        rows.erase(rows.begin() + at);
        // Rarity and quality are drawn even if no item comes of it. Reordering these draws would
        // change the results of a given random sequence.
        const Rarity::Type rarity = Default::WeightRoll::Roll(params.RarityChance).Type;
        const float quality = engine::Random::Range(params.MinRollValue, params.MaxRollValue);
        std::shared_ptr<Data::Items::Item> item;
        if (row.RollPreset) {
            if (auto preset = creator ? creator->GetItemPreset(row.ItemPreset) : nullptr)
                item = preset->Create(quality, itemLevel, rarity);
        } else if (creator) {
            item = creator->Create(row.ItemType, itemLevel, rarity, quality);
        }
        // A row that makes no item has still used up its turn: Count 3 over three rows, one naming
        // an unknown preset, gives two items.
        if (!item) continue;
        Data::Items::IItemRenderer::Current().Render(*item);
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<LootRoll::Price> LootRoll::RollMoney(const MoneyDropParams& params) {
    std::vector<Price> prices;
    prices.reserve(params.MoneyDropRows.size());
    for (const MoneyDropRow& row : params.MoneyDropRows) prices.push_back(RollMoney(row));
    return prices;
}

LootRoll::Price LootRoll::RollMoney(const MoneyDropRow& row) {
    // The upper bound is never drawn; equal (or crossed) bounds give MinValue.
    return Price(row.Type, engine::Random::Range(row.MinValue, row.MaxValue));
}

// The strings are the names content is matched by: renaming one here without the content cuts the
// link, while renaming just the C++ member does not.
void RegisterLootRollTypes() {
    using engine::Registry;
    // Rarity.Chance, ItemType and MoneyType come from there.
    Data::RegisterProgressionTypes();
    Registry::Type<ItemTypeDrop>("ItemTypeDrop")
        .Field("RollPreset", &ItemTypeDrop::RollPreset)
        .Field("ItemPreset", &ItemTypeDrop::ItemPreset)
        .Field("ItemType", &ItemTypeDrop::ItemType)
        .Field("WeightValue", &ItemTypeDrop::WeightValue);
    Registry::Type<ItemDropParams>("ItemDropParams")
        .Field("Count", &ItemDropParams::Count)
        .Field("ItemTypeDrops", &ItemDropParams::ItemTypeDrops)
        .Field("RarityChance", &ItemDropParams::RarityChance)
        .Field("MinRollValue", &ItemDropParams::MinRollValue)
        .Field("MaxRollValue", &ItemDropParams::MaxRollValue);
    Registry::Type<ItemLevelRoll>("ItemLevelRoll")
        .Field("MinItemLevel", &ItemLevelRoll::MinItemLevel)
        .Field("MaxItemLevel", &ItemLevelRoll::MaxItemLevel)
        .Field("DownRollStep", &ItemLevelRoll::DownRollStep)
        .Field("UpRollStep", &ItemLevelRoll::UpRollStep);
    Registry::Type<MoneyDropRow>("MoneyDropRow")
        .Field("Type", &MoneyDropRow::Type)
        .Field("MinValue", &MoneyDropRow::MinValue)
        .Field("MaxValue", &MoneyDropRow::MaxValue);
    Registry::Type<MoneyDropParams>("MoneyDropParams")
        .Field("MoneyDropRows", &MoneyDropParams::MoneyDropRows);
}

}  // namespace Game
