#pragma once

#include <memory>
#include <string>
#include <variant>

#include "items/DotData.h"
#include "items/StunData.h"

namespace Data::Items {

class BonusPreset;
class IItemCatalogue;
}  // namespace Data::Items

namespace Game {
class BaseUnit;
}

namespace Data::Items {

// One rolled bonus of an item: the preset that made it and the value it rolled.
class Bonus {
public:
    // A float for the simple kinds; a record for those that roll several values.
    using Value = std::variant<float, DotData, StunData>;

    Bonus() = default;
    Bonus(std::shared_ptr<const BonusPreset> preset, Value data)
        : Preset(std::move(preset)), Data(std::move(data)) {}

    std::shared_ptr<const BonusPreset> Preset;
    Value Data = 0.0f;

    std::string InventoryText() const;
    void Start(Game::BaseUnit& playerUnit) const;
    void ReStart(Game::BaseUnit& playerUnit) const;

    // ["<preset name>","<preset's text of the data>"]
    std::string ToString() const;
    // Throws StoredFormError when the text is damaged, the preset is unknown or its data
    // does not parse.
    static Bonus FromString(const std::string& text, const IItemCatalogue& catalogue);
};

}  // namespace Data::Items
