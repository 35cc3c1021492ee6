/*
 * Finds the zone among the trap's children on Awake and keeps it off until Init, which enables it
 * and starts it at its own position with the trap passed along and no time limit.
 */
#include "weapons/Trap.h"

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace Game {

void Trap::Awake() {
    Destroyable::Awake();
    Zone* found = GetGameObject().GetComponentInChildren<Zone>(true);
    zone = found;
    if (!found) {
        engine::Log::Error("trap \"" + GetGameObject().Name() + "\" has no zone among its children");
        return;
    }
    found->DontDestroyOnRoomChange();
    // Init turns the zone on once the trap itself is set up, so it must not run before that.
    found->SetEnabled(false);
}

void Trap::Start() {
    Init();
}

void Trap::Init() {
    Destroyable::Init();
    Zone* z = zone.Get();
    if (!z) return;
    z->SetEnabled(true);
    ZoneInit();
    // Init subscribed the zone to the room change; a trap's zone stays with its trap.
    z->DontDestroyOnRoomChange();
}

void Trap::ZoneInit() {
    // Virtual step of Init: a derived trap can set up its own kind of zone here.
    if (Zone* z = zone.Get()) z->Init(z->GetTransform().Position(), this, Zone::Unlimited);
}

void Trap::WrongZone(const char* wanted) const {
    const Zone* z = zone.Get();
    engine::Log::Error("trap \"" + GetGameObject().Name() + "\" needs a " + wanted +
                       " but has a " + (z ? z->TypeName() : "nothing"));
}

}  // namespace Game
