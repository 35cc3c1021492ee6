#include "enemies/MeleeSelfDestruction.h"

#include "combat/Damage.h"
#include "combat/IEffectsPool.h"
#include "enemies/BaseEnemy.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "weapons/GrenadeDropLight.h"
#include "weapons/HitChecker.h"

namespace Game::Enemies {

void MeleeSelfDestruction::Init(BaseEnemy* enemy) {
    MeleeWeapon::Init(enemy);
    // The countdown is the weapon's own clock, not a timed call: re-initialising the body
    // (a pooled enemy handed out again) cancels it, and nothing is allocated per blast.
    pending = false;
    HideDropLight();
}

void MeleeSelfDestruction::OnDisable() {
    pending = false;
}

void MeleeSelfDestruction::Update() {
    MeleeWeapon::Update();
    if (!pending) return;
    explodeIn -= engine::Time::DeltaTime();
    if (explodeIn > 0) return;
    pending = false;
    Explode();
}

void MeleeSelfDestruction::Attack(Destroyable& /*target*/) {
    BaseEnemy* enemy = enemyController.Get();
    // Once marked, the blast is coming; the daze keeps the contacts from starting another.
    if (!enemy || pending) return;
    enemy->MakeUnActive(inActiveDelay);
    cooldownValue = inActiveDelay;
    pending = true;
    explodeIn = inActiveDelay;
    PlayAttackAnimation();
    if (Bullets::GrenadeDropLight* marker = dropLight.Get())
        marker->Show(GetTransform().Position(), explosionRadius, true);
}

void MeleeSelfDestruction::Explode() {
    pending = false;
    BaseEnemy* enemy = enemyController.Get();
    const engine::Vector3 at = GetTransform().Position();
    caught.clear();
    Bullets::HitChecker::SphereCast(at, enemy ? enemy->Team() : -1, explosionRadius, caught);
    for (Destroyable* target : caught) {
        if (!target || target == enemy) continue;
        // The authored damage: the room's difficulty does not scale a blast.
        Destroyable::HitInfo hit(target, Game::Damage(damage, damageElement), enemy, false);
        target->Hit(hit);
    }
    if (attackEffect) IEffectsPool::Current().Show(attackEffect, at);
    if (enemy && enemy->IsAlive()) {
        Destroyable::HitInfo kill(enemy, KillFactor * enemy->Health.Max(), enemy, false);
        kill.Source = Destroyable::HitSource::None;
        enemy->Hit(kill);
    }
    HideDropLight();
}

void MeleeSelfDestruction::HideDropLight() {
    if (Bullets::GrenadeDropLight* marker = dropLight.Get()) marker->Hide();
}

}  // namespace Game::Enemies
