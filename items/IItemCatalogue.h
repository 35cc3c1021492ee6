#pragma once

#include <memory>
#include <string>

namespace Data::Items {

class ItemPreset;
class BonusPreset;

// Where stored items find their presets again by asset name. The item catalogue answers;
// tests answer with a small table.
class IItemCatalogue {
public:
    virtual ~IItemCatalogue() = default;
    // None for a name the catalogue does not hold.
    virtual std::shared_ptr<const ItemPreset> GetItemPreset(const std::string& name) const = 0;
    virtual std::shared_ptr<const BonusPreset> GetBonusPreset(const std::string& name) const = 0;
};

}  // namespace Data::Items
