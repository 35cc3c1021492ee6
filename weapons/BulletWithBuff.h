#pragma once
// A bullet that leaves a buff on each target it damages.

#include <memory>

#include "combat/Buff.h"
#include "combat/BuffPreset.h"
#include "weapons/BulletBase.h"

namespace Game::Bullets {

class BulletWithBuff : public BulletBase {
public:
    SF_TYPE_NAME()

    std::shared_ptr<BuffPreset> buffPreset;
    float buffTime = 1;

    void Hit(Destroyable* target, engine::Vector3 point, engine::Vector3 normal) override;
    virtual std::shared_ptr<Buff> GetBuff(Destroyable& target);
};

}  // namespace Game::Bullets
