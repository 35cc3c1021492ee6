#pragma once
// Code attached to states of a controller ("behaviours": ["AnimationHitCanceler"]). Each
// animator makes its own instances from the registered factory when it takes the controller.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}

    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    // Registers a type name once, at start-up; a second registration replaces the first.
    static void Register(const std::string& name, Factory factory);
    template <class T>
    static void Register(const std::string& name) {
        Register(name, [] { return std::make_unique<T>(); });
    }
    // None for an unregistered name.
    static std::unique_ptr<StateMachineBehaviour> Create(const std::string& name);
};

}  // namespace engine
