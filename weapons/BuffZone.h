#pragma once
// A zone that keeps a buff on everything inside: renewed every frame, so it lasts buffTime after
// the target leaves.

#include <memory>

#include "combat/Buff.h"
#include "combat/BuffPreset.h"
#include "weapons/Zone.h"

namespace Game {

class BuffZone : public Zone {
public:
    SF_TYPE_NAME()

    std::shared_ptr<BuffPreset> buffPreset;
    float buffTime = 1;

    using Zone::Init;
    void Init(engine::Vector3 position, Destroyable* zoneSender, float zoneTime,
              float zoneBuffTime);
    void AddTarget(Destroyable& target) override;
    void Step(float deltaTime) override;
    virtual std::shared_ptr<Buff> GetBuff(Destroyable& target);
};

}  // namespace Game
