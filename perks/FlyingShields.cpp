/*
 * Runs a set of shields that turns around its owner and gives the perk back once the last shield
 * breaks. Init gathers the shields under this object, listens for their deaths and makes the
 * object follow the unit. Each death shortens the list, and an empty list leads to Destroy.
 */
#include "perks/FlyingShields.h"

#include <algorithm>

#include "combat/BaseUnit.h"
#include "combat/ParamsManager.h"
#include "combat/ShieldObject.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "run_map/TransformFollower.h"

namespace Game {

void FlyingShields::Init(ParamsManager& manager, const Data::Perks::PerkPtr& sender) {
    perk = sender;
    paramsManager = &manager;
    destroyed = false;
    shields.clear();
    for (Destroyable* d : GetGameObject().GetComponentsInChildren<Destroyable>(true))
        shields.emplace_back(d);
    // With no shields there would be no death to end the set, so the perk is handed back at once.
    if (shields.empty()) {
        Destroy();
        return;
    }
    BaseUnit* owner = manager.UnitController();
    for (const auto& handle : shields) {
        Destroyable* shield = handle.Get();
        shield->OnDie.AddListener(
            engine::Delegate<void(Destroyable*, Destroyable*)>::Bind(this, &FlyingShields::OnShieldDie));
        // The set's shields last as long as they are not broken: perks last the scene, and a
        // shield lost to a room change would hand the perk back after one room.
        if (auto* object = dynamic_cast<ShieldObject*>(shield)) object->KeepThroughRoomChanges();
        shield->Init();
        if (owner) shield->SetTeam(owner->Team());
    }
    if (owner) {
        auto* follower = GetGameObject().GetComponent<TransformFollower>();
        if (!follower) follower = &GetGameObject().AddComponent<TransformFollower>();
        follower->Init(owner->GetTransform());
    }
}

void FlyingShields::OnShieldDie(Destroyable* who, Destroyable*) {
    // Handles whose shield is already gone are dropped too, or they would keep the list from
    // emptying.
    std::erase_if(shields, [who](const engine::Handle<Destroyable>& h) {
        return !h.Get() || h.Get() == who;
    });
    if (shields.empty()) Destroy();
}

void FlyingShields::Destroy() {
    if (destroyed) return;
    // Set before RemovePerk, so a call that comes back here during the removal does nothing.
    destroyed = true;
    if (ParamsManager* pm = paramsManager.Get()) pm->RemovePerk(perk.get());
    engine::Destroy(GetGameObject());
}

void FlyingShields::Update() {
    if (rotationSpeed != 0)
        GetTransform().Rotate({0, rotationSpeed * engine::Time::DeltaTime(), 0});
}

}  // namespace Game
