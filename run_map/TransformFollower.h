#pragma once
// Keeps an object on another's position every frame (the rotation is its own): zones and
// shield sets that perks hang around the hero.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/templates/Registry.h"

namespace Game {

class TransformFollower : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    engine::Handle<engine::Transform> target;

    // Stores the target and jumps to it.
    void Init(engine::Transform& followed);

protected:
    // Bodies move in the physics steps, which run before the frame's updates.
    void Update() override;

private:
    void Follow();
};

}  // namespace Game
