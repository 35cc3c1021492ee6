/*
 * Runs a shield's life from room-change subscription to destruction. Awake and Init both
 * subscribe, guarded by a flag, and Die undoes the subscription and the armour loan before
 * destroying the object.
 */
#include "combat/ShieldObject.h"

#include "combat/BaseUnit.h"
#include "combat/IRoomEvents.h"
#include "combat/ParamsManager.h"
#include "platform/scene/GameObject.h"

namespace Game {

void ShieldObject::Awake() {
    Alive::Awake();
    Subscribe();
}

void ShieldObject::Subscribe() {
    if (subscribed) return;
    IRoomEvents::OnRoomChange().AddListener(
        engine::Delegate<void()>::Bind(this, &ShieldObject::OnRoomChange));
    subscribed = true;
}

void ShieldObject::OnDestroy() {
    Unsubscribe();
    Alive::OnDestroy();
}

void ShieldObject::Unsubscribe() {
    if (!subscribed) return;
    IRoomEvents::OnRoomChange().RemoveListener(
        engine::Delegate<void()>::Bind(this, &ShieldObject::OnRoomChange));
    subscribed = false;
}

void ShieldObject::OnRoomChange() { Die(this); }

void ShieldObject::SetMaxHealthFrom(const BaseUnit* thrower) {
    const Game::ParamsManager* pm = thrower ? thrower->ParamsManager() : nullptr;
    // With the default 100 and a Health parameter of 1.5 the maximum is 150.
    Health.SetMax(BaseMaxHealth * (pm ? (*pm)[ParamTypes::Health] : 1.0f));
}

void ShieldObject::Init() {
    // A shield used again after its death lives again: it hears the next room change too.
    Subscribe();
    Alive::Init();
    owner.Reset();
    armorBonus = 0;
    dead = false;
}

void ShieldObject::Init(BaseUnit* unit, float armor) {
    // Must come first, as it clears the owner and bonus set below.
    Init();
    owner = unit;
    armorBonus = armor;
    if (BaseUnit* o = owner.Get())
        if (Game::ParamsManager* pm = o->ParamsManager()) pm->AddParams(ParamTypes::Armor, armorBonus);
}

float ShieldObject::Hit(HitInfo& hitInfo) {
    if (unbreakable) return 0;
    return Alive::Hit(hitInfo);
}

void ShieldObject::Die(Destroyable* from) {
    if (dead) return;
    // Set before the base Die, so a nested call returns at once and the armour is not taken back
    // twice.
    dead = true;
    Unsubscribe();
    Alive::Die(from);
    // Subtracts the same amount that Init added; an owner already gone is skipped.
    if (BaseUnit* o = owner.Get())
        if (Game::ParamsManager* pm = o->ParamsManager())
            pm->AddParams(ParamTypes::Armor, -armorBonus);
    engine::Destroy(GetGameObject());
}

}  // namespace Game
