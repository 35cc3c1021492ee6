#pragma once
// The level rule shared by the parameter talents: the first level gives `firstLevel`, each
// further level `otherLevels` once more.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Data::TalentLevels {

// Adds sign x the bonus of `count` levels to the entries of the same type; a missing entry is
// appended when adding and left missing when taking off.
template <class Entry>
void Apply(std::vector<Entry>& list, const std::vector<Entry>& firstLevel,
           const std::vector<Entry>& otherLevels, int count, float sign) {
    if (count <= 0) return;
    auto addOne = [&](const Entry& e, float factor) {
        const float delta = sign * e.Value * factor;
        for (auto& have : list)
            if (have.Type == e.Type) {
                have.Value += delta;
                return;
            }
        if (sign > 0) list.emplace_back(e.Type, delta);
    };
    for (const auto& e : firstLevel) addOne(e, 1.0f);
    if (count < 2) return;
    const float further = static_cast<float>(count - 1);
    for (const auto& e : otherLevels) addOne(e, further);
}

template <class Entry, class Type>
float SummaryValue(const std::vector<Entry>& firstLevel, const std::vector<Entry>& otherLevels,
                   int count, Type type) {
    if (count <= 0) return 0;
    float sum = 0;
    for (const auto& e : firstLevel)
        if (e.Type == type) sum += e.Value;
    if (count < 2) return sum;
    float further = 0;
    for (const auto& e : otherLevels)
        if (e.Type == type) further += e.Value;
    return sum + further * static_cast<float>(count - 1);
}

template <class Entry>
void CollectFaults(const std::string& at, const char* member, const std::vector<Entry>& entries,
                   int typeCount, std::vector<std::string>& faults) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const int type = static_cast<int>(entries[i].Type);
        const std::string where = at + "." + member + "[" + std::to_string(i) + "]";
        if (type < 0 || type >= typeCount)
            faults.push_back(where + ": Type " + std::to_string(type) + " is not a parameter");
        if (!std::isfinite(entries[i].Value)) faults.push_back(where + ": Value is not finite");
    }
}

// The bonus of a parameter at MaxStack must stay a finite number: an infinite one would turn the
// hero's parameters into infinities or NaN at the top levels.
template <class Entry>
void CollectTopLevelFaults(const std::string& at, const std::vector<Entry>& firstLevel,
                           const std::vector<Entry>& otherLevels, int maxStack,
                           std::vector<std::string>& faults) {
    for (const auto* list : {&firstLevel, &otherLevels})
        for (const auto& e : *list) {
            const float top = SummaryValue(firstLevel, otherLevels, std::max(maxStack, 1), e.Type);
            if (std::isfinite(e.Value) && !std::isfinite(top)) {
                faults.push_back(at + ": the bonus of Type " +
                                 std::to_string(static_cast<int>(e.Type)) + " at MaxStack " +
                                 std::to_string(maxStack) + " is beyond the float range");
                return;
            }
        }
}

}  // namespace Data::TalentLevels
