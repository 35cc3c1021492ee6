#pragma once
// An enemy's movement pattern: the direction its unit mover follows. This base stands still;
// the walking patterns derive from it.

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Game {

class BaseEnemy;

class MoveController : public engine::Behaviour {
public:
    const char* TypeName() const override { return "MoveController"; }

    virtual void Init(BaseEnemy* enemy);
    virtual engine::Vector3 MoveDirection() const { return {}; }

    BaseEnemy* Owner() const;

protected:
    engine::Handle<BaseEnemy> owner;
};

}  // namespace Game
