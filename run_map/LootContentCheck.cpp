/*
 * Walks content JSON looking for item and perk drop tables and gathers a fault line for each value
 * the rolls could not use as meant. CheckLootContent lists the JSON files and hands each to
 * CheckLootJson, which tells a scene, a template and an asset apart by their keys. Scenes and
 * templates go through CheckNode, down the object tree, while assets go straight to CheckFields.
 * CheckFields asks the registry which fields hold a table, and CheckTableJson reads such a field
 * into a struct for the two public checks. All of them append to one caller-owned list, so the
 * order of faults follows the order of the content.
 */
#include "run_map/LootContentCheck.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <type_traits>

#include "items/ItemCreator.h"
#include "perks/Perks.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/templates/Registry.h"

namespace Game {

namespace {

// The registry keeps one value table per field type, so a field holds a T exactly when it
// shares that table.
template <class T>
bool Holds(const engine::FieldInfo& field) {
    return field.ops == engine::detail::OpsOf<T>();
}

// Reads one authored table through the registry (the field reader names its own faults) and
// checks what the reader cannot judge alone.
template <class T>
void CheckTableJson(const engine::Json& value, const std::string& file, const std::string& entry,
                    const std::string& field, std::vector<std::string>& faults) {
    // Each table is read into a fresh struct, so nothing carries over from one field to the next.
    T params;
    try {
        engine::detail::ReadContext ctx;
        ctx.file = file;
        engine::detail::OpsOf<T>()->read(value, &params, ctx);
    } catch (const std::exception&) {
        // A table the reader refuses is reported by the template or asset check.
        return;
    }
    // The choice is made at compile time because the two checks take different struct types; a
    // plain if would have to compile both calls for each T and fail.
    if constexpr (std::is_same_v<T, ItemDropParams>)
        CheckItemDropParams(params, file + ": " + entry, field, faults);
    else
        CheckPerksDropParams(params, file + ": " + entry, field, faults);
}

// Looks at the keys directly in `fields` and does not descend into nested values. A key the type
// has no field for is passed over, as is a field of any type but the two drop tables.
void CheckFields(const engine::TypeInfo& type, const engine::Json& fields,
                 const std::string& file, const std::string& entry,
                 std::vector<std::string>& faults) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const engine::FieldInfo* field = type.FindField(it.key());
        if (!field) continue;
        if (Holds<ItemDropParams>(*field))
            CheckTableJson<ItemDropParams>(*it, file, entry, it.key(), faults);
        else if (Holds<Data::PerksDropParams>(*field))
            CheckTableJson<Data::PerksDropParams>(*it, file, entry, it.key(), faults);
    }
}

// Checks the components of one object, then calls itself for each child. The path grows on the way
// down, so a child "Lid" of "Chest" is reported as "Chest/Lid". Entries of the wrong JSON kind are
// skipped without a fault.
void CheckNode(const engine::Json& node, const std::string& file, const std::string& path,
               std::vector<std::string>& faults) {
    if (!node.is_object()) return;
    if (auto components = node.find("components");
        components != node.end() && components->is_array()) {
        for (const engine::Json& c : *components) {
            if (!c.is_object()) continue;
            auto kind = c.find("type");
            auto fields = c.find("fields");
            if (kind == c.end() || !kind->is_string() || fields == c.end() || !fields->is_object())
                continue;
            const engine::TypeInfo* type = engine::Registry::Find(kind->get<std::string>());
            // Without a registered type there is no way to tell which fields hold a table, so the
            // component is left out.
            if (!type) continue;
            CheckFields(*type, *fields, file,
                        "object \"" + path + "\", component " + type->name, faults);
        }
    }
    auto children = node.find("children");
    if (children == node.end() || !children->is_array()) return;
    for (const engine::Json& child : *children) {
        std::string name = "GameObject";
        if (auto n = child.find("name"); n != child.end() && n->is_string())
            name = n->get<std::string>();
        CheckNode(child, file, path + "/" + name, faults);
    }
}

}  // namespace

// Appends to `faults` without clearing it. Messages name the exact spot: for a field "itemDrop"
// whose first row has a bad weight, the line holds field "itemDrop.ItemTypeDrops[0].WeightValue".
void CheckItemDropParams(const ItemDropParams& params, const std::string& where,
                         const std::string& field, std::vector<std::string>& faults) {
    auto at = [&](const std::string& sub) { return where + ", field \"" + field + "." + sub + "\": "; };
    if (!params.ItemTypeDrops.empty() && params.RarityChance.empty())
        faults.push_back(at("RarityChance") +
                         "an item drop with ItemTypeDrops needs at least one rarity chance");
    // The valid range is spelled out and then negated, so NaN and infinity fail together with
    // crossed bounds. Equal bounds pass and fix the quality to one value.
    if (!(std::isfinite(params.MinRollValue) && std::isfinite(params.MaxRollValue) &&
          params.MinRollValue <= params.MaxRollValue))
        faults.push_back(at("MinRollValue") + "must be a number not above MaxRollValue");
    // Fetched at the first row that names a preset, so a table without such rows does not load the
    // catalogue. While it stays null, the preset names go unchecked but the weights are still
    // judged.
    const Data::Items::ItemCreator* creator = nullptr;
    for (size_t i = 0; i < params.ItemTypeDrops.size(); ++i) {
        const ItemTypeDrop& row = params.ItemTypeDrops[i];
        const std::string rowAt = "ItemTypeDrops[" + std::to_string(i) + "].";
        // A weight of 0 passes; negative, infinite and NaN weights do not.
        if (!(std::isfinite(row.WeightValue) && row.WeightValue >= 0))
            faults.push_back(at(rowAt + "WeightValue") + "must be 0 or more");
        // ItemPreset is read just for rows with RollPreset set, so a leftover name in another row
        // is no fault.
        if (!row.RollPreset) continue;
        if (!creator) {
            engine::LogCapture quiet;  // the catalogue's own faults are its check's to report
            creator = Data::Items::ItemCreator::Instance();
        }
        if (creator && !creator->GetItemPreset(row.ItemPreset))
            faults.push_back(at(rowAt + "ItemPreset") + "no item preset \"" + row.ItemPreset + "\"");
    }
}

void CheckPerksDropParams(const Data::PerksDropParams& params, const std::string& where,
                          const std::string& field, std::vector<std::string>& faults) {
    auto at = [&](const std::string& sub) { return where + ", field \"" + field + "." + sub + "\": "; };
    // RollPerks turns a negative count into 0, which would make an empty offer without a word;
    // here it becomes visible.
    if (params.Count < 0) faults.push_back(at("Count") + "must be 0 or more");
    for (size_t i = 0; i < params.PerksChances.size(); ++i)
        if (!(std::isfinite(params.PerksChances[i].Value) && params.PerksChances[i].Value >= 0))
            faults.push_back(at("PerksChances[" + std::to_string(i) + "].Value") +
                             "must be 0 or more");
    if (params.RequiredPerks.empty()) return;
    const Data::Perks::Perks* catalogue = nullptr;
    {
        // The inner braces end the capture right after the catalogue is fetched, so later log
        // lines are not swallowed.
        engine::LogCapture quiet;  // the catalogue's own faults are its check's to report
        catalogue = Data::Perks::Perks::Instance();
    }
    if (!catalogue) return;
    for (size_t i = 0; i < params.RequiredPerks.size(); ++i)
        if (!catalogue->Find(params.RequiredPerks[i]))
            faults.push_back(at("RequiredPerks[" + std::to_string(i) + "]") + "no perk \"" +
                             params.RequiredPerks[i] + "\" in the perk catalogue");
}

// Tells the kinds of file apart by their keys, and the order of the tests matters: "objects" marks
// a scene, "components" or "children" a template root, and what is left is taken for an asset. A
// template's root has the path ".", so its child "Lid" appears as "./Lid".
void CheckLootJson(const engine::Json& root, const std::string& file,
                   std::vector<std::string>& faults) {
    if (!root.is_object()) return;
    if (auto objects = root.find("objects"); objects != root.end() && objects->is_array()) {
        for (const engine::Json& entry : *objects) {
            std::string name = "GameObject";
            if (auto n = entry.find("name"); n != entry.end() && n->is_string())
                name = n->get<std::string>();
            CheckNode(entry, file, name, faults);
        }
        return;
    }
    if (root.contains("components") || root.contains("children")) {
        CheckNode(root, file, ".", faults);
        return;
    }
    // An asset: of its "$type", else of the type its file is named after (singleton assets).
    std::string kind = std::filesystem::path(file).stem().string();
    // An explicit "$type" wins over the file name. Without one, "Data/Foo.json" is looked up as
    // type "Foo".
    if (auto t = root.find("$type"); t != root.end() && t->is_string()) kind = t->get<std::string>();
    const engine::TypeInfo* type = engine::Registry::Find(kind);
    // The category test keeps out a file that merely shares its name with a registered type of
    // another category.
    if (type && type->category == engine::TypeInfo::Category::Asset)
        CheckFields(*type, root, file, "asset " + type->name, faults);
}

std::vector<std::string> CheckLootContent() {
    std::vector<std::string> faults;
    for (const std::string& file : engine::Resources::List("", ".json")) {
        // The try sits inside the loop, so one file that cannot be read does not end the check of
        // those after it.
        try {
            CheckLootJson(engine::Resources::LoadJson(file), file, faults);
        } catch (const std::exception&) {
            // A file that does not parse is reported by the template or asset check.
        }
    }
    return faults;
}

}  // namespace Game
