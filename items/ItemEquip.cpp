// Item.Equip and the item's live object: the battle object's data made into scene objects on
// the hero's body.

#include <functional>
#include <string>

#include "combat/ArmorMeshesInfo.h"
#include "combat/ItemObjectRoot.h"
#include "combat/PlayerSkinController.h"
#include "items/Item.h"
#include "items/Weapon.h"
#include "platform/core/Log.h"
#include "platform/templates/Templates.h"
#include "weapons/WeaponObject.h"

namespace Data::Items {

namespace {

// Depth first, and the root itself is not tested. A match inside the first child's subtree wins
// over a direct child that comes later, so names should be unique within a template.
engine::Transform* FindByName(engine::Transform& root, const std::string& name) {
    for (engine::Transform* child : root.Children()) {
        if (child->GetGameObject().Name() == name) return child;
        if (engine::Transform* t = FindByName(*child, name)) return t;
    }
    return nullptr;
}

// Any offset, rotation or scale on the object's own root is discarded, so it sits exactly on its
// parent.
void PlaceUnder(engine::GameObject& go, engine::Transform& parent) {
    engine::Transform& t = go.GetTransform();
    t.SetParent(&parent, false);
    t.SetLocalPosition({});
    t.SetLocalRotation(engine::Quaternion::Identity());
    t.SetLocalScale({1, 1, 1});
}

// Other live item objects of the kind found under parent are taken off and destroyed.
void DropOthers(engine::Transform& parent, Item::ItemType kind, const engine::GameObject& keep) {
    for (Game::ItemObjectRoot* root :
         parent.GetGameObject().GetComponentsInChildren<Game::ItemObjectRoot>(true)) {
        engine::GameObject& go = root->GetGameObject();
        // The kind test leaves items of other kinds under the same parent alone, and objects
        // already marked for destruction are not handled twice.
        if (&go == &keep || root->Kind != kind || go.IsDestroyRequested()) continue;
        // Detaching first takes the old item off the body at once, whenever the destruction itself
        // is carried out.
        go.GetTransform().SetParent(nullptr);
        engine::Destroy(go);
    }
}

}  // namespace

// Drops both the item's data object and its scene object, so the next MakeLiveObject instantiates
// afresh.
void Item::Clear() {
    itemObject.reset();
    if (engine::GameObject* go = liveObject.Get()) engine::Destroy(*go);
    liveObject.Reset();
}

// Returns the existing scene object while it is alive and not marked for destruction, so equipping
// again does not build a second one. Null when the item has no object data or its template is not
// found.
engine::GameObject* Item::MakeLiveObject() {
    if (engine::GameObject* go = liveObject.Get(); go && !go->IsDestroyRequested()) return go;
    const ItemObject* data = Object();
    if (!data) return nullptr;
    engine::TemplateRef source = engine::Templates::TryGet(data->Template);
    if (!source) {
        engine::Log::Warning("item \"" + ItemPresetName() + "\": no object template \"" +
                             data->Template + "\"");
        return nullptr;
    }
    engine::GameObject& go = engine::Instantiate(source);
    Game::ItemObjectRoot* root = go.GetComponent<Game::ItemObjectRoot>();
    // DropOthers finds items by this component and its Kind, so a template without one gets it
    // here; otherwise the item could not be removed when another replaces it.
    if (!root) root = &go.AddComponent<Game::ItemObjectRoot>();
    root->Kind = Type;
    for (const ItemSlot& slot : data->Slots) {
        if (slot.Empty || slot.Object.empty()) continue;
        engine::Transform* at = FindByName(go.GetTransform(), slot.Name);
        engine::TemplateRef part = engine::Templates::TryGet(slot.Object);
        // A part without a slot object or template is left out with a warning, and the rest of the
        // item is still built.
        if (!at || !part) {
            engine::Log::Warning("item \"" + ItemPresetName() + "\": part \"" + slot.Object +
                                 "\" has no slot \"" + slot.Name + "\" or no template");
            continue;
        }
        PlaceUnder(engine::Instantiate(part), *at);
    }
    liveObject = &go;
    return &go;
}

// The slot is looked up before anything is instantiated, so a hero without a fitting slot leaves
// no stray object in the scene. Armor goes on the hero's root and takes over body meshes; the
// other two kinds hang on the slot's mount point.
void Item::Equip(Game::PlayerSkinController& skinController, const std::string& slotName) {
    if (Type != ItemType::Weapon && Type != ItemType::Backpack && Type != ItemType::Armor) return;
    Game::PlayerSkinController::Slot* slot = skinController.FindSlot(Type, slotName);
    if (!slot) return;
    engine::GameObject* go = MakeLiveObject();
    if (!go) return;
    if (Type == ItemType::Armor) {
        DropOthers(skinController.GetTransform(), Type, *go);
        PlaceUnder(*go, skinController.GetTransform());
        // Without body meshes the armor still stays attached; only the posing and hiding below are
        // skipped.
        Game::ArmorMeshesInfo* body = slot->Meshes.Get();
        if (!body) return;
        const Game::ArmorMeshesInfo* armor = go->GetComponent<Game::ArmorMeshesInfo>();
        auto covered = [&](Game::ArmorPartType type) { return armor && armor->Find(type); };
        if (armor) {
            // Our meshes carry no bones: a part takes the pose of the body mesh it replaces.
            for (const Game::ArmorPartRow& part : armor->Parts) {
                const Game::ArmorPartRow* row = body->Find(part.Type);
                if (!row || !part.MeshRenderer || !row->MeshRenderer) continue;
                engine::Transform& from = row->MeshRenderer->GetTransform();
                part.MeshRenderer->GetTransform().SetPositionAndRotation(from.Position(),
                                                                         from.Rotation());
            }
        }
        // Every body mesh is set, not just the covered ones, so what the previous armor hid comes
        // back. If the old armor covered two parts and the new one covers only the first, the
        // second is shown again.
        for (const Game::ArmorPartRow& row : body->Parts)
            if (row.MeshRenderer) row.MeshRenderer->SetEnabled(!covered(row.Type));
        return;
    }
    // A slot without a point of its own falls back to the hero's root.
    engine::Transform& mount = slot->Point ? *slot->Point : skinController.GetTransform();
    // Already mounted here: nothing is moved, and the weapon parameters are not set again.
    if (go->GetTransform().Parent() == &mount) return;
    DropOthers(mount, Type, *go);
    PlaceUnder(*go, mount);
    // Only a weapon whose template carries a WeaponObject receives the parameters; others are just
    // mounted.
    if (const auto* weapon = dynamic_cast<const Weapon*>(this))
        if (Game::WeaponObject* w = go->GetComponent<Game::WeaponObject>())
            w->SetParams(weapon->Params);
}

}  // namespace Data::Items
