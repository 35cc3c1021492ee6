#pragma once
// An animator controller as authored in content (JSON): parameters, layers of states and the
// transitions between them. Shared and read-only; each Animator keeps its own run-time state.
//
// {
//   "parameters": [{"name": "MoveSpeed", "type": "float", "default": 0},
//                  {"name": "Hit", "type": "trigger"}],
//   "layers": [{
//     "name": "Base", "defaultState": "Idle", "ikPass": false, "weight": 1,
//     "states": [{"name": "Idle", "length": 1, "loop": true, "speed": 1,
//                 "events": [{"time": 0.5, "name": "Step", "int": 0, "float": 0, "string": ""}],
//                 "behaviours": ["AnimationHitCanceler"]}],
//     "transitions": [{"from": "Idle" or "any", "to": "Run",
//                      "conditions": [{"parameter": "MoveSpeed", "mode": "greater",
//                                      "threshold": 0.1}],
//                      "hasExitTime": false, "exitTime": 1, "duration": 0.1,
//                      "canTransitionToSelf": false}]
//   }]
// }
// Condition modes: greater, less (float, int), equals, notEqual (int), true, false (bool,
// trigger; a trigger may also say "trigger"). Times of events and exit times are normalised
// (1 = one length of the state); transition durations are seconds.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"

namespace engine {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    Greater = 0,
    Less = 1,
    Equals = 2,
    NotEqual = 3,
    True = 4,
    False = 5,
};

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::True;
    float threshold = 0;
};

struct AnimationEventDef {
    float time = 0;
    std::string name;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

struct AnimatorTransitionDef {
    static constexpr int AnyState = -1;
    int from = AnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    bool canTransitionToSelf = false;
};

struct AnimatorStateDef {
    std::string name;
    float length = 1;
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEventDef> events;  // sorted by time
    std::vector<std::string> behaviours;
    std::vector<int> transitions;  // indices into the layer's transitions, in authored order
};

struct AnimatorLayerDef {
    std::string name;
    int defaultState = 0;
    bool ikPass = false;
    float weight = 1;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;
    std::vector<int> anyStateTransitions;
    int FindState(std::string_view name) const;
};

class AnimatorController {
public:
    // Loaded once per content path and cached. Throws ContentError naming the file, the entry
    // and the field when the file is missing or wrong.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    // Checks and builds from JSON; source names the file in error messages.
    static std::shared_ptr<const AnimatorController> Parse(const Json& json,
                                                           const std::string& source);
    static void ClearCache();

    const std::string& Source() const { return source_; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorLayerDef>& Layers() const { return layers_; }
    int FindParameter(std::string_view name) const;

private:
    std::string source_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayerDef> layers_;
};

}  // namespace engine
