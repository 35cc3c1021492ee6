#pragma once
// A buff zone whose buff changes parameters of the units inside.

#include <vector>

#include "combat/ParamsManager.h"
#include "weapons/BuffZone.h"

namespace Game {

class ParamBuffZone : public BuffZone {
public:
    SF_TYPE_NAME()

    std::vector<ParamValue> paramValues;

    using BuffZone::Init;
    void Init(engine::Vector3 position, Destroyable* zoneSender, float zoneTime,
              float zoneBuffTime, std::vector<ParamValue> values);
    std::shared_ptr<Buff> GetBuff(Destroyable& target) override;
};

}  // namespace Game
