#pragma once
// Every enemy of the battle: a unit with a reward, an optional movement pattern and contact
// weapon, the room's difficulty on top of its authored parameters, and a hider. Enemies are
// pooled (EnemiesController): Init starts a life, Die ends it, and the hide returns the body.

#include <span>
#include <string_view>
#include <vector>

#include "combat/BaseUnit.h"
#include "combat/ParamsManager.h"
#include "platform/scene/Object.h"

namespace engine {
class Collider;
}

namespace Game {

class EnemyHider;
class JumpMover;
class MoveController;
namespace Enemies {
class MeleeWeapon;
}

class BaseEnemy : public BaseUnit {
public:
    using ParamValue = ParamsManager::ParamValue;

    static constexpr std::string_view HealthSphere = "HealthSphere";
    // Colliders of this layer are what a contact weapon strikes.
    static constexpr int ContactLayer = 8;

    const char* TypeName() const override { return "BaseEnemy"; }

    float Experience = 50;
    bool isBoss = false;
    // Expected number of health spheres left at death; may exceed 1.
    float healSphereChance = 0.01f;
    engine::Handle<Game::MoveController> moveController;
    engine::Handle<Enemies::MeleeWeapon> meleeWeapon;
    engine::Handle<EnemyHider> hider;
    // The room's parameter deltas; empty for none.
    std::vector<ParamValue> difficulty;
    float dropMoney = 0;

    const std::vector<ParamValue>& Difficulty() const { return difficulty; }
    bool IsBoss() const { return isBoss; }
    float DropMoney() const { return dropMoney; }

    void Init(std::span<const ParamValue> roomDifficulty, float money);
    void Init() override;
    void Die(Destroyable* from) override;
    // Hides the body; when the hide is over the enemy is back in the pool.
    virtual void Hide();
    void DropHealSphere();
    void MeleeAttack(engine::Collider& collider);

protected:
    void OnTriggerEnter(engine::Collider& other) override { MeleeAttack(other); }
    void OnTriggerStay(engine::Collider& other) override { MeleeAttack(other); }

private:
    EnemyHider& FindHider();
    // The unit mover when it jumps; a jump in the air strikes no one.
    engine::Handle<JumpMover> jumpMover;
    void HideOver();
};

}  // namespace Game
