/*
 * Runs the clock of a contact weapon and delivers its strike. Update counts the clock down by
 * frame time; Attack ignores contacts until it reaches zero, then hits the target, dazes and kicks
 * the owner and loads the clock again. The owner's parameters are read at the strike, so a change
 * in them counts from the next one on.
 */
#include "enemies/MeleeWeapon.h"

#include <algorithm>

#include "combat/Damage.h"
#include "combat/IEffectsPool.h"
#include "combat/ParamsManager.h"
#include "combat/SkinController.h"
#include "combat/UnitMover.h"
#include "enemies/BaseEnemy.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace Game::Enemies {

using engine::Vector3;
using ParamTypes = ParamsManager::ParamTypes;

void MeleeWeapon::Init(BaseEnemy* enemy) {
    enemyController = enemy;
    // The first strike waits a full cooldown after the enemy appears.
    cooldownValue = cooldown;
}

void MeleeWeapon::Update() {
    cooldownValue -= engine::Time::DeltaTime();
}

float MeleeWeapon::OwnerParam(int type, float without) const {
    const BaseEnemy* enemy = enemyController.Get();
    const ParamsManager* pm = enemy ? enemy->ParamsManager() : nullptr;
    return pm ? (*pm)[static_cast<ParamTypes>(type)] : without;
}

void MeleeWeapon::PlayAttackAnimation() {
    BaseEnemy* enemy = enemyController.Get();
    Game::SkinController* skin = enemy ? enemy->SkinController() : nullptr;
    if (!skin || attackAnimation.empty()) return;
    if (engine::Animator* a = skin->Animator.Get()) a->Play(attackAnimation);
}

void MeleeWeapon::Attack(Destroyable& target) {
    if (!IsReady()) return;
    BaseEnemy* enemy = enemyController.Get();
    if (!enemy) return;
    const Vector3 from = GetTransform().Position();
    const Vector3 offset = target.GetTransform().Position() - from;
    const bool critical =
        engine::Random::Value() < OwnerParam(static_cast<int>(ParamTypes::CriticalChance), 0);
    // With damage 50 and a Damage parameter of 1.5 a plain strike deals 75 and a critical one 150.
    const float value = damage * OwnerParam(static_cast<int>(ParamTypes::Damage), 1) *
                        (critical ? 2.0f : 1.0f);
    Destroyable::HitInfo hit(&target, Game::Damage(value, damageElement), enemy, critical);
    hit.Source = Destroyable::HitSource::Melee;
    target.Hit(hit);
    if (attackEffect) IEffectsPool::Current().Show(attackEffect, from + offset * 0.5f);
    PlayAttackAnimation();
    enemy->MakeUnActive(inActiveDelay);
    // The kick points from the target back to the weapon and keeps the length of that offset.
    if (UnitMover* mover = enemy->Mover(); mover && backForce > MinBackForce)
        mover->Kick(backForce, offset * -1.0f);
    // ShootSpeed divides cooldowns: a faster enemy strikes more often.
    const float speed =
        std::max(OwnerParam(static_cast<int>(ParamTypes::ShootSpeed), 1), MinShootSpeed);
    // A cooldown of 3 at speed 2 gives 1.5 s; at the floor of 1e-6 it gives three million seconds,
    // still finite.
    cooldownValue = cooldown / speed;
}

}  // namespace Game::Enemies
