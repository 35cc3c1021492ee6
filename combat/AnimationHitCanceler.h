#pragma once
// On a hit-reaction state: a hit that lands while the reaction plays, or just as it ends, must
// not queue a second one.

#include "platform/animation/Animator.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace Game {

class AnimationHitCanceler : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
        animator.ResetTrigger("Hit");
    }
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
        animator.ResetTrigger("Hit");
    }
};

}  // namespace Game
