#pragma once
// Small builders for item tests: presets made in code, a name-table catalogue, fixture files.

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "items/ArmorPreset.h"
#include "items/BackpackPreset.h"
#include "items/BonusPreset.h"
#include "items/IItemCatalogue.h"
#include "items/ItemCreator.h"
#include "items/WeaponPreset.h"

namespace Data::Items::testkit {

using R = ItemCreator::RollValueFloat;

class MapCatalogue : public IItemCatalogue {
public:
    std::map<std::string, std::shared_ptr<const ItemPreset>> items;
    std::map<std::string, std::shared_ptr<const BonusPreset>> bonuses;

    std::shared_ptr<const ItemPreset> GetItemPreset(const std::string& name) const override {
        auto it = items.find(name);
        return it == items.end() ? nullptr : it->second;
    }
    std::shared_ptr<const BonusPreset> GetBonusPreset(const std::string& name) const override {
        auto it = bonuses.find(name);
        return it == bonuses.end() ? nullptr : it->second;
    }
};

template <class T>
std::shared_ptr<T> Preset(const std::string& name) {
    auto p = std::make_shared<T>();
    p->Name = name;
    p->DefaultName = name + "_name";
    p->ItemNameKey = name + "_noun";
    return p;
}

template <class T>
std::shared_ptr<T> BonusOf(const std::string& name) {
    auto p = std::make_shared<T>();
    p->Name = name;
    return p;
}

// A fixture under items/tests/, wherever the test runs from.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(std::string(STICKFIRE_SOURCE_ROOT) + "/items/tests/" + path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The shipped catalogue, loaded once for the whole test binary.
inline const ItemCreator& Catalogue() {
    static std::shared_ptr<ItemCreator> creator = ItemCreator::Load();
    return *creator;
}

}  // namespace Data::Items::testkit
