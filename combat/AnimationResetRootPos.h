#pragma once
// On a state that moves the model's root (a lunge, a fall): when it ends, the model snaps back
// onto its unit.

#include "platform/animation/Animator.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/scene/Transform.h"

namespace Game {

class AnimationResetRootPos : public engine::StateMachineBehaviour {
public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
        if (const engine::Transform* parent = animator.GetTransform().Parent())
            animator.SetRootPosition(parent->Position());
    }
};

}  // namespace Game
