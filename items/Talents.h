#pragma once
// The talent catalogue: every talent in display order and the price table of purchases.

#include <memory>
#include <string>
#include <vector>

#include "core/SingletonAsset.h"
#include "items/BaseTalent.h"
#include "profile/WalletInfo.h"

namespace Data {

class Talents final : public Default::SingletonAsset<Talents> {
public:
    using Price = PlayerInfo::WalletInfo::Price;

    std::vector<std::shared_ptr<BaseTalent>> Items;
    // The price of the n-th purchase, counting from 0; past the table the last entry grows by
    // deltaInfinityPrice per purchase.
    std::vector<Price> prices;
    int deltaInfinityPrice = 0;

    // The first talent of that asset name; none when absent.
    std::shared_ptr<BaseTalent> Get(const std::string& name) const;
    std::vector<std::shared_ptr<BaseTalent>> GetAllByRarity(::Data::Items::Rarity::Type rarity) const;
    // A soft price of 0 when the table is empty (the content check rejects that catalogue, and
    // the purchase step refuses to sell at it).
    Price GetPrice(int bought) const;

    // Everything that would break the shop or the hero, one line per fault.
    std::vector<std::string> Faults() const;
    void OnLoaded() override;
};

// Registers the talent kinds and the catalogue with the content registry.
void RegisterTalentTypes();

}  // namespace Data
