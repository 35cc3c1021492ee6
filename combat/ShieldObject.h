#pragma once
// A free-standing shield: a thrown wall, a perk's flying shield, the shield raised round a unit
// after a resurrection. It can lend its owner armour while it stands, and every shield falls
// when the next room begins.

#include "combat/Alive.h"
#include "platform/scene/Object.h"

namespace Game {

class BaseUnit;
class EnemiesPreset;
class MapInfo;
class Room;

class ShieldObject : public Alive {
public:
    const char* TypeName() const override { return "ShieldObject"; }

    bool unbreakable = false;
    // Health maximum before the thrower's Health parameter.
    float BaseMaxHealth = 100;

    // A thrown wall's maximum: BaseMaxHealth times the thrower's Health parameter (1 without
    // a thrower). Call before Init, which fills the health.
    void SetMaxHealthFrom(const BaseUnit* thrower);
    void Init() override;
    // The owner's Armor parameter gains armor while the shield stands.
    void Init(BaseUnit* owner, float armor);
    float Hit(HitInfo& hitInfo) override;
    void Die(Destroyable* from) override;

    // For shields that only damage should break (a flying-shield set's): no room change ends
    // this shield from now on, nor after a later Init.
    void KeepThroughRoomChanges();
    bool KeptThroughRoomChanges() const { return keepThroughRoomChanges; }

    BaseUnit* Owner() const { return owner.Get(); }
    float ArmorBonus() const { return armorBonus; }
    bool Dead() const { return dead; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRoomChange(Room*, EnemiesPreset*);
    void Subscribe();
    void Unsubscribe();

    engine::Handle<BaseUnit> owner;
    float armorBonus = 0;
    // The map whose next room ends this shield.
    engine::Handle<MapInfo> roomMap;
    // Die runs once per life: damage, the room change and the creator's timer may all reach it.
    bool dead = false;
    bool keepThroughRoomChanges = false;
};

}  // namespace Game
