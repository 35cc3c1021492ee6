#pragma once
// Authored bonus templates. A bonus either changes its item once, when the item is made, or
// acts on the hero in battle; either way it lends words to the item's name.

#include <memory>
#include <string>
#include <vector>

#include "items/Bonus.h"
#include "items/Item.h"
#include "items/ItemObject.h"
#include "items/NameAtlas.h"

namespace Game {
class BaseUnit;
}

namespace Data::Items {

class ContentFields;
class Item;

class BonusPreset : public std::enable_shared_from_this<BonusPreset> {
public:
    virtual ~BonusPreset() = default;

    std::string Name;  // asset name; stored bonuses refer to it
    // Presets that may not roll on the same item after this one. Weak: presets may name
    // each other.
    std::vector<std::weak_ptr<const BonusPreset>> Incompatible;
    ItemObject::Part ObjectPart;  // empty template for none
    bool Stackable = false;
    NameAtlas firstNameAtlas;
    NameAtlas secondNameAtlas;
    NameAtlas thirdNameAtlas;

    // Rolls the bonus for this item and applies what it changes on the item itself.
    virtual Bonus Create(float rollValue, Item& item) const = 0;
    // Throws StoredFormError for text it cannot read. By default the data is one float in its
    // shortest text, as the simple kinds store it.
    virtual Bonus::Value ParseData(const std::string& text) const { return ParseFloat(text); }
    virtual std::string SerializeData(const Bonus::Value& data) const {
        return FloatText(AsFloat(data));
    }
    virtual std::string InventoryText(const Bonus::Value& data) const = 0;
    // Battle hooks: Init once per hero when its items are first applied, ReInit every time.
    virtual void InitUnit(Game::BaseUnit& playerUnit, const Bonus::Value& data) const;
    virtual void ReInitUnit(Game::BaseUnit& playerUnit, const Bonus::Value& data) const;

    // Whether the bonus changes anything on an item of this kind; the catalogue refuses pools
    // that offer it elsewhere.
    virtual bool Fits(Item::ItemType) const { return true; }
    // A preset that does nothing, standing in for a broken file while the rest is checked.
    static std::shared_ptr<BonusPreset> Broken();

    // 1 -> first, 3 -> third, anything else -> second.
    const NameAtlas& GetNameAtlas(int index) const;
    // Always 0 (the item's own default name), then 1, 2, 3 for each atlas with words.
    std::vector<int> GetAvailableWords() const;

    // The kind named by an entry's "Kind" field, with its fields read. Incompatible presets
    // are named in `incompatibleNames` for the catalogue to resolve.
    static std::shared_ptr<BonusPreset> Read(const ContentFields& fields,
                                             std::vector<std::string>& incompatibleNames);

protected:
    virtual void ReadFields(const ContentFields& fields) = 0;
    std::shared_ptr<const BonusPreset> Self() const { return shared_from_this(); }

    // The simple kinds store one float in its shortest text and read it back by a plain parse.
    static float ParseFloat(const std::string& text);
    static std::string FloatText(float value);
    // The float of a simple kind's data; 0 for data of another kind.
    static float AsFloat(const Bonus::Value& data);
    // v = min + (max - min) * r
    static float Lerp(float minValue, float maxValue, float r) {
        return minValue + (maxValue - minValue) * r;
    }
};

}  // namespace Data::Items
