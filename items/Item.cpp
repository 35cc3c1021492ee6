/*
 * Turns items into stored JSON and back, and builds their names and battle objects from the preset
 * and bonuses. Reading goes from FromString, which picks the class by the stored type, to the
 * virtual ReadMembers, which resolves bonuses and preset through the catalogue. Writing takes the
 * reverse path through ToJson, so member names must agree on both sides. Names and objects are
 * derived from these members and are not stored.
 */
#include "items/Item.h"

#include "items/Armor.h"
#include "items/Backpack.h"
#include "items/BonusPreset.h"
#include "items/IItemCatalogue.h"
#include "items/ItemJson.h"
#include "items/ItemPreset.h"
#include "items/ItemTexts.h"
#include "items/Weapon.h"

namespace Data::Items {

namespace {
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}
}  // namespace

std::string Item::Name() const {
    std::string joined;
    for (size_t i = 0; i < NameKeys.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += ItemTexts::Localize(NameKeys[i]);
    }
    // Trimming makes keys that translate to blanks count as no name, so the default name can step
    // in. Without a preset the result stays empty.
    std::string name = Trim(joined);
    if (name.empty() && ItemPreset) return ItemTexts::Localize(ItemPreset->DefaultName);
    return name;
}

std::optional<std::vector<std::string>> Item::BonusesData() const {
    if (Bonuses.empty()) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(Bonuses.size());
    for (const auto& b : Bonuses) texts.push_back(b.ToString());
    return texts;
}

void Item::SetBonusesData(const std::optional<std::vector<std::string>>& texts,
                          const IItemCatalogue& catalogue) {
    // Filled aside and moved in at the end, so a damaged text leaves the item's present bonuses
    // untouched.
    std::vector<Bonus> bonuses;
    if (texts) {
        for (size_t i = 0; i < texts->size(); ++i) {
            try {
                bonuses.push_back(Bonus::FromString((*texts)[i], catalogue));
            } catch (const StoredFormError& e) {
                // The index counts from 0: a damaged second bonus is reported as member
                // "BonusesData"[1].
                throw StoredFormError("member \"BonusesData\"[" + std::to_string(i) +
                                      "]: " + e.what());
            }
        }
    }
    Bonuses = std::move(bonuses);
}

// Taken from the preset held, so an item whose preset was not found gives an empty name.
std::string Item::ItemPresetName() const {
    return ItemPreset ? ItemPreset->Name : std::string();
}

void Item::SetItemPresetName(const std::string& name, const IItemCatalogue& catalogue) {
    ItemPreset = name.empty() ? nullptr : catalogue.GetItemPreset(name);
}

// Works on a copy of the template, so adding parts never alters the preset. None without a preset
// or with an empty template; bonuses without a preset or a part are skipped.
std::optional<ItemObject> Item::BuildObject(bool render) const {
    if (!ItemPreset) return std::nullopt;
    ItemObject object = render ? ItemPreset->RenderObjectTemplate : ItemPreset->BaseObjectTemplate;
    if (object.Template.empty()) return std::nullopt;
    for (const auto& part : ItemPreset->DefaultParts)
        if (!part.IsEmpty()) object.Add(part);
    for (const auto& bonus : Bonuses)
        if (bonus.Preset && !bonus.Preset->ObjectPart.IsEmpty())
            object.Add(bonus.Preset->ObjectPart);
    return object;
}

const ItemObject* Item::Object() {
    // Only a successful build is kept; after a failed one the next call tries again. The returned
    // pointer points into this item and must not outlive it.
    if (!itemObject) itemObject = BuildObject(false);
    return itemObject ? &*itemObject : nullptr;
}

std::optional<ItemObject> Item::RenderObject() const {
    return BuildObject(true);
}

void Item::ShowMainParam(ItemParamText& row, const Item*) const {
    row = ItemParamText{MainParamText(), MainParamPostfix(), 0.0f, std::string()};
}

// The base item has no further parameters, so it uses no row and leaves the list as it is.
int Item::ShowParams(std::vector<ItemParamText>&, const Item*) const {
    return 0;
}

engine::Json Item::ToJson() const {
    engine::Json j = engine::Json::object();
    j["NameKeys"] = NameKeys;
    j["Type"] = static_cast<int32_t>(Type);
    j["ItemLevel"] = ItemLevel;
    j["Rarity"] = static_cast<int32_t>(Rarity);
    // An item without bonuses stores null, not an empty list; ReadMembers turns null back into no
    // bonuses.
    if (auto data = BonusesData())
        j["BonusesData"] = *data;
    else
        j["BonusesData"] = nullptr;
    j["ItemPresetName"] = ItemPresetName();
    return j;
}

std::string Item::ToString() const {
    return ToJson().dump();
}

void Item::ReadMembers(const engine::Json& j, const IItemCatalogue& catalogue) {
    ItemJson::ReadStrings(j, "NameKeys", NameKeys);
    // A kind this version does not know is kept as it is, on a plain item.
    int32_t type = static_cast<int32_t>(Type);
    ItemJson::ReadInt(j, "Type", type);
    Type = static_cast<ItemType>(type);
    ItemJson::ReadInt(j, "ItemLevel", ItemLevel);
    // Level 0 and below are refused here, before bonuses and preset are looked up.
    if (ItemLevel <= 0)
        throw StoredFormError("member \"ItemLevel\": " + std::to_string(ItemLevel) +
                              " is not a level (1 or more)");
    int32_t rarity = static_cast<int32_t>(Rarity);
    ItemJson::ReadEnum(j, "Rarity", Data::Items::Rarity::Count, rarity);
    Rarity = static_cast<Data::Items::Rarity::Type>(rarity);
    // An absent member leaves the bonuses alone, while null clears them.
    if (j.contains("BonusesData")) {
        const auto& data = j.at("BonusesData");
        std::optional<std::vector<std::string>> texts;
        if (!data.is_null()) {
            std::vector<std::string> list;
            ItemJson::ReadStrings(j, "BonusesData", list);
            texts = std::move(list);
        }
        SetBonusesData(texts, catalogue);
    }
    std::string presetName;
    ItemJson::ReadString(j, "ItemPresetName", presetName);
    SetItemPresetName(presetName, catalogue);
}

// Parsing stays outside the try block because those calls are already given "stored item" as the
// name of what they read. Faults inside it get that prefix here, and JSON errors become
// StoredFormError, the one kind TryFromString catches.
std::shared_ptr<Item> Item::FromString(const std::string& text, const IItemCatalogue& catalogue) {
    engine::Json j = ItemJson::Parse(text, "stored item");
    ItemJson::RequireObject(j, "stored item");
    std::shared_ptr<Item> item;
    try {
        int32_t type = 0;
        ItemJson::ReadInt(j, "Type", type);
        switch (static_cast<ItemType>(type)) {
            case ItemType::Weapon:
                item = std::make_shared<Weapon>();
                break;
            case ItemType::Armor:
                item = std::make_shared<Armor>();
                break;
            case ItemType::Backpack:
                item = std::make_shared<Backpack>();
                break;
            // Sub-weapons, minions, modules and unknown numbers become a plain Item; ReadMembers
            // then reads the type again, so the number itself is kept.
            default:
                item = std::make_shared<Item>();
                break;
        }
        item->ReadMembers(j, catalogue);
    } catch (const StoredFormError& e) {
        throw StoredFormError(std::string("stored item: ") + e.what());
    } catch (const engine::JsonError& e) {
        throw StoredFormError(std::string("stored item: ") + e.what());
    }
    return item;
}

// Other exceptions still pass through. `error` is written only on failure, so the returned
// pointer, not the text, tells whether reading worked.
std::shared_ptr<Item> Item::TryFromString(const std::string& text, const IItemCatalogue& catalogue,
                                          std::string* error) {
    try {
        return FromString(text, catalogue);
    } catch (const StoredFormError& e) {
        if (error) *error = e.what();
    }
    return nullptr;
}

}  // namespace Data::Items
