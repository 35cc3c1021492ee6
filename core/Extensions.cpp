/*
 * Wraps integers into a period, rewrites the bracketed postfix of object names and turns 2D
 * vectors by limited steps; nothing here keeps state between calls.
 */
#include "core/Extensions.h"

#include <cstdint>

namespace Tollvane::Helpers::Extensions {

int Mod(int value, int period) {
    // 64-bit, so INT_MIN % -1 and value % period + period cannot overflow.
    if (period == 0 || period == -1) return 0;
    int64_t p = period;
    // The first % keeps the sign of value: -1 with period 5 gives -1, then 4. The second brings a
    // sum such as 3 + 5 back to 3.
    return static_cast<int>(((value % p) + p) % p);
}

std::string WithNamePostfix(const std::string& name, const std::string& postfix) {
    std::string cut = name;
    size_t open = name.rfind('(');
    // Only the last bracket pair is cut, and a name that is nothing but brackets, such as "(3)",
    // stays whole.
    if (!name.empty() && name.back() == ')' && open != std::string::npos && open > 0)
        cut = name.substr(0, open);
    if (postfix.empty()) return cut;
    return cut + "(" + postfix + ")";
}

void SetNamePostfix(engine::GameObject& object, const std::string& postfix) {
    object.SetName(WithNamePostfix(object.Name(), postfix));
}

void SetNamePostfix(engine::Component& component, const std::string& postfix) {
    SetNamePostfix(component.GetGameObject(), postfix);
}

engine::Vector2 RotateTowards(engine::Vector2 from, engine::Vector2 to, float maxRadiansDelta,
                              float maxMagnitudeDelta) {
    float fromAngle = std::atan2(from.y, from.x);
    float toAngle = std::atan2(to.y, to.x);
    // From 170 to -170 degrees the raw difference is -340, which the loops turn into 20.
    float diff = toAngle - fromAngle;
    // Into [-pi, pi], so the turn takes the short way round.
    while (diff > engine::Mathf::PI) diff -= 2 * engine::Mathf::PI;
    while (diff < -engine::Mathf::PI) diff += 2 * engine::Mathf::PI;
    float angle = fromAngle + engine::Mathf::Clamp(diff, -maxRadiansDelta, maxRadiansDelta);
    float length = engine::Mathf::MoveTowards(from.Magnitude(), to.Magnitude(), maxMagnitudeDelta);
    return {std::cos(angle) * length, std::sin(angle) * length};
}

}  // namespace Tollvane::Helpers::Extensions
