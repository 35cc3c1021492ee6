/*
 * Runs layered state machines over a shared, constant controller definition. LateUpdate hands a
 * time step to Advance, which moves the layers' clocks, fires the events that were passed, starts
 * or finishes transitions and then updates the behaviours. params_ and layers_ hold this object's
 * live values and use the same indices as the controller's lists, so they are rebuilt whenever the
 * controller changes. Callbacks run in the middle of this work; busy_ counts the open scopes, and
 * a controller change made inside one is parked until the count is back at zero.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"

namespace engine {

namespace {

// Gives the Name functions something with static lifetime to refer to when there is no definition.
const std::string& EmptyString() {
    static const std::string s;
    return s;
}

// Keeps an exception from one callback away from the remaining ones. It also protects Advance,
// which clears stepping_ with a plain assignment at its end: an escaping exception would leave the
// flag set and every later step would return at once.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in animator ") + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("unknown exception in animator ") + what);
    }
}

// Critically damped approach to a target (Game Programming Gems 4, 1.10).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite for tiny smoothing times.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // Example: from 0 to 1 at rest with smoothTime 0.2 and dt 0.02, omega is 10, x is 0.2 and
    // decay about 0.819. temp is -0.2, so the result is 1 - 1.2 * 0.819 = 0.017 and the velocity
    // rises to about 1.64.
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // No overshoot past the target.
    if ((target - current > 0.0f) == (out > target)) {
        // The test covers both directions: coming from above, its left side is false, so a result
        // at or below the target matches. The velocity becomes 0, which lets the next call start
        // from rest.
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

// Works in rounds played. For a state that does not loop, or an exit time of 1 or more, the total
// counts: 2.5 passes halfway through the third round.
bool ExitTimePassed(const AnimatorStateDef& st, float exitTime, float prev, float cur) {
    if (!st.loop || exitTime >= 1.0f) return cur >= exitTime;
    // Below 1 the exit time recurs in each round. Crossing into a new round also counts, or a step
    // from 0.85 to 1.05 would miss an exit time of 0.9. prev is raised to 0 because a fresh state
    // passes a value just under it, which would look like a crossed round.
    return cur - std::floor(cur) >= exitTime || std::floor(cur) > std::floor(std::max(prev, 0.0f));
}

// Indexed by the numeric value of HumanBodyBones, so the order must follow the enum. The assertion
// below checks the count, not the order.
constexpr const char* BoneNames[] = {
    "Hips",          "Spine",         "Chest",         "Neck",         "Head",
    "LeftShoulder",  "LeftUpperArm",  "LeftLowerArm",  "LeftHand",     "RightShoulder",
    "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperLeg", "LeftLowerLeg",
    "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot",
};
static_assert(std::size(BoneNames) == static_cast<size_t>(HumanBodyBones::Count));

// Tests all direct children before entering any subtree, so a direct child wins over a deeper
// match under an earlier sibling. The starting transform itself is not tested.
Transform* FindDescendant(const Transform& t, const std::string& name) {
    for (Transform* c : t.Children())
        if (c->GetGameObject().Name() == name) return c;
    for (Transform* c : t.Children())
        if (Transform* found = FindDescendant(*c, name)) return found;
    return nullptr;
}

}  // namespace

const std::string& AnimatorStateInfo::Name() const {
    return def ? def->name : EmptyString();
}

const std::string& AnimationEvent::Name() const {
    return def ? def->name : EmptyString();
}
float AnimationEvent::FloatParameter() const {
    return def ? def->floatParameter : 0.0f;
}
int AnimationEvent::IntParameter() const {
    return def ? def->intParameter : 0;
}
const std::string& AnimationEvent::StringParameter() const {
    return def ? def->stringParameter : EmptyString();
}

Animator::Animator() = default;
Animator::~Animator() = default;

// [SECTION] controller

Animator::Busy::~Busy() {
    // Scopes nest, and the outermost one applies the parked controller. A separate flag is needed
    // because null is a valid request too, so pending_ alone could not show that one was made.
    if (--a.busy_ == 0 && a.pendingSet_) {
        a.pendingSet_ = false;
        a.SetController(std::move(a.pending_));
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (busy_ > 0) {
        // Inside one of our own callbacks: the layers being walked must stay put until it returns.
        pending_ = std::move(controller);
        // A later request before the scope ends replaces this one, so the last wins.
        pendingSet_ = true;
        return;
    }
    controller_ = std::move(controller);
    params_.clear();
    layers_.clear();
    // Lets a bad parameter name be reported again for the new controller.
    warned_.clear();
    if (!controller_) return;
    params_.resize(controller_->Parameters().size());
    layers_.resize(controller_->Layers().size());
    for (size_t li = 0; li < layers_.size(); ++li) {
        const AnimatorLayerDef& def = controller_->Layers()[li];
        // One list per state, found by the state's index. The instances belong to this animator,
        // unlike the controller definition, which may be shared.
        auto& perState = layers_[li].behaviours;
        perState.resize(def.states.size());
        for (size_t si = 0; si < def.states.size(); ++si) {
            for (const std::string& type : def.states[si].behaviours) {
                auto b = StateMachineBehaviour::Create(type);
                if (!b) {
                    Log::Error(controller_->Source() + ": layer \"" + def.name + "\": state \"" +
                               def.states[si].name + "\": field \"behaviours\": unknown type \"" +
                               type + "\"");
                    // The state stays usable without the unknown behaviour.
                    continue;
                }
                perState[si].push_back(std::move(b));
            }
        }
    }
    // The new layers have state -1 until this gives them their default states.
    Restart();
}

bool Animator::SetController(const std::string& contentPath) {
    try {
        SetController(AnimatorController::Load(contentPath));
        // Means the file was loaded. Inside a callback the switch itself is still parked.
        return true;
    } catch (const ContentError& e) {
        Log::Error(std::string("animator controller not loaded: ") + e.what());
    } catch (const std::exception& e) {
        Log::Error(std::string("animator controller \"") + contentPath +
                   "\" not loaded: " + e.what());
    }
    // The typed empty pointer selects the shared_ptr overload; a bare nullptr could convert to a
    // string as well.
    SetController(std::shared_ptr<const AnimatorController>());
    return false;
}

void Animator::Restart() {
    if (!controller_) return;
    const auto& defs = controller_->Parameters();
    for (size_t i = 0; i < params_.size(); ++i) {
        // Also clears the damping velocity, so a damped float starts from rest.
        params_[i] = Param{};
        params_[i].f = defs[i].defaultFloat;
        params_[i].i = defs[i].defaultInt;
        // Triggers start unset, whatever their default says.
        params_[i].b = defs[i].type == AnimatorParameterType::Bool && defs[i].defaultBool;
    }
    for (size_t li = 0; li < layers_.size(); ++li) {
        Layer& L = layers_[li];
        const AnimatorLayerDef& def = controller_->Layers()[li];
        L.state = def.defaultState;
        L.time = 0;
        L.next = -1;
        L.nextTime = 0;
        L.transitionElapsed = L.transitionDuration = 0;
        // Postpones the enter notification to the next Advance. The behaviour instances are kept,
        // so data they store survives a restart.
        L.entered = false;
        L.fresh = true;
        // Discards any weight given through SetLayerWeight.
        L.weight = def.weight;
    }
}

void Animator::Awake() {
    // A controller set from code before waking takes precedence over the authored path.
    if (!controller_ && !controllerPath.empty()) SetController(controllerPath);
}

// Parameter values written while the animator was off are replaced by the defaults here.
void Animator::OnEnable() {
    Restart();
}

void Animator::LateUpdate() {
    Advance(updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                            : Time::DeltaTime());
}

// [SECTION] parameters

void Animator::Warn(std::string_view name, const char* what) const {
    // The key joins name and reason, so a name can be reported once for each. warned_ is mutable
    // because the const getters end up here too.
    std::string key = std::string(name) + "|" + what;
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning("animator on \"" + GetGameObject().Name() + "\": parameter \"" +
                 std::string(name) + "\" " + what);
}

// The pointer refers into params_ and must not be kept across a controller change, which refills
// that vector.
const Animator::Param* Animator::Find(std::string_view name, AnimatorParameterType type) const {
    if (!controller_) return nullptr;
    int i = controller_->FindParameter(name);
    if (i < 0) {
        Warn(name, "does not exist");
        return nullptr;
    }
    if (controller_->Parameters()[static_cast<size_t>(i)].type != type) {
        Warn(name, "is of another type");
        return nullptr;
    }
    return &params_[static_cast<size_t>(i)];
}

// The unnamed bool has no effect beyond selecting this overload. Casting const away is allowed
// because the animator itself is not const here.
Animator::Param* Animator::Find(std::string_view name, AnimatorParameterType type, bool) {
    return const_cast<Param*>(static_cast<const Animator*>(this)->Find(name, type));
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = Find(name, AnimatorParameterType::Float, true)) {
        p->f = value;
        // Drops leftover motion, so a damped call that follows does not carry on with the old
        // velocity.
        p->velocity = 0;
    }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    Param* p = Find(name, AnimatorParameterType::Float, true);
    if (!p) return;
    if (dampTime <= 0) {
        p->f = value;
        p->velocity = 0;
        return;
    }
    // A negative step counts as 0, which leaves the value where it is.
    p->f = SmoothDamp(p->f, value, p->velocity, dampTime, std::max(0.0f, deltaTime));
}

float Animator::GetFloat(std::string_view name) const {
    const Param* p = Find(name, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = Find(name, AnimatorParameterType::Int, true)) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = Find(name, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    // Bools and triggers share the field b, but Find checks the type, so SetBool on a trigger is
    // refused with a warning.
    if (Param* p = Find(name, AnimatorParameterType::Bool, true)) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Param* p = Find(name, AnimatorParameterType::Bool);
    return p && p->b;
}
void Animator::SetTrigger(std::string_view name) {
    if (Param* p = Find(name, AnimatorParameterType::Trigger, true)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = Find(name, AnimatorParameterType::Trigger, true)) p->b = false;
}
bool Animator::GetTrigger(std::string_view name) const {
    const Param* p = Find(name, AnimatorParameterType::Trigger);
    return p && p->b;
}
bool Animator::HasParameter(std::string_view name) const {
    // Looks at the name alone, whatever the type, and logs nothing.
    return controller_ && controller_->FindParameter(name) >= 0;
}

// [SECTION] states

const AnimatorLayerDef& Animator::LayerDef(int layer) const {
    // Does no checking: callers must have a controller and a layer index below LayerCount().
    return controller_->Layers()[static_cast<size_t>(layer)];
}

AnimatorStateInfo Animator::Info(int layerIndex, int state, float time) const {
    AnimatorStateInfo info;
    if (!controller_ || state < 0) return info;
    const AnimatorStateDef& st = LayerDef(layerIndex).states[static_cast<size_t>(state)];
    // Points into the controller, so an info must not outlive it.
    info.def = &st;
    info.stateIndex = state;
    info.normalizedTime = time / st.length;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const Layer& L = layers_[static_cast<size_t>(layer)];
    // During a blend this is still the source state; the target becomes current when the blend
    // ends.
    return Info(layer, L.state, L.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const Layer& L = layers_[static_cast<size_t>(layer)];
    return L.next >= 0 ? Info(layer, L.next, L.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

float Animator::TransitionProgress(int layer) const {
    if (!IsInTransition(layer)) return 0;
    const Layer& L = layers_[static_cast<size_t>(layer)];
    // Example: 0.1 s into a 0.4 s blend gives 0.25.
    return L.transitionDuration > 0 ? std::min(1.0f, L.transitionElapsed / L.transitionDuration)
                                    : 1.0f;
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (int i = 0; i < LayerCount(); ++i)
        if (LayerDef(i).name == name) return i;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < LayerCount())
        layers_[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

bool Animator::HasState(int layer, std::string_view state) const {
    return layer >= 0 && layer < LayerCount() && LayerDef(layer).FindState(state) >= 0;
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!controller_) return false;
    int found = -1;
    if (layer >= 0) {
        if (layer < LayerCount() && LayerDef(layer).FindState(state) >= 0) found = layer;
    } else {
        for (int i = 0; i < LayerCount() && found < 0; ++i)
            if (LayerDef(i).FindState(state) >= 0) found = i;
    }
    if (found < 0) {
        Log::Warning("animator on \"" + GetGameObject().Name() + "\": no state \"" +
                     std::string(state) + "\" to play");
        return false;
    }
    Layer& L = layers_[static_cast<size_t>(found)];
    int target = LayerDef(found).FindState(state);
    // In mid-blend both states have been entered, so both must be left: the incoming one here, the
    // current one below.
    if (L.next >= 0) {
        int next = L.next;
        L.next = -1;
        NotifyExit(found, next, L.nextTime);
    }
    // Between a restart and the first step the default state has not been entered, so it gets no
    // exit.
    if (layers_[static_cast<size_t>(found)].entered)
        NotifyExit(found, layers_[static_cast<size_t>(found)].state,
                   layers_[static_cast<size_t>(found)].time);
    EnterState(found, target, normalizedTime);
    return true;
}

void Animator::EnterState(int layerIndex, int state, float normalizedTime) {
    Layer& L = layers_[static_cast<size_t>(layerIndex)];
    L.state = state;
    // Turns rounds into seconds: 0.5 in a 2 s state starts at 1 s. Negative values become 0, and
    // values above 1 are kept.
    L.time = std::max(0.0f, normalizedTime) *
             LayerDef(layerIndex).states[static_cast<size_t>(state)].length;
    L.next = -1;
    L.entered = true;
    L.fresh = true;
    NotifyEnter(layerIndex, state, L.time);
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const Param& p = params_[static_cast<size_t>(c.parameter)];
    switch (controller_->Parameters()[static_cast<size_t>(c.parameter)].type) {
        case AnimatorParameterType::Float:
            // For floats, any mode other than Greater is tested as Less.
            return c.mode == AnimatorConditionMode::Greater ? p.f > c.threshold : p.f < c.threshold;
        case AnimatorParameterType::Int: {
            float v = static_cast<float>(p.i);
            switch (c.mode) {
                case AnimatorConditionMode::Greater:
                    return v > c.threshold;
                case AnimatorConditionMode::Less:
                    return v < c.threshold;
                case AnimatorConditionMode::Equals:
                    // The threshold is rounded to the nearest integer with halves away from zero,
                    // so 2.5 compares as 3.
                    return p.i == static_cast<int>(std::lround(c.threshold));
                case AnimatorConditionMode::NotEqual:
                    return p.i != static_cast<int>(std::lround(c.threshold));
                default:
                    return false;
            }
        }
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            // Any mode other than False asks for the value to be set.
            return c.mode == AnimatorConditionMode::False ? !p.b : p.b;
    }
    return false;
}

// Returns an index into the layer's transitions, or -1. Any-state transitions go first and ignore
// exit times, then the state's own; in both lists the first match wins, so order is priority.
int Animator::ChooseTransition(int layerIndex, float prevNorm, float curNorm) const {
    const Layer& L = layers_[static_cast<size_t>(layerIndex)];
    const AnimatorLayerDef& def = LayerDef(layerIndex);
    auto all = [this](const AnimatorTransitionDef& t) {
        // An empty condition list holds at once, so a transition with neither conditions nor exit
        // time is taken the first time it is reached.
        for (const auto& c : t.conditions)
            if (!Holds(c)) return false;
        return true;
    };
    for (int idx : def.anyStateTransitions) {
        const auto& t = def.transitions[static_cast<size_t>(idx)];
        if (t.to == L.state && !t.canTransitionToSelf) continue;
        if (all(t)) return idx;
    }
    const AnimatorStateDef& st = def.states[static_cast<size_t>(L.state)];
    for (int idx : st.transitions) {
        const auto& t = def.transitions[static_cast<size_t>(idx)];
        if (t.hasExitTime && !ExitTimePassed(st, t.exitTime, prevNorm, curNorm)) continue;
        if (all(t)) return idx;
    }
    return -1;
}

void Animator::StartTransition(int layerIndex, int transition) {
    const AnimatorTransitionDef& t =
        LayerDef(layerIndex).transitions[static_cast<size_t>(transition)];
    // The triggers this transition used are spent, so one SetTrigger moves it once.
    for (const auto& c : t.conditions)
        if (controller_->Parameters()[static_cast<size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger)
            params_[static_cast<size_t>(c.parameter)].b = false;
    Layer& L = layers_[static_cast<size_t>(layerIndex)];
    if (t.duration <= 0) {
        int old = L.state;
        NotifyExit(layerIndex, old, L.time);
        EnterState(layerIndex, t.to, 0);
        return;
    }
    // L.state stays the source for the whole blend, and both clocks run from here on.
    L.next = t.to;
    L.nextTime = 0;
    L.nextFresh = true;
    L.transitionElapsed = 0;
    L.transitionDuration = t.duration;
    // Comes after the fields are set, so a callback that calls Play finds a complete blend and can
    // cancel it.
    NotifyEnter(layerIndex, t.to, 0);
}

// [SECTION] stepping

void Animator::Advance(float dt) {
    // A callback that calls Advance again is ignored, so time is not counted twice.
    if (!controller_ || stepping_) return;
    stepping_ = true;
    // Holds back controller changes for the whole step, which keeps the def and state references
    // below valid.
    Busy busy(*this);
    for (int li = 0; li < LayerCount(); ++li) {
        auto L = [this, li]() -> Layer& { return layers_[static_cast<size_t>(li)]; };
        const AnimatorLayerDef& def = LayerDef(li);
        if (L().state < 0) continue;
        if (!L().entered) {
            L().entered = true;
            NotifyEnter(li, L().state, L().time);
        }
        {
            const AnimatorStateDef& st = def.states[static_cast<size_t>(L().state)];
            float prev = L().time / st.length;
            // FireEvents excludes the start of its window. Moving prev just below the start lets
            // an event at exactly that time fire on the first step.
            if (L().fresh) prev = std::nextafter(prev, -std::numeric_limits<float>::infinity());
            L().fresh = false;
            L().time += dt * st.speed * speed_;
            float cur = L().time / st.length;
            // Remembered because an event handler may call Play.
            int state = L().state;
            FireEvents(li, state, prev, cur);
            // No choice is made while a blend runs or after a handler has moved the layer to
            // another state.
            if (L().next < 0 && L().state == state) {
                int t = ChooseTransition(li, prev, cur);
                if (t >= 0) {
                    // The continue below also skips this layer's OnStateUpdate calls for this
                    // step.
                    StartTransition(li, t);
                    // A transition that started this step blends from the next step on.
                    continue;
                }
            }
        }
        if (L().next >= 0) {
            const AnimatorStateDef& nst = def.states[static_cast<size_t>(L().next)];
            float prev = L().nextTime / nst.length;
            if (L().nextFresh) prev = std::nextafter(prev, -std::numeric_limits<float>::infinity());
            L().nextFresh = false;
            L().nextTime += dt * nst.speed * speed_;
            FireEvents(li, L().next, prev, L().nextTime / nst.length);
            // Checked again because an event handler may have called Play, which ends the blend.
            if (L().next >= 0) {
                // Follows the animator's speed but not the state's: at speed 2 a 0.25 s blend
                // takes 0.125 s of dt.
                L().transitionElapsed += dt * speed_;
                if (L().transitionElapsed >= L().transitionDuration) {
                    int old = L().state;
                    float oldTime = L().time;
                    L().state = L().next;
                    L().time = L().nextTime;
                    // The start events were already handled through nextFresh, so they must not
                    // become due again.
                    L().fresh = false;
                    L().next = -1;
                    // The layer is switched over first, so exit handlers that query it see the new
                    // state. That is why the old state and time were saved.
                    NotifyExit(li, old, oldTime);
                }
            }
        }
        // In a blend both states are updated. The pair is read before the loop, so a Play from a
        // behaviour does not change which states are visited.
        for (int s : {L().state, L().next}) {
            if (s < 0) continue;
            AnimatorStateInfo info = Info(li, s, s == L().state ? L().time : L().nextTime);
            for (auto& b : L().behaviours[static_cast<size_t>(s)])
                Guarded("state update", [&] { b->OnStateUpdate(*this, info, li); });
        }
    }
    // Runs after all layers have moved, so IK handlers see the states this step ended with.
    for (int li = 0; li < LayerCount(); ++li)
        if (LayerDef(li).ikPass) ForListeners([li](IAnimatorListener& l) { l.OnAnimatorIK(li); });
    // Cleared before busy is destroyed, so a parked controller is applied once the step is over.
    stepping_ = false;
}

// Fires events in the window prevNorm < at <= curNorm. Leaving out the start keeps an event on the
// border of two steps from firing twice.
void Animator::FireEvents(int layerIndex, int state, float prevNorm, float curNorm) {
    const AnimatorStateDef& st = LayerDef(layerIndex).states[static_cast<size_t>(state)];
    if (st.events.empty() || !(curNorm > prevNorm)) return;
    Busy busy(*this);
    float firstCycle = 0, lastCycle = 0;
    if (st.loop) {
        lastCycle = std::floor(curNorm);
        // A huge step (a hitch, a long pause) fires at most a few rounds, not thousands.
        firstCycle = std::max(std::floor(prevNorm), lastCycle - 4);
    }
    // A state that does not loop has round 0 alone. For a loop going from 0.95 to 1.2, an event at
    // 0.1 is tested at 0.1 and 1.1, and the second fires. From 0.5 to 100.2 just rounds 96 to 100
    // are visited, so it fires five times.
    for (float k = firstCycle; k <= lastCycle; k += 1) {
        for (const AnimationEventDef& e : st.events) {
            float at = k + e.time;
            if (!(prevNorm < at && at <= curNorm)) continue;
            // Carries the time at the end of the step, not the event's own time.
            AnimatorStateInfo info = Info(layerIndex, state, curNorm * st.length);
            // Points at locals of this loop, so a handler must not keep it.
            AnimationEvent ev{&e, &info, layerIndex};
            ForListeners([&](IAnimatorListener& l) { l.OnAnimationEvent(ev); });
            Guarded("event", [&] { onAnimationEvent.Invoke(ev); });
        }
    }
}

void Animator::NotifyEnter(int layerIndex, int state, float time) {
    // Needed here as well because Play can notify outside a step: a handler that changes the
    // controller would otherwise destroy the behaviours being walked.
    Busy busy(*this);
    // Taken once, so all receivers get the same snapshot even if one of them changes the state.
    AnimatorStateInfo info = Info(layerIndex, state, time);
    for (auto& b : layers_[static_cast<size_t>(layerIndex)].behaviours[static_cast<size_t>(state)])
        Guarded("state enter", [&] { b->OnStateEnter(*this, info, layerIndex); });
    ForListeners([&](IAnimatorListener& l) { l.OnAnimatorStateEnter(info, layerIndex); });
    Guarded("state enter", [&] { onStateEnter.Invoke(info, layerIndex); });
}

// The time is passed in because the layer may already have moved on, as at the end of a blend.
void Animator::NotifyExit(int layerIndex, int state, float time) {
    Busy busy(*this);
    AnimatorStateInfo info = Info(layerIndex, state, time);
    for (auto& b : layers_[static_cast<size_t>(layerIndex)].behaviours[static_cast<size_t>(state)])
        Guarded("state exit", [&] { b->OnStateExit(*this, info, layerIndex); });
    ForListeners([&](IAnimatorListener& l) { l.OnAnimatorStateExit(info, layerIndex); });
    Guarded("state exit", [&] { onStateExit.Invoke(info, layerIndex); });
}

template <class F>
void Animator::ForListeners(F&& f) {
    const auto& comps = GetGameObject().Components();
    // Avoids a dynamic_cast over all components on each notification. The cached count starts at
    // the largest size_t, which forces a scan on first use.
    bool stale = comps.size() != listenersComponentCount_;
    for (auto& l : listeners_) stale |= !l.owner.Alive();
    if (stale) {
        listeners_.clear();
        for (auto& c : comps)
            if (auto* l = dynamic_cast<IAnimatorListener*>(c.get()))
                listeners_.push_back({Handle<Component>(c.get()), l});
        listenersComponentCount_ = comps.size();
    }
    // By index over the count now: a listener may add components.
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
        // A copy, because the callback can cause another notification that rebuilds listeners_.
        ListenerRef ref = listeners_[i];
        // An earlier listener may have destroyed this one.
        if (!ref.owner.Alive()) continue;
        Guarded("listener", [&] { f(*ref.listener); });
    }
}

// [SECTION] IK and bones

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
    // The mask keeps the index inside the two-element array. Neither Advance nor Restart clears
    // the goals, so a weight stays until it is overwritten; letting go of a hand means writing 0.
    ik_[static_cast<size_t>(goal) & 1].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) {
    ik_[static_cast<size_t>(goal) & 1].rotation = rotation;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    ik_[static_cast<size_t>(goal) & 1].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    ik_[static_cast<size_t>(goal) & 1].rotationWeight = Mathf::Clamp01(weight);
}

// Gives the built-in name, not one set with SetBoneName, and an empty string for Count.
const char* Animator::BoneName(HumanBodyBones bone) {
    size_t i = static_cast<size_t>(bone);
    return i < std::size(BoneNames) ? BoneNames[i] : "";
}

void Animator::SetBoneName(HumanBodyBones bone, std::string childName) {
    size_t i = static_cast<size_t>(bone);
    if (i >= boneNames_.size()) return;
    boneNames_[i] = std::move(childName);
    // Drops the cached transform so the next lookup uses the new name. An empty name brings back
    // the built-in one.
    bones_[i].Reset();
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    size_t i = static_cast<size_t>(bone);
    if (i >= bones_.size()) return nullptr;
    // A live cached transform is returned without checking its name or parent again.
    if (Transform* t = bones_[i].Get()) return t;
    const std::string name = boneNames_[i].empty() ? std::string(BoneNames[i]) : boneNames_[i];
    Transform* found = FindDescendant(GetTransform(), name);
    // A miss stores an empty handle, so each further request for a missing bone searches the whole
    // tree again.
    bones_[i] = Handle<Transform>(found);
    return found;
}

}  // namespace engine
