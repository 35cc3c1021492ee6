#include "combat/ShieldObject.h"

#include "combat/BaseUnit.h"
#include "combat/ParamsManager.h"
#include "platform/scene/GameObject.h"
#include "run_map/MapInfo.h"

namespace Game {

void ShieldObject::Awake() {
    Alive::Awake();
    Subscribe();
}

void ShieldObject::Subscribe() {
    // A shield stands in a battle's room; without a map there is no room to end.
    MapInfo* map = MapInfo::IsInstanced() ? MapInfo::Instance() : nullptr;
    if (keepThroughRoomChanges || !map || roomMap.Get() == map) return;
    Unsubscribe();
    roomMap = map;
    map->OnRoomChange.AddListener(
        engine::Event<Room*, EnemiesPreset*>::Listener::Bind(this, &ShieldObject::OnRoomChange));
}

void ShieldObject::OnDestroy() {
    Unsubscribe();
    Alive::OnDestroy();
}

void ShieldObject::Unsubscribe() {
    // The map may have gone first, taking its listeners with it.
    if (MapInfo* map = roomMap.Get())
        map->OnRoomChange.RemoveListener(engine::Event<Room*, EnemiesPreset*>::Listener::Bind(
            this, &ShieldObject::OnRoomChange));
    roomMap.Reset();
}

void ShieldObject::OnRoomChange(Room*, EnemiesPreset*) { Die(this); }

void ShieldObject::KeepThroughRoomChanges() {
    keepThroughRoomChanges = true;
    Unsubscribe();
}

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
