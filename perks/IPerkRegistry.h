#pragma once
// The perk catalogue as the parameter manager sees it. The catalogue installs itself with
// SetCurrent; until then the default knows no perks.

#include <memory>
#include <vector>

#include "perks/BasePerk.h"

namespace Data::Perks {

class IPerkRegistry {
public:
    virtual ~IPerkRegistry() = default;
    // A new list of every perk of that rarity (by its number), in catalogue order.
    virtual std::vector<std::shared_ptr<BasePerk>> GetAllByRarity(int /*rarity*/) { return {}; }

    static IPerkRegistry& Current() {
        static IPerkRegistry none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(IPerkRegistry* registry) { current_ = registry; }

private:
    static inline IPerkRegistry* current_ = nullptr;
};

}  // namespace Data::Perks
