/*
 * Loads item templates from content fields and supplies the shared steps for making an item:
 * scaling by level, rolling bonuses and composing a name. Read creates the preset of the right
 * kind, and ReadCommon fills the pools that RollBonuses later draws from. GenerateNameKeys works
 * on bonuses already stored in the item, so they have to be in place before it is called. It
 * gathers the distinct presets, groups them by the word index they can lend, chooses a pattern and
 * fills it.
 */
#include "items/ItemPreset.h"

#include <algorithm>

#include "items/ArmorPreset.h"
#include "items/BackpackPreset.h"
#include "items/BonusPreset.h"
#include "items/ContentFields.h"
#include "items/ItemTexts.h"
#include "items/WeaponPreset.h"
#include "platform/core/Random.h"

namespace Data::Items {

// Linear, not compounding: level 1 leaves the value as it is, level 6 doubles it (1 + 0.2 * 5).
float ItemPreset::MainScaleValue(float value, int itemLevel) {
    return (1.0f + 0.2f * static_cast<float>(itemLevel - 1)) * value;
}

std::vector<Bonus> ItemPreset::RollBonuses(Item& item, float rollValue) const {
    std::vector<Bonus> bonuses;
    int steps = static_cast<int>(item.Rarity);
    if (steps <= 0) return bonuses;
    // Carries over to all later steps. The raw pointers are only compared, never dereferenced.
    std::vector<const BonusPreset*> excluded;
    auto isExcluded = [&](const BonusPreset* p) {
        return std::find(excluded.begin(), excluded.end(), p) != excluded.end();
    };
    for (int step = 1; step <= steps; ++step) {
        std::vector<std::shared_ptr<const BonusPreset>> candidates;
        for (const auto& pool : Bonuses) {
            if (static_cast<int>(pool.Rarity) != step) continue;
            for (const auto& p : pool.Bonuses)
                if (p && !isExcluded(p.get())) candidates.push_back(p);
            break;  // only the first pool of the step
        }
        // A step with no pool, or with every preset excluded, gives no bonus, so the result can be
        // shorter than the rarity number.
        if (candidates.empty()) continue;
        // The index needs Range to leave out its upper bound.
        const auto& pick = candidates[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(candidates.size())))];
        // Only the picked preset's own list counts, so two presets that must not meet in either
        // order have to name each other. Expired links are skipped.
        for (const auto& weak : pick->Incompatible)
            if (auto other = weak.lock()) excluded.push_back(other.get());
        if (!pick->Stackable) excluded.push_back(pick.get());
        bonuses.push_back(pick->Create(ItemCreator::Roll(rollValue, 0.25f), item));
    }
    return bonuses;
}

// Keeps first-seen order. A stackable preset rolled twice counts once, so its words look no more
// plentiful and are no likelier to be picked.
std::vector<std::shared_ptr<const BonusPreset>> ItemPreset::GetUniqueBonusPresets(
    const Item& item) {
    std::vector<std::shared_ptr<const BonusPreset>> presets;
    for (const auto& b : item.Bonuses) {
        if (!b.Preset) continue;
        if (std::find(presets.begin(), presets.end(), b.Preset) == presets.end())
            presets.push_back(b.Preset);
    }
    return presets;
}

// Turns the relation round, from the words a preset offers to the presets offering a word. A
// preset with words 1 and 3 goes into both lists.
std::vector<ItemPreset::WordList> ItemPreset::GetWordsCombinationsDictionary(
    const std::vector<std::shared_ptr<const BonusPreset>>& presets) {
    std::vector<WordList> words;
    for (const auto& p : presets) {
        for (int index : p->GetAvailableWords()) {
            auto it = std::find_if(words.begin(), words.end(),
                                   [&](const WordList& w) { return w.Index == index; });
            if (it == words.end()) {
                words.push_back({index, {}});
                // push_back may move the elements, which invalidates the old iterator.
                it = words.end() - 1;
            }
            it->Presets.push_back(p);
        }
    }
    // Scarce words first; equal counts keep the order they were first seen in.
    std::stable_sort(words.begin(), words.end(), [](const WordList& a, const WordList& b) {
        return a.Presets.size() < b.Presets.size();
    });
    return words;
}

// The numbers are word indexes that GenerateNameKeys fills: 0 gives DefaultName, the others words
// lent by bonuses. The lists are static, so references into them stay valid after the call.
const std::vector<std::vector<int>>& ItemPreset::GetAllNamingPatterns(Rarity::Type rarity) {
    static const std::vector<std::vector<int>> common{{0}};
    static const std::vector<std::vector<int>> uncommon{{1, 0}, {0, 3}};
    static const std::vector<std::vector<int>> rare{{1, 0, 3}, {1, 2}, {2, 3}};
    static const std::vector<std::vector<int>> epic{{1, 2, 3}};
    switch (rarity) {
        case Rarity::Type::Common:
            return common;
        case Rarity::Type::Uncommon:
            return uncommon;
        case Rarity::Type::Rare:
            return rare;
        // Epic and Legendary share one pattern.
        default:
            return epic;
    }
}

// Picks at random among the patterns that lack no word, otherwise the one lacking fewest. With
// only word 2 and the Rare patterns, {1, 0, 3} lacks three and the other two lack one each, so the
// earlier {1, 2} wins. The patterns must not be empty and must outlive the returned reference.
const std::vector<int>& ItemPreset::GetBestNamePattern(
    const std::vector<std::vector<int>>& patterns, const std::vector<int>& availableWords) {
    auto missing = [&](const std::vector<int>& pattern) {
        int n = 0;
        for (int index : pattern)
            if (std::find(availableWords.begin(), availableWords.end(), index) ==
                availableWords.end())
                ++n;
        return n;
    };
    std::vector<const std::vector<int>*> fitting;
    for (const auto& p : patterns)
        if (missing(p) == 0) fitting.push_back(&p);
    if (!fitting.empty())
        return *fitting[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(fitting.size())))];
    const std::vector<int>* best = &patterns.front();
    for (const auto& p : patterns)
        if (missing(p) < missing(*best)) best = &p;
    return *best;
}

// Returns one key per pattern entry, in pattern order; an item without bonuses is named by its
// noun alone.
std::vector<std::string> ItemPreset::GenerateNameKeys(const Item& item,
                                                      Rarity::Type byRarity) const {
    if (item.Bonuses.empty()) return {ItemNameKey};
    auto presets = GetUniqueBonusPresets(item);
    auto words = GetWordsCombinationsDictionary(presets);
    std::vector<int> availableWords;
    for (const auto& w : words) availableWords.push_back(w.Index);
    const auto& pattern = GetBestNamePattern(GetAllNamingPatterns(byRarity), availableWords);

    std::vector<std::string> keys;
    for (int index : pattern) {
        if (index == 0) {
            keys.push_back(DefaultName);
            continue;
        }
        std::string word;
        auto list = std::find_if(words.begin(), words.end(),
                                 [&](const WordList& w) { return w.Index == index; });
        if (list != words.end() && !list->Presets.empty()) {
            // Copied, not referenced, because the erase below removes this element from the list
            // it came from.
            auto picked = list->Presets[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(list->Presets.size())))];
            word = picked->GetNameAtlas(index).GetValueOrDefault(ItemNameKey);
            // A bonus lends at most one word.
            for (auto& w : words) std::erase(w.Presets, picked);
        }
        // In {1, 2}, a bonus that is the sole lender of both words is spent on word 1, so word 2
        // becomes the noun.
        if (word.empty() && index == 2) word = ItemNameKey;
        keys.push_back(std::move(word));
    }
    return keys;
}

namespace {
// The position is cast to Item::ItemType and back, so the order must follow that enum.
const std::vector<const char*>& ItemTypeNames() {
    static const std::vector<const char*> names{"Weapon", "SubWeapon", "Armor",
                                                "Minion", "Backpack",  "Module"};
    return names;
}
// The order must follow Rarity::Type, since the position is cast to it.
const std::vector<const char*>& RarityNames() {
    static const std::vector<const char*> names{"Common", "Uncommon", "Rare", "Epic", "Legendary"};
    return names;
}
}  // namespace

// The reading order matters: ItemType comes before the pools, whose presets are tested against it,
// and BaseObjectTemplate before DefaultParts, whose slots are looked up in it.
void ItemPreset::ReadCommon(const ContentFields& f, const IItemCatalogue& bonuses) {
    DefaultName = f.String("DefaultName");
    ItemNameKey = f.String("ItemNameKey");
    CheckTextKey(f, "DefaultName", DefaultName);
    CheckTextKey(f, "ItemNameKey", ItemNameKey);
    ItemType = static_cast<Item::ItemType>(f.Enum("ItemType", ItemTypeNames()));
    MinItemLevel = f.Int("MinItemLevel", 1);
    MaxItemLevel = f.Int("MaxItemLevel", MinItemLevel);
    if (MinItemLevel < 1 || MaxItemLevel < MinItemLevel)
        f.Report("MaxItemLevel", "levels must satisfy 1 <= MinItemLevel <= MaxItemLevel");
    for (const auto& pull : f.Children("Bonuses")) {
        ItemCreator::BonusPull p;
        p.Rarity = static_cast<Rarity::Type>(pull.Enum("Rarity", RarityNames(), 1));
        if (p.Rarity == Rarity::Type::Common) pull.Report("Rarity", "Common items roll no bonuses");
        auto names = pull.Strings("Bonuses");
        for (size_t i = 0; i < names.size(); ++i) {
            std::string at = "Bonuses[" + std::to_string(i) + "]";
            auto preset = bonuses.GetBonusPreset(names[i]);
            // An unknown preset is left out of the pool; one that does not fit is reported below
            // but still added.
            if (!preset) {
                pull.Report(at, "unknown bonus preset \"" + names[i] + "\"");
                continue;
            }
            if (!preset->Fits(ItemType))
                pull.Report(at, "bonus preset \"" + names[i] + "\" does not fit items of kind " +
                                    ItemTypeNames()[static_cast<size_t>(ItemType)] +
                                    " (it would change nothing)");
            p.Bonuses.push_back(std::move(preset));
        }
        Bonuses.push_back(std::move(p));
    }
    if (f.Has("BaseObjectTemplate"))
        BaseObjectTemplate = ItemObject::Read(f.Child("BaseObjectTemplate"));
    if (f.Has("RenderObjectTemplate"))
        RenderObjectTemplate = ItemObject::Read(f.Child("RenderObjectTemplate"));
    for (const auto& part : f.Children("DefaultParts")) {
        DefaultParts.push_back(ItemObject::Part::Read(part));
        // A part for a slot the object does not have is never shown.
        const int32_t slot = DefaultParts.back().Slot;
        // Without a BaseObjectTemplate there are no slots, so every default part is reported.
        bool known = false;
        for (const ItemSlot& s : BaseObjectTemplate.Slots) known = known || s.SlotID() == slot;
        if (!known)
            part.Report("Slot", std::to_string(slot) + " is not a SlotID of BaseObjectTemplate");
    }
    ItemRendererOffset = f.Vector("ItemRendererOffset", {});
}

std::shared_ptr<ItemPreset> ItemPreset::Read(const ContentFields& fields,
                                             const IItemCatalogue& bonuses) {
    std::string kind = fields.String("Kind");
    // Shared ownership is required, because Self() calls shared_from_this.
    std::shared_ptr<ItemPreset> preset;
    if (kind == "WeaponPreset")
        preset = std::make_shared<WeaponPreset>();
    else if (kind == "ArmorPreset")
        preset = std::make_shared<ArmorPreset>();
    else if (kind == "BackpackPreset")
        preset = std::make_shared<BackpackPreset>();
    else
        fields.Fail("Kind", "\"" + kind + "\" is not WeaponPreset, ArmorPreset or BackpackPreset");
    // Fail must not return for an unknown kind, as preset would still be null here.
    preset->Name = fields.Entry();
    preset->ReadCommon(fields, bonuses);
    preset->ReadFields(fields);
    return preset;
}

}  // namespace Data::Items
