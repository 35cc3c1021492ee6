/*
 * Turns the catalogue's JSON files into an ItemCreator and then serves lookups, rolls and new
 * items from it. Loading reads the listed bonus presets, then the item presets, which pull in
 * further bonus presets through the same BonusLoader, and links incompatible bonuses only when all
 * of those are in. Faults are gathered in one list instead of stopping at the first, and a single
 * new one means no catalogue is returned. Instance() keeps one loaded catalogue for the whole
 * program. Bonus lookup by name runs on a second list, built at the first request from the
 * authored bonuses and those found in preset pools.
 */
#include "items/ItemCreator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "combat/CombatTypes.h"
#include "items/BonusPreset.h"
#include "items/ContentFields.h"
#include "items/ItemJson.h"
#include "items/ItemPreset.h"
#include "platform/core/Log.h"
#include "platform/render/FrameRenderer.h"
#include "weapons/WeaponTypes.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"

namespace Data::Items {

// --- Rolls ---

bool ItemCreator::RollValueFloat::IsFixed() const {
    // The tolerance absorbs float noise, and the absolute difference means a range written
    // backwards still counts as rolling.
    return std::fabs(MaxValue - MinValue) < 1e-6f;
}

// MaxValue falls back to MinValue, so content that gives only MinValue 5 reads as the fixed range
// 5..5 with weight 1. A fixed range may have weight 0; a rolling one may not.
ItemCreator::RollValueFloat ItemCreator::RollValueFloat::Read(const ContentFields& fields,
                                                              const char* field) {
    ContentFields f = fields.Child(field);
    RollValueFloat r;
    r.MinValue = f.Float("MinValue");
    r.MaxValue = f.Float("MaxValue", r.MinValue);
    r.Weight = f.Float("Weight", 1.0f);
    // A rolling parameter with no weight would divide the remaining weight by zero.
    if (r.Weight < 0 || (!r.IsFixed() && r.Weight <= 0)) f.Report("Weight", "must be above 0");
    return r;
}

// Expects targetRoll within 0..1 and delta not negative, otherwise the two limits can cross.
// Target 0.9 with delta 0.3 draws from 0.6..1.
float ItemCreator::Roll(float targetRoll, float delta) {
    return engine::Random::Range(std::max(targetRoll - delta, 0.0f),
                                 std::min(targetRoll + delta, 1.0f));
}

// The spread scales with the distance from the target to its nearer end, so a target of exactly 0
// or 1 gives delta 0 and comes back unchanged. For target 0.5, a parameter holding all the
// remaining weight gets delta of about 0.043, and one holding half of it about 0.46.
// currentWeightSumm is a divisor and must be above 0.
float ItemCreator::Roll(float targetRoll, float weight, float currentWeightSumm) {
    float edge = targetRoll > 0.5f ? 1.0f - targetRoll : targetRoll;
    float delta = edge * std::exp(-4.76356f * weight / currentWeightSumm) * 10.0011f;
    return Roll(targetRoll, delta);
}

// With target 0.5, roll 0.7 and weight 1 of 4, the next target is 0.5 - 0.2 * 0.5 * 0.25 = 0.475,
// so a lucky roll lowers the ones after it. The step is also scaled by the target itself, so a
// target of 0 stays 0. totalWeight must not be 0.
float ItemCreator::NextTarget(float rollValue, float r, float weight, float totalWeight) {
    return rollValue - (r - rollValue) * rollValue * (weight / totalWeight);
}

// --- Loading ---

namespace {
// Names are appended directly, so the trailing slash is needed. Resource paths carry no extension;
// ".json" is added only to the file names shown in messages.
const char* const kBonusFolder = "Data/Items/Bonuses/";
const char* const kPresetFolder = "Data/Items/Presets/";

// Names become part of a resource path, so slashes and dots are refused and a name like "../x"
// cannot point outside its folder. The length must be 1 to 64 characters.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// Loads bonus presets by name on first mention; incompatibility lists are resolved once every
// preset they name is loaded. A broken file is listed and stands in as a preset that does
// nothing, so what names it is not reported again.
class BonusLoader : public IItemCatalogue {
public:
    // Keeps a reference to the caller's list, which must outlive the loader.
    explicit BonusLoader(std::vector<std::string>& faults) : faults_(faults) {}

    // Exists only to satisfy the catalogue interface; while presets are being read, only bonus
    // presets can be looked up here.
    std::shared_ptr<const ItemPreset> GetItemPreset(const std::string&) const override {
        return nullptr;
    }
    // The interface is const, but a first mention has to load the file. The cast is valid as long
    // as the loader itself is not declared const, as in ItemCreator::Load.
    std::shared_ptr<const BonusPreset> GetBonusPreset(const std::string& name) const override {
        return const_cast<BonusLoader*>(this)->Load(name);
    }

    // Returns null only for a name that is not plain or has no resource, and leaves reporting that
    // to the caller, who knows which field named it. A file that exists but fails to read yields
    // the Broken preset, and its fault is listed here.
    std::shared_ptr<BonusPreset> Load(const std::string& name) {
        if (auto it = loaded.find(name); it != loaded.end()) return it->second.preset;
        if (!IsPlainName(name)) return nullptr;
        std::string path = kBonusFolder + name;
        if (!engine::Resources::Exists(path)) return nullptr;
        Entry entry;
        entry.file = path + ".json";
        try {
            engine::Json json = engine::Resources::LoadJson(path);
            ContentFields fields(entry.file, name, json, &faults_);
            // Stopped ends the reading of this preset without adding a line of its own, while
            // other exceptions reach the outer handler and have their text listed.
            try {
                // Incompatible presets come back as names only, so two presets that name each
                // other do not send the loader into endless recursion.
                entry.preset = BonusPreset::Read(fields, entry.incompatible);
                fields.ReportUnknown();
            } catch (const ContentFields::Stopped&) {
            }
        } catch (const std::exception& e) {
            faults_.push_back(e.what());
        }
        if (!entry.preset) entry.preset = BonusPreset::Broken();
        entry.preset->Name = name;
        order.push_back(name);
        return loaded.emplace(name, std::move(entry)).first->second.preset;
    }

    // Call once, after everything else is loaded: a second run would add the links again, and
    // presets loaded later would have none. If A lists C and nothing else names C, C is loaded
    // here, joins the end of `order` and has its own list resolved by the same loop.
    void ResolveIncompatible() {
        // Resolving may load presets named only in these lists, which adds to `order`.
        for (size_t i = 0; i < order.size(); ++i) {
            // Load may insert into the map while this reference is in use; std::map insertions
            // leave existing entries where they are.
            Entry& entry = loaded.at(order[i]);
            for (const auto& other : std::vector<std::string>(entry.incompatible)) {
                auto preset = Load(other);
                if (!preset) {
                    // Reading is long over, so an empty object stands in for the JSON just to word
                    // the report with the right file and entry.
                    ContentFields f(entry.file, order[i], engine::Json::object(), &faults_);
                    f.Report("Incompatible", "unknown bonus preset \"" + other + "\"");
                    continue;
                }
                // The link is recorded on the naming preset only; the other one gets it only if
                // its own list names this one.
                loaded.at(order[i]).preset->Incompatible.push_back(preset);
            }
        }
    }

private:
    // A loaded preset with its file name for messages and the names still waiting for
    // ResolveIncompatible.
    struct Entry {
        std::string file;
        std::shared_ptr<BonusPreset> preset;
        std::vector<std::string> incompatible;
    };
    std::vector<std::string>& faults_;
    std::map<std::string, Entry> loaded;
    // Names in loading order. The resolving loop walks this by index because the list may grow,
    // and reallocate, under it.
    std::vector<std::string> order;
};
}  // namespace

// Starts from an empty list, so a null creator always comes with at least one fault and ends in
// the throw, not in a null return.
std::shared_ptr<ItemCreator> ItemCreator::Load(const std::string& path) {
    std::vector<std::string> faults;
    auto creator = Load(path, faults);
    if (!faults.empty()) {
        std::string all;
        for (const auto& f : faults) all += (all.empty() ? "" : "\n") + f;
        throw engine::ContentError(all);
    }
    return creator;
}

std::shared_ptr<ItemCreator> ItemCreator::Load(const std::string& path,
                                               std::vector<std::string>& faults) {
    // The caller's list may already hold faults from elsewhere; only those added after this point
    // make the load fail.
    const size_t before = faults.size();
    // Buff looks are assets of the combat types; they are loaded with the bonuses that name
    // them. Item models draw meshes and carry weapons with their bullets, and their templates
    // are checked as they are named. (The weapon types bring the combat types with them.)
    Game::RegisterWeaponTypes();
    engine::FrameRenderer::RegisterTypes();
    std::string file = path + ".json";
    engine::Json json;
    try {
        json = engine::Resources::LoadJson(path);
    } catch (const std::exception& e) {
        faults.push_back(e.what());
        return nullptr;
    }
    if (!json.is_object()) {
        faults.push_back(file + ": expected a JSON object of catalogue fields");
        return nullptr;
    }
    // "Data/Items/ItemCreator" gives "ItemCreator". Without a slash, npos + 1 wraps to 0 and the
    // whole path is used.
    std::string entryName = path.substr(path.find_last_of('/') + 1);
    ContentFields f(file, entryName, json, &faults);
    auto creator = std::make_shared<ItemCreator>();
    BonusLoader bonuses(faults);

    for (const auto& name : f.Strings("bonusPresets")) {
        auto preset = bonuses.Load(name);
        if (!preset) {
            f.Report("bonusPresets", "no bonus preset \"" + name + "\" in " + kBonusFolder);
            continue;
        }
        creator->bonusPresets.push_back(preset);
    }

    std::map<std::string, std::shared_ptr<const ItemPreset>> presets;
    // A broken preset is remembered as null, so its faults are listed once however often it is
    // named. A missing one is not remembered, so each field that names it gets its own report.
    auto loadPreset = [&](const std::string& name,
                          const char* field) -> std::shared_ptr<const ItemPreset> {
        if (auto it = presets.find(name); it != presets.end()) return it->second;
        std::string presetPath = kPresetFolder + name;
        if (!IsPlainName(name) || !engine::Resources::Exists(presetPath)) {
            f.Report(field, "no item preset \"" + name + "\" in " + kPresetFolder);
            return nullptr;
        }
        std::shared_ptr<const ItemPreset> preset;
        try {
            ContentFields pf(presetPath + ".json", name, engine::Resources::LoadJson(presetPath),
                             &faults);
            try {
                // Passing the loader as the catalogue lets an item preset pull in bonus presets
                // that the authored list does not mention.
                preset = ItemPreset::Read(pf, bonuses);
                pf.ReportUnknown();
            } catch (const ContentFields::Stopped&) {
            }
        } catch (const std::exception& e) {
            faults.push_back(e.what());
        }
        presets.emplace(name, preset);
        return preset;
    };

    for (const auto& name : f.Strings("itemPresets"))
        if (auto preset = loadPreset(name, "itemPresets")) creator->itemPresets.push_back(preset);
    // Holds a reference to the creator's member, so assigning through the copied loop variable
    // still fills the creator.
    struct Default {
        const char* field;
        std::shared_ptr<const ItemPreset>& preset;
        Item::ItemType type;
    };
    for (Default d :
         {Default{"defaultWeapon", creator->defaultWeapon, Item::ItemType::Weapon},
          Default{"defaultArmor", creator->defaultArmor, Item::ItemType::Armor},
          Default{"defaultBackpack", creator->defaultBackpack, Item::ItemType::Backpack}}) {
        std::string name = f.String(d.field);
        if (name.empty()) continue;  // missing: noted by String
        d.preset = loadPreset(name, d.field);
        if (d.preset && d.preset->ItemType != d.type)
            f.Report(d.field, "preset \"" + d.preset->Name + "\" does not make items of this kind");
    }
    // Must follow every preset load above, since item presets and defaults can still bring in new
    // bonus presets.
    bonuses.ResolveIncompatible();

    // The result of Enum is cast straight to Rarity::Type, so these names must stay in the order
    // of that enumeration.
    static const std::vector<const char*> rarityNames{"Common", "Uncommon", "Rare", "Epic",
                                                      "Legendary"};
    for (const auto& c : f.Children("rarityColors")) {
        Rarity::RarityColor rc;
        rc.Type = static_cast<Rarity::Type>(c.Enum("Type", rarityNames));
        const auto& col = c.Raw("Color");
        // Size and element types are checked before the conversions below, which would throw on a
        // string. A bad colour is reported and its row skipped, so the remaining rows are still
        // checked.
        if (!col.is_array() || col.size() != 4 ||
            !std::all_of(col.begin(), col.end(),
                         [](const engine::Json& v) { return v.is_number(); })) {
            c.Report("Color", "expected [r, g, b, a]");
            continue;
        }
        rc.Color = engine::Color(col[0].get<float>(), col[1].get<float>(), col[2].get<float>(),
                                 col[3].get<float>());
        creator->rarityColors.push_back(rc);
    }
    for (const auto& c : f.Children("itemBacks"))
        creator->itemBacks.push_back(
            {static_cast<Rarity::Type>(c.Enum("Rarity", rarityNames)), c.String("Sprite")});
    // As with the rarities, the order of the names must match Item::ItemType.
    for (const auto& c : f.Children("typeIcons"))
        creator->typeIcons.push_back(
            {static_cast<Item::ItemType>(
                 c.Enum("Type", {"Weapon", "SubWeapon", "Armor", "Minion", "Backpack", "Module"})),
             c.String("Icon")});
    f.ReportUnknown();
    if (faults.size() > before) return nullptr;
    return creator;
}

namespace {
// A function-local static is built on first use and gives Instance and ResetInstance the same
// pointer to work on.
std::shared_ptr<ItemCreator>& LoadedCatalogue() {
    static std::shared_ptr<ItemCreator> instance;
    return instance;
}
}  // namespace

// The pointer is borrowed and stays valid until ResetInstance. A failed load leaves the static
// empty, so the next call tries again and logs again.
ItemCreator* ItemCreator::Instance() {
    auto& instance = LoadedCatalogue();
    if (!instance) {
        try {
            instance = Load();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("ItemCreator cannot be instanced: ") + e.what());
        }
    }
    return instance.get();
}

void ItemCreator::ResetInstance() {
    LoadedCatalogue().reset();
}

// The first matching row wins. The static empty string gives the returned reference something
// lasting to refer to when no row matches.
const std::string& ItemCreator::GetTypeSprite(Item::ItemType type) const {
    static const std::string none;
    for (const auto& t : typeIcons)
        if (t.Type == type) return t.Icon;
    return none;
}

const std::string& ItemCreator::GetItemBack(Rarity::Type rarity) const {
    static const std::string none;
    for (const auto& b : itemBacks)
        if (b.Rarity == rarity) return b.Sprite;
    return none;
}

// --- Lookups ---

std::shared_ptr<const ItemPreset> ItemCreator::GetItemPreset(const std::string& name) const {
    // The authored list is searched before the defaults, so a default left out of that list can
    // still be found by name.
    for (const auto& p : itemPresets)
        if (p && p->Name == name) return p;
    for (const auto* p : {&defaultWeapon, &defaultArmor, &defaultBackpack})
        if (*p && (*p)->Name == name) return *p;
    return nullptr;
}

// Runs once, so the preset lists must be complete before the first bonus lookup; later additions
// are not seen. Duplicates are recognised by pointer, not by name.
void ItemCreator::InitBonuses() const {
    // Any preset an item can roll is found by name, also one left out of the authored list.
    allBonuses = bonusPresets;
    auto visit = [&](const std::shared_ptr<const ItemPreset>& preset) {
        if (!preset) return;
        for (const auto& pool : preset->Bonuses)
            for (const auto& b : pool.Bonuses)
                if (b && std::find(allBonuses.begin(), allBonuses.end(), b) == allBonuses.end())
                    allBonuses.push_back(b);
    };
    for (const auto& p : itemPresets) visit(p);
    visit(defaultWeapon);
    bonusesInitialized = true;
}

// Although const, the first call fills the mutable lookup list.
std::shared_ptr<const BonusPreset> ItemCreator::GetBonusPreset(const std::string& name) const {
    if (!bonusesInitialized) InitBonuses();
    for (const auto& b : allBonuses)
        if (b && b->Name == name) return b;
    return nullptr;
}

engine::Color ItemCreator::GetRarityColor(Rarity::Type rarity) const {
    for (const auto& c : rarityColors)
        if (c.Type == rarity) return c.Color;
    return engine::Color::White();
}

std::shared_ptr<Item> ItemCreator::Create(Item::ItemType type, int itemLevel, Rarity::Type rarity,
                                          float rollValue) const {
    std::vector<std::shared_ptr<const ItemPreset>> candidates;
    for (const auto& p : itemPresets)
        if (p && p->ItemType == type) candidates.push_back(p);
    if (candidates.empty()) return nullptr;
    // The draw relies on the integer Range leaving out its upper end: three candidates give index
    // 0, 1 or 2. The empty case has to be handled before it.
    const auto& preset = candidates[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
    return preset->Create(rollValue, itemLevel, rarity);
}

std::shared_ptr<Item> ItemCreator::Create(Item::ItemType type, int itemLevel,
                                          Rarity::Type rarity) const {
    // Without a given roll, the target is drawn from the middle of the scale, away from both
    // extremes.
    return Create(type, itemLevel, rarity, engine::Random::Range(0.3f, 0.7f));
}

// Null for kinds that have no default, and also when the catalogue was filled without one.
std::shared_ptr<Item> ItemCreator::GetDefault(Item::ItemType type) const {
    const std::shared_ptr<const ItemPreset>* preset = nullptr;
    switch (type) {
        case Item::ItemType::Weapon:
            preset = &defaultWeapon;
            break;
        case Item::ItemType::Armor:
            preset = &defaultArmor;
            break;
        case Item::ItemType::Backpack:
            preset = &defaultBackpack;
            break;
        default:
            return nullptr;
    }
    return *preset ? (*preset)->Create(0.0f, 1, Rarity::Type::Common) : nullptr;
}

std::shared_ptr<Item> ItemCreator::Create(const std::string& text) const {
    std::string error;
    // The catalogue passes itself in so that preset names in the text can be looked up here.
    auto item = Item::TryFromString(text, *this, &error);
    if (!item) engine::Log::Warning("Item not read: " + error);
    return item;
}

}  // namespace Data::Items
