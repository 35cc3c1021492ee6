#pragma once
// The animation model of an object: a controller's parameters and state machines, advanced once
// per frame after the updates (LateUpdate). It moves no bones itself; the renderer shows the
// current state and its normalised time, the IK goals and the named bone transforms.
//
// Order of notifications: a transition with a duration enters its target when it starts and
// leaves its source when it ends; one without a duration, Play() and Restart() leave first and
// enter second. After Restart() (also when the animator is switched on) the default states are
// entered on the first step. A transition in progress is not interrupted by another (only by
// Play). Triggers stay set until a transition uses them or ResetTrigger is called.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/IAnimatorListener.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace engine {

struct AnimatorStateInfo {
    const AnimatorStateDef* def = nullptr;
    int stateIndex = -1;
    // Seconds of the state played so far divided by its length; above 1 past the end (loops
    // count up: 2.25 is a quarter into the third round).
    float normalizedTime = 0;

    bool Valid() const { return def != nullptr; }
    const std::string& Name() const;
    bool IsName(std::string_view name) const { return def && def->name == name; }
    float Length() const { return def ? def->length : 0; }
    bool Loop() const { return def && def->loop; }
};

enum class AvatarIKGoal { LeftHand = 0, RightHand = 1 };

struct IKGoalState {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0;
    float rotationWeight = 0;
};

// Bones found among the model's child transforms, by the enum's name unless renamed.
enum class HumanBodyBones {
    Hips = 0,
    Spine = 1,
    Chest = 2,
    Neck = 3,
    Head = 4,
    LeftShoulder = 5,
    LeftUpperArm = 6,
    LeftLowerArm = 7,
    LeftHand = 8,
    RightShoulder = 9,
    RightUpperArm = 10,
    RightLowerArm = 11,
    RightHand = 12,
    LeftUpperLeg = 13,
    LeftLowerLeg = 14,
    LeftFoot = 15,
    RightUpperLeg = 16,
    RightLowerLeg = 17,
    RightFoot = 18,
    Count = 19,
};

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;
    const char* TypeName() const override { return "Animator"; }

    // Authored: the controller's content path, loaded when the animator wakes.
    std::string controllerPath;

    // Controller. Taking one restarts the animator. A path that fails to load is logged (with
    // the loader's message) and leaves the animator without a controller.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    bool SetController(const std::string& contentPath);
    const AnimatorController* Controller() const { return controller_.get(); }

    // Parameters. A name the controller lacks, or of another type, is logged once and ignored.
    void SetFloat(std::string_view name, float value);
    // Damped towards value: dampTime is roughly the time to get there, deltaTime this step.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // States. layer -1 searches the layers in order for the first that has the state.
    // Play switches at once (no blend), also to the state already playing (it restarts).
    bool Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    bool HasState(int layer, std::string_view state) const;
    // Parameters to their defaults and every layer to its default state at time 0.
    void Restart();
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // 0 to 1 through a running transition, 0 when none runs.
    float TransitionProgress(int layer) const;
    int LayerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // Advances the state machines by dt seconds (LateUpdate calls it with the frame's delta).
    void Advance(float dt);

    // IK goals, written during OnAnimatorIK and read by the renderer; weights are clamped.
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
    const IKGoalState& Goal(AvatarIKGoal goal) const { return ik_[static_cast<size_t>(goal) & 1]; }

    // Bones: the first descendant with the bone's name (depth first); none when missing.
    Transform* GetBoneTransform(HumanBodyBones bone);
    void SetBoneName(HumanBodyBones bone, std::string childName);
    static const char* BoneName(HumanBodyBones bone);

    // The model's root: the animator's own object.
    Vector3 RootPosition() const { return GetTransform().Position(); }
    void SetRootPosition(Vector3 p) { GetTransform().SetPosition(p); }

    // Raised with the state and the layer, after the state's behaviours and the listeners.
    Event<const AnimatorStateInfo&, int> onStateEnter;
    Event<const AnimatorStateInfo&, int> onStateExit;
    Event<const AnimationEvent&> onAnimationEvent;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Param {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;  // of damped floats
    };
    struct Layer {
        int state = -1;
        float time = 0;  // seconds into the state (speed applied)
        int next = -1;
        float nextTime = 0;
        float transitionElapsed = 0;
        float transitionDuration = 0;
        bool entered = false;
        bool fresh = true;  // events at the very start time still due
        bool nextFresh = true;
        float weight = 1;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;
    };

    Param* Find(std::string_view name, AnimatorParameterType type, bool write);
    const Param* Find(std::string_view name, AnimatorParameterType type) const;
    void Warn(std::string_view name, const char* what) const;
    const AnimatorLayerDef& LayerDef(int layer) const;
    bool Holds(const AnimatorCondition& c) const;
    int ChooseTransition(int layerIndex, float prevNorm, float curNorm) const;
    void StartTransition(int layerIndex, int transition);
    void EnterState(int layerIndex, int state, float normalizedTime);
    void NotifyEnter(int layerIndex, int state, float time);
    void NotifyExit(int layerIndex, int state, float time);
    void FireEvents(int layerIndex, int state, float prevNorm, float curNorm);
    AnimatorStateInfo Info(int layerIndex, int state, float time) const;
    template <class F>
    void ForListeners(F&& f);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Param> params_;
    std::vector<Layer> layers_;
    std::array<IKGoalState, 2> ik_{};
    std::array<std::string, static_cast<size_t>(HumanBodyBones::Count)> boneNames_{};
    std::array<Handle<Transform>, static_cast<size_t>(HumanBodyBones::Count)> bones_{};
    struct ListenerRef {
        Handle<Component> owner;
        IAnimatorListener* listener;
    };
    std::vector<ListenerRef> listeners_;
    size_t listenersComponentCount_ = static_cast<size_t>(-1);
    mutable std::vector<std::string> warned_;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool stepping_ = false;
    int busy_ = 0;
    bool pendingSet_ = false;
    std::shared_ptr<const AnimatorController> pending_;
    struct Busy {
        Animator& a;
        explicit Busy(Animator& an) : a(an) { ++a.busy_; }
        ~Busy();
    };
};

}  // namespace engine
