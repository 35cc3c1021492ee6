/*
 * Makes a buff zone burn: Init stores the tick damage and interval, and GetBuff passes them to a
 * new Dot on each call, with buffTime as its duration argument and the zone's sender as its
 * source.
 */
#include "weapons/DotZone.h"

#include "combat/Dot.h"

namespace Game {

void DotZone::Init(engine::Vector3 position, Destroyable* zoneSender, float zoneTime,
                   float zoneBuffTime, const Damage& damage, float interval) {
    BuffZone::Init(position, zoneSender, zoneTime, zoneBuffTime);
    tickDamage = damage;
    tickInterval = interval;
}

std::shared_ptr<Buff> DotZone::GetBuff(Destroyable& target) {
    return std::make_shared<Dot>(tickDamage, tickInterval, buffPreset, &target, sender.Get(),
                                 buffTime);
}

}  // namespace Game
