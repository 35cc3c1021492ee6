/*
 * Supplies a buff zone with parameter changes: Init keeps the list of values, and GetBuff builds a
 * new ParamBuff from it on each call, so targets don't share one buff object.
 */
#include "weapons/ParamBuffZone.h"

#include <utility>

#include "combat/ParamBuff.h"

namespace Game {

void ParamBuffZone::Init(engine::Vector3 position, Destroyable* zoneSender, float zoneTime,
                         float zoneBuffTime, std::vector<ParamValue> values) {
    BuffZone::Init(position, zoneSender, zoneTime, zoneBuffTime);
    paramValues = std::move(values);
}

std::shared_ptr<Buff> ParamBuffZone::GetBuff(Destroyable& target) {
    return std::make_shared<ParamBuff>(paramValues, buffPreset, &target, sender.Get(), buffTime);
}

}  // namespace Game
