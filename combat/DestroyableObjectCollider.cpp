/*
 * Finds a collider's owner on first request and keeps it for later calls.
 */
#include "combat/DestroyableObjectCollider.h"

#include "platform/scene/GameObject.h"

namespace Game {

Destroyable* DestroyableObjectCollider::Object() {
    if (!obj) obj = GetGameObject().GetComponentInParent<Destroyable>(true);
    return obj.Get();
}

}  // namespace Game
