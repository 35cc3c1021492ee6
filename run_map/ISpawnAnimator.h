#pragma once
// Shows an enemy's arrival in the room and puts it at its point. The spawner has already started
// the unit: one killed or switched off before it lands stays so; the animation never revives it.

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

namespace Game {

class ISpawnAnimator {
public:
    virtual ~ISpawnAnimator() = default;
    virtual void Spawn(engine::GameObject& unit, engine::Vector3 position,
                       engine::Vector3 lookAt) = 0;
    virtual void Spawn(engine::GameObject& unit, engine::Vector3 position) = 0;
};

}  // namespace Game
