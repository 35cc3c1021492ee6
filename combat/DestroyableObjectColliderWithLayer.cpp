/*
 * Holds one object on its own physics layer, setting it at first enable and again each time the
 * owner raises OnInit.
 */
#include "combat/DestroyableObjectColliderWithLayer.h"

#include "platform/scene/GameObject.h"

namespace Game {

void DestroyableObjectColliderWithLayer::OnEnable() {
    if (enabledOnce) return;
    enabledOnce = true;
    if (Destroyable* owner = Object()) {
        owner->OnInit.AddListener(engine::Delegate<void(Destroyable*)>::Bind(
            this, &DestroyableObjectColliderWithLayer::OnOwnerInit));
        // Kept apart from obj, which SetObject may change later, so OnDestroy unsubscribes from
        // the owner that was actually subscribed to.
        subscribedTo = owner;
    }
    GetGameObject().SetLayer(layer);
}

void DestroyableObjectColliderWithLayer::OnDestroy() {
    if (Destroyable* owner = subscribedTo.Get())
        owner->OnInit.RemoveListener(engine::Delegate<void(Destroyable*)>::Bind(
            this, &DestroyableObjectColliderWithLayer::OnOwnerInit));
}

// The owner's Init has just put the whole tree back on its own layer.
void DestroyableObjectColliderWithLayer::OnOwnerInit(Destroyable*) {
    GetGameObject().SetLayer(layer);
}

}  // namespace Game
