/*
 * Evaluates the polynomial and scales a copy of the authored multipliers by it, logging each value
 * before and after.
 */
#include "run_map/Difficulty.h"

#include <cstdio>
#include <string>

#include "platform/core/Log.h"

namespace Game {

namespace {
std::string Fixed3(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    return buf;
}
}  // namespace

float Difficulty::Factor(int progress) const {
    // Summed in double and narrowed once at the end. Coefficients 1 and 0.5 at progress 2 give 1 +
    // 0.5 * 2 = 2.
    double sum = 0, power = 1;
    for (float c : polynomialCoefs) {
        sum += static_cast<double>(c) * power;
        power *= progress;
    }
    return static_cast<float>(sum);
}

std::vector<ParamsManager::ParamValue> Difficulty::Get(int progress) const {
    // The first room gets the authored values even when the constant coefficient isn't 1.
    if (paramsMultiply.empty() || polynomialCoefs.empty() || progress == 0) return paramsMultiply;
    const float factor = Factor(progress);
    std::vector<ParamsManager::ParamValue> scaled = paramsMultiply;
    for (auto& value : scaled) {
        const float before = value.Value;
        value.Value = before * factor;
        engine::Log::Info("before: " + Fixed3(before) + ", after: " + Fixed3(value.Value));
    }
    return scaled;
}

}  // namespace Game
