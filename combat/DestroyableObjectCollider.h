#pragma once

#include "combat/Destroyable.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Game {

// Sits on a collider's object that is not itself the Destroyable and names the owner.
class DestroyableObjectCollider : public engine::Behaviour {
public:
    const char* TypeName() const override { return "DestroyableObjectCollider"; }

    // The owner; when unset, the nearest Destroyable on this object or its parents.
    Destroyable* Object();
    void SetObject(Destroyable* owner) { obj = owner; }

protected:
    friend void RegisterCombatTypes();
    engine::Handle<Destroyable> obj;
};

}  // namespace Game
