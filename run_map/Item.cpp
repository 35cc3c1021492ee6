/*
 * Shows an item as a pick-up with its model and, on collection, puts it in the current user's
 * inventory and announces it in its rarity colour. Show stores the item that Use later hands over,
 * and replaces the previous model under the transform Parent picks. Without a catalogue the icon
 * stays empty and the name is white; without a model template the pick-up is shown bare.
 */
#include "run_map/Item.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle_ui/ITextController.h"
#include "combat/ILevelUpUi.h"
#include "items/Item.h"
#include "items/ItemCreator.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "profile/Inventory.h"
#include "profile/User.h"
#include "services/SafeFormat.h"

namespace Game::Collectables {

namespace {
// Depth first, root included: of several objects with the same name, the first one met wins.
engine::Transform* FindByName(engine::Transform& root, const std::string& name) {
    if (root.GetGameObject().Name() == name) return &root;
    for (engine::Transform* child : root.Children())
        if (engine::Transform* found = FindByName(*child, name)) return found;
    return nullptr;
}

// Clamping first keeps the result within two hex digits: 0.5 gives 127.5, which rounds to 128, or
// 80 in hex.
int Channel(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

engine::Transform& Item::Parent() {
    engine::Transform* parent = objectParent.Get();
    return parent ? *parent : GetTransform();
}

void Item::Show(engine::Vector3 position, const ItemPtr& shown) {
    item = shown;
    icon.clear();
    if (item)
        if (const auto* catalogue = Data::Items::ItemCreator::Instance())
            icon = catalogue->GetTypeSprite(item->Type);
    // The old model goes first, since a repeated Show would otherwise stack models, and
    // RemoveModel would take the new one too.
    RemoveModel();
    AttachModel();
    CollectableObject::Show(position, shown);
}

void Item::RemoveModel() {
    engine::Transform& parent = Parent();
    // Only what a Show attached: the pick-up's own parts sit beside objectParent, not under it.
    if (&parent == &GetTransform()) {
        // Here the pick-up's own parts are siblings of the model, so only the name AttachModel
        // gave tells them apart.
        for (engine::Transform* child : parent.Children())
            if (child->GetGameObject().Name() == "ItemModel") engine::Destroy(child->GetGameObject());
        return;
    }
    for (engine::Transform* child : parent.Children()) engine::Destroy(child->GetGameObject());
}

void Item::AttachModel() {
    if (!item) return;
    const std::optional<Data::Items::ItemObject> model = item->RenderObject();
    if (!model) return;
    engine::TemplateRef source = engine::Templates::TryGet(model->Template);
    if (!source) {
        engine::Log::Warning("item pick-up: no model template \"" + model->Template + "\"");
        return;
    }
    engine::Transform& parent = Parent();
    engine::GameObject& go = engine::Instantiate(source, &parent);
    // RemoveModel finds the model by this name when there is no objectParent.
    go.SetName("ItemModel");
    for (const Data::Items::ItemSlot& slot : model->Slots) {
        if (slot.Empty || slot.Object.empty()) continue;
        engine::Transform* at = FindByName(go.GetTransform(), slot.Name);
        engine::TemplateRef part = engine::Templates::TryGet(slot.Object);
        // A slot whose place or template is not found stays empty; the rest of the model is still
        // built.
        if (at && part) engine::Instantiate(part, at);
    }
    engine::Transform& t = go.GetTransform();
    // Drops the template root's own offset, rotation and scale, so the model sits exactly on its
    // parent.
    t.SetLocalPosition({});
    t.SetLocalRotation(engine::Quaternion::Identity());
    t.SetLocalScale({1, 1, 1});
}

std::string Item::InventoryLine(const Data::Items::Item& shown) {
    engine::Color color = engine::Color::White();
    if (const auto* catalogue = Data::Items::ItemCreator::Instance())
        color = catalogue->GetRarityColor(shown.Rarity);
    // Six hex digits and the terminating zero need seven bytes.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", Channel(color.r), Channel(color.g),
                  Channel(color.b));
    const std::string name = std::string("<color=#") + hex + ">" + shown.Name() + "</color>";
    const std::string added = UI::ITextController::Localize("addedToInventory");
    // The table's text may carry its own place for the name ("{0} added to the inventory").
    if (added.find("{0}") != std::string::npos) return Tollvane::SafeFormat::Format(added, {name});
    return name + " " + added;
}

void Item::Use(PlayerUnit&) {
    if (!item) return;
    if (auto* user = Data::PlayerInfo::User::Current.Get())
        if (const auto& inventory = user->UserInfo.Inventory) inventory->Add(item);
    // Only the model goes; item stays set, so its name can still be read below.
    RemoveModel();
    ILevelUpUi::Current().ShowPerkInfo(InventoryLine(*item));
}

}  // namespace Game::Collectables
