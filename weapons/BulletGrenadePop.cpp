/*
 * Makes a grenade split: after its own explosion it takes a bullet from the pool and launches it
 * ahead from the same spot, with a falling PopCount that ends the chain.
 */
#include "weapons/BulletGrenadePop.h"

#include "platform/scene/Transform.h"
#include "weapons/BulletsController.h"

namespace Game::Bullets {

void BulletGrenadePop::Launch(const BulletParams& bulletParams) {
    // The first launch of a copy comes before anything has changed its count.
    if (!authoredKnown) {
        authoredPopCount = PopCount;
        authoredKnown = true;
    }
    PopCount = authoredPopCount;
    BulletGrenade::Launch(bulletParams);
}

void BulletGrenadePop::Explode() {
    BulletGrenade::Explode();
    // If the child uses the same template, a count of 2 runs 2, 1, 0: three grenades explode and
    // the last throws nothing.
    if (PopCount <= 0 || !bulletPrefab) return;
    BulletsController* pool = BulletsController::Instance();
    BulletBase* child = pool ? pool->Get(bulletPrefab) : nullptr;
    if (!child) return;

    const engine::Vector3 here = GetTransform().Position();
    engine::Vector3 d = params.Velocity;
    // Only the level part of the heading is kept. A grenade landing at x = 4 while flying along x,
    // with a popDistance of 2, aims its child at x = 6.
    d.y = 0;
    d = d.Normalized();
    const BulletParams& p = params;
    if (dynamic_cast<BulletGrenade*>(child)) {
        child->Launch(BulletParams(here, here + d * popDistance, false, p.Speed, p.Damage,
                                   p.Sender.Get(), p.Range, p.Penetrating, p.Ricochets,
                                   p.WeaponParams, p.CriticalChance, p.PushForce));
    } else {
        // A child that is not a grenade flies on along the grenade's heading.
        child->Launch(BulletParams(here, d, true, p.Speed, p.Damage, p.Sender.Get(), p.Range,
                                   p.Penetrating, p.Ricochets, p.WeaponParams, p.CriticalChance,
                                   p.PushForce));
    }
    // This must follow Launch, which puts the child's authored count back and would overwrite it.
    if (auto* pop = dynamic_cast<BulletGrenadePop*>(child)) pop->PopCount = PopCount - 1;
}

}  // namespace Game::Bullets
