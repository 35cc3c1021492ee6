#pragma once
// Authored item templates. A preset makes an item from one roll value in [0, 1]: each
// parameter rolls around a running target, so a high roll gives a generally strong item
// without every parameter being at its best.

#include <memory>
#include <string>
#include <vector>

#include "items/Item.h"
#include "items/ItemCreator.h"
#include "items/ItemObject.h"
#include "items/Rarity.h"
#include "platform/core/Math.h"

namespace Data::Items {

class ContentFields;

class ItemPreset : public std::enable_shared_from_this<ItemPreset> {
public:
    virtual ~ItemPreset() = default;

    std::string Name;         // asset name; stored items refer to it
    std::string DefaultName;  // translation key of the fallback name, also name word 0
    std::string ItemNameKey;  // translation key of the noun; bonus words are looked up by it
    Item::ItemType ItemType = Item::ItemType::Weapon;
    int32_t MinItemLevel = 1;
    int32_t MaxItemLevel = 1;
    std::vector<ItemCreator::BonusPull> Bonuses;
    ItemObject BaseObjectTemplate;
    ItemObject RenderObjectTemplate;
    std::vector<ItemObject::Part> DefaultParts;
    engine::Vector3 ItemRendererOffset{};

    virtual std::shared_ptr<Item> Create(float rollValue, int itemLevel,
                                         Rarity::Type rarity) const = 0;
    virtual float ScaleValue(float value, int itemLevel) const {
        return MainScaleValue(value, itemLevel);
    }
    // +20% per level above 1.
    static float MainScaleValue(float value, int itemLevel);

    // One bonus per rarity step, from the pool of that step.
    std::vector<Bonus> RollBonuses(Item& item, float rollValue) const;
    // The translation keys of the item's name, from the words its bonuses lend.
    std::vector<std::string> GenerateNameKeys(const Item& item, Rarity::Type byRarity) const;

    // Reads the kind named by "Kind"; bonus presets are looked up by name in `bonuses`.
    static std::shared_ptr<ItemPreset> Read(const ContentFields& fields,
                                            const IItemCatalogue& bonuses);

protected:
    virtual void ReadFields(const ContentFields& fields) = 0;
    void ReadCommon(const ContentFields& fields, const IItemCatalogue& bonuses);
    std::shared_ptr<const ItemPreset> Self() const { return shared_from_this(); }

    // Name helpers.
    static std::vector<std::shared_ptr<const BonusPreset>> GetUniqueBonusPresets(const Item& item);
    struct WordList {
        int Index = 0;
        std::vector<std::shared_ptr<const BonusPreset>> Presets;
    };
    static std::vector<WordList> GetWordsCombinationsDictionary(
        const std::vector<std::shared_ptr<const BonusPreset>>& presets);
    static const std::vector<std::vector<int>>& GetAllNamingPatterns(Rarity::Type rarity);
    static const std::vector<int>& GetBestNamePattern(const std::vector<std::vector<int>>& patterns,
                                                      const std::vector<int>& availableWords);
};

}  // namespace Data::Items
