/*
 * Copies the followed transform's position on Init and on each update; without a live target the
 * object stays put.
 */
#include "run_map/TransformFollower.h"

namespace Game {

void TransformFollower::Init(engine::Transform& followed) {
    target = &followed;
    Follow();
}

void TransformFollower::Update() {
    Follow();
}

void TransformFollower::Follow() {
    if (engine::Transform* t = target.Get()) GetTransform().SetPosition(t->Position());
}

}  // namespace Game
