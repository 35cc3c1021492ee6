#pragma once
// Components on the animator's own object that implement this hear what the animator does:
// state changes, events at normalised times, and the IK pass of layers that ask for one.

#include <string>

namespace engine {

struct AnimatorStateInfo;
struct AnimationEventDef;

struct AnimationEvent {
    const AnimationEventDef* def = nullptr;
    const AnimatorStateInfo* state = nullptr;
    int layer = 0;
    const std::string& Name() const;
    float FloatParameter() const;
    int IntParameter() const;
    const std::string& StringParameter() const;
};

class IAnimatorListener {
public:
    virtual ~IAnimatorListener() = default;
    virtual void OnAnimatorStateEnter(const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnAnimatorStateExit(const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnAnimationEvent(const AnimationEvent&) {}
    // Set IK goals on the animator here; called once per step for each layer with an IK pass.
    virtual void OnAnimatorIK(int /*layer*/) {}
};

}  // namespace engine
