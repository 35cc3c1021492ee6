/*
 * Builds a new Buff for a target when it is added, and for each listed target on each step before
 * the base zone takes its own.
 */
#include "weapons/BuffZone.h"

#include "combat/BuffsManager.h"

namespace Game {

void BuffZone::Init(engine::Vector3 position, Destroyable* zoneSender, float zoneTime,
                    float zoneBuffTime) {
    Zone::Init(position, zoneSender, zoneTime);
    buffTime = zoneBuffTime;
}

void BuffZone::AddTarget(Destroyable& target) {
    Zone::AddTarget(target);
    target.Buffs().AddBuff(GetBuff(target));
}

void BuffZone::Step(float deltaTime) {
    for (const auto& handle : Snapshot()) {
        Destroyable* target = handle.Get();
        // The snapshot may hold targets that are gone or were unlisted earlier in this loop.
        if (!target || !IsListed(target)) continue;
        target->Buffs().AddBuff(GetBuff(*target));
    }
    if (!destroyed) Zone::Step(deltaTime);
}

std::shared_ptr<Buff> BuffZone::GetBuff(Destroyable& target) {
    return std::make_shared<Buff>(buffPreset, &target, sender.Get(), buffTime);
}

}  // namespace Game
