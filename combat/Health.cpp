#include "combat/Health.h"

#include <cmath>
#include <cstdio>

namespace Game {

std::string Health::ToString() const {
    // Halves round away from zero, as the number format of the health bar expects.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f/%.0f", static_cast<double>(std::round(Value)),
                  static_cast<double>(std::round(max)));
    return buf;
}

}  // namespace Game
