#pragma once
// Every perk of the game, at the catalogue's asset path ("Data/Perks/Perks").

#include <memory>
#include <string>
#include <vector>

#include "core/SingletonAsset.h"
#include "items/Rarity.h"
#include "perks/BasePerk.h"

namespace Data::Perks {

class Perks final : public Default::SingletonAsset<Perks> {
public:
    std::vector<PerkPtr> Items;

    // A new list of the perks of that rarity, in catalogue order.
    std::vector<PerkPtr> GetAllByRarity(Data::Items::Rarity::Type rarity) const;
    // The perk of that name, or none.
    PerkPtr Find(const std::string& name) const;

    void OnLoaded() override;

    // Puts a catalogue in place of the loaded one (tests and tools); none forgets it, so the
    // next Instance loads the file again.
    static void SetInstance(std::shared_ptr<Perks> catalogue) { _instance = std::move(catalogue); }
};

}  // namespace Data::Perks
