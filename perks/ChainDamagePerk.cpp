/*
 * Rolls once per hit, then carries the damage from the struck target to random neighbours, one
 * after another. Each jump searches around the one struck last, and the chain ends when the damage
 * fades below 1 or nobody new is in range.
 */
#include "perks/ChainDamagePerk.h"

#include <algorithm>

#include "combat/IEffectsPool.h"
#include "perks/QueryList.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "weapons/BulletBase.h"
#include "weapons/HitChecker.h"

namespace Data::Perks {

void ChainDamagePerk::OnHitAction(Game::Bullets::BulletBase& bullet,
                                  Game::Destroyable::HitInfo& hitInfo) {
    if (engine::Random::Value() > chance) return;
    Game::Destroyable* first = hitInfo.Target.Get();
    if (!first) return;
    const float hit = hitInfo.Damage;
    Game::Destroyable* sender = hitInfo.Sender.Get();
    const int team = bullet.Team();
    QueryList visited;
    QueryList candidates;
    visited->push_back(first);
    engine::Vector3 from = first->GetTransform().Position();
    for (int k = 1;; ++k) {
        // Each jump is scaled from the first hit, not from the jump before. With the default
        // coefficients a hit of 20 jumps for 8, 6, 4 and 2; the fifth comes to 0 and ends the
        // chain.
        const float dk = hit * damageCoef * (1 - dampingCoef * static_cast<float>(k));
        if (!(dk >= 1)) return;
        candidates->clear();
        Game::Bullets::HitChecker::SphereCast(from, team, range, *candidates);
        // Keeps the chain from bouncing between two enemies, and bounds the loop even with a
        // dampingCoef of 0, as each pass uses up one target.
        std::erase_if(*candidates, [&](Game::Destroyable* d) {
            return std::find(visited->begin(), visited->end(), d) != visited->end();
        });
        if (candidates->empty()) return;
        Game::Destroyable* next = (*candidates)[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(candidates->size())))];
        const engine::Vector3 to = next->GetTransform().Position();
        Game::Destroyable::HitInfo jump(next, Game::Damage(dk, elementType), sender);
        next->Hit(jump);
        visited->push_back(next);
        if (effect)
            if (engine::GameObject* shown = Game::IEffectsPool::Current().Show(effect, from)) {
                const engine::Vector3 look = to - from;
                // Two units on the same spot give no direction to look along.
                if (look.SqrMagnitude() > 1e-6f)
                    shown->GetTransform().SetRotation(engine::Quaternion::LookRotation(look));
            }
        from = to;
    }
}

void ChainDamagePerk::OnLoaded() {
    BasePerk::OnLoaded();
    if (!(range > 0)) Refuse("range", "must be above 0");
}

}  // namespace Data::Perks
