/*
 * Checks the fields that talents share, adding a message for each fault to the list instead of
 * stopping at the first.
 */
#include "items/BaseTalent.h"

namespace Data {

void BaseTalent::CollectFaults(const std::string& at, std::vector<std::string>& faults) const {
    if (MaxStack < 1) faults.push_back(at + ": MaxStack must be at least 1");
    const auto rarity = static_cast<int32_t>(Rarity);
    if (rarity < 0 || rarity >= Items::Rarity::Count)
        faults.push_back(at + ": Rarity " + std::to_string(rarity) + " is not a rarity");
}

}  // namespace Data
