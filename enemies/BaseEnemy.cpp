#include "enemies/BaseEnemy.h"

#include "weapons/WeaponController.h"

#include "combat/UnitMover.h"
#include "enemies/EnemyHider.h"
#include "enemies/ICollectableDrops.h"
#include "enemies/JumpMover.h"
#include "enemies/MeleeWeapon.h"
#include "enemies/MoveController.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace Game {

void BaseEnemy::Init(std::span<const ParamValue> roomDifficulty, float money) {
    // Assign keeps the vector's capacity, so a warm pool spawns without allocating. Handed its
    // own rows back, it keeps them (assigning a vector from itself is undefined).
    if (roomDifficulty.data() != difficulty.data())
        difficulty.assign(roomDifficulty.begin(), roomDifficulty.end());
    dropMoney = money;
    Init();
}

EnemyHider& BaseEnemy::FindHider() {
    if (EnemyHider* h = hider.Get()) return *h;
    engine::GameObject& go = GetGameObject();
    EnemyHider* found = go.GetComponent<EnemyHider>();
    EnemyHider& h = found ? *found : go.AddComponent<EnemyHider>();
    hider = &h;
    return h;
}

void BaseEnemy::Init() {
    FindHider().Show();
    // Activates the object and raises OnInit: the run state registers the enemy here.
    BaseUnit::Init();
    // Bodies wake when their object is switched on; nothing more to do for the physics.
    engine::GameObject& go = GetGameObject();
    moveController = go.GetComponent<Game::MoveController>();
    jumpMover = dynamic_cast<JumpMover*>(mover.Get());
    if (JumpMover* jump = jumpMover.Get()) jump->ResetJump(this);
    // The pattern wires the mover to itself; without one the enemy stands.
    if (Game::MoveController* mc = moveController.Get())
        mc->Init(this);
    else if (UnitMover* m = mover.Get())
        m->Init(this, []() { return engine::Vector3{}; });
    if (Game::WeaponController* weapons = WeaponController()) weapons->Init(*this);
    meleeWeapon = go.GetComponentInChildren<Enemies::MeleeWeapon>(true);
    if (Enemies::MeleeWeapon* w = meleeWeapon.Get()) w->Init(this);
    if (!difficulty.empty())
        if (Game::ParamsManager* pm = paramsManager.Get()) pm->AddParams(difficulty);
    RefreshMaxHealth();
    Health.Fill(1);
    OnHeal.Invoke(this, nullptr, 0);
}

void BaseEnemy::Die(Destroyable* from) {
    if (died) return;
    DropHealSphere();
    BaseUnit::Die(from);
    // A death listener may have started the next life already; that life keeps its body.
    if (!died) return;
    Hide();
}

void BaseEnemy::Hide() {
    FindHider().Hide([this] { HideOver(); });
}

void BaseEnemy::HideOver() {
    SetIsActive(false);
    GetGameObject().SetActive(false);
}

void BaseEnemy::DropHealSphere() {
    if (!(healSphereChance > 0)) return;
    int n = 0;
    // Each whole unit of the chance is a sure sphere, the fraction one more with that chance.
    // The cap keeps an absurd authored chance from spinning for ever.
    for (int k = 0; static_cast<float>(k) < healSphereChance && k < 64; ++k)
        if (engine::Random::Value() < healSphereChance - static_cast<float>(k)) ++n;
    if (n <= 0) return;
    const engine::Vector3 at = GetTransform().Position();
    ICollectableDrops& drops = ICollectableDrops::Current();
    if (n == 1) {
        drops.Drop(HealthSphere, at);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const float x = engine::Random::Range(-1.0f, 1.0f);
        const float z = engine::Random::Range(-1.0f, 1.0f);
        drops.Drop(HealthSphere, at + engine::Vector3{x, 0, z});
    }
}

void BaseEnemy::MeleeAttack(engine::Collider& collider) {
    if (!IsActive() || !IsAlive()) return;
    if (collider.GetGameObject().Layer() != ContactLayer) return;
    // Strikes land on bodies: another trigger (the hero's pick-up radius, say) met either the
    // enemy's body or its contact trigger, and is no one to hit.
    if (collider.IsTrigger()) return;
    Enemies::MeleeWeapon* weapon = meleeWeapon.Get();
    if (!weapon) return;
    // A jump does not strike from the air: the hero is touched only after the landing.
    if (const JumpMover* jump = jumpMover.Get(); jump && jump->Airborne()) return;
    Destroyable* target = Destroyable::GetDestroyable(collider);
    if (!target || target->Team() == team) return;
    weapon->Attack(*target);
}

}  // namespace Game
