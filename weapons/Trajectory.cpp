/*
 * Draws a straight aim line from the shoot point to the first wall, or to full range when none is
 * hit. Show sets the source and range, and Update recomputes both ends each frame until Hide.
 */
#include "weapons/Trajectory.h"

#include "platform/physics/Physics.h"
#include "weapons/HitChecker.h"

namespace Game::Bullets {

void Trajectory::Awake() {
    Hide();
}

void Trajectory::Show(engine::Transform& point, float weaponRange) {
    shootPoint = &point;
    distance = weaponRange;
    shown = true;
    // Computed before the line is switched on, so it doesn't appear with the points of its last
    // use.
    Compute();
    if (engine::LineRenderer* l = line.Get()) l->SetEnabled(true);
}

void Trajectory::Hide() {
    shown = false;
    if (engine::LineRenderer* l = line.Get()) l->SetEnabled(false);
}

void Trajectory::Update() {
    if (shown) Compute();
}

void Trajectory::Compute() {
    engine::Transform* from = shootPoint.Get();
    // If the shoot point is gone, the line keeps its last points.
    if (!from) return;
    engine::Vector3 start = from->Position();
    // The muzzle's own height is dropped, so the line's start height comes from pointOffset alone.
    start.y = 0;
    firstPoint = start + pointOffset;
    const engine::Vector3 forward = from->Forward();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(firstPoint, forward, hit, distance, HitChecker::AimMask))
        secondPoint = hit.point;
    else
        secondPoint = firstPoint + forward * distance;
    if (engine::LineRenderer* l = line.Get()) {
        l->SetPositionCount(2);
        l->SetPosition(0, firstPoint);
        l->SetPosition(1, secondPoint);
    }
}

}  // namespace Game::Bullets
