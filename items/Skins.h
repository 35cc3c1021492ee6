#pragma once
// The hero's body models. A skin's slot list defines the equipped slots.

#include <string>
#include <vector>

#include "core/SingletonAsset.h"
#include "items/Item.h"

namespace Data {

struct SkinSlot {
    std::string Name;  // the attachment point on the body
    Items::Item::ItemType Type = Items::Item::ItemType::Weapon;
};

struct Skin {
    std::string Name;
    std::string Model;  // template of the body model
    std::vector<SkinSlot> Slots;
};

class Skins final : public Default::SingletonAsset<Skins> {
public:
    std::string defaultSkinId;
    std::vector<Skin> skins;

    const Skin* Get(const std::string& name) const;
    const Skin* DefaultSkin() const;

    void OnLoaded() override;
    // One line per skin whose body model names no template.
    std::vector<std::string> CheckModels() const;
};

// Registers the level tables and the skin catalogue with the content registry.
void RegisterProgressionTypes();

}  // namespace Data
