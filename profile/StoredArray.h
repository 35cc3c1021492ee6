#pragma once
// Integer arrays indexed by an enumeration: after loading they are brought to the current
// length, keeping entries at their indices and taking defaults for the rest.

#include <optional>
#include <vector>

#include "platform/core/Json.h"

namespace Data::PlayerInfo {

template <class Defaults>
void FitArray(std::vector<int>& values, size_t length, Defaults defaultAt) {
    if (values.size() == length) return;
    std::vector<int> fitted(length);
    for (size_t i = 0; i < length; ++i) fitted[i] = i < values.size() ? values[i] : defaultAt(i);
    values = std::move(fitted);
}

// The "values" member, or none when it is missing or null (CheckFields then rebuilds it).
inline std::optional<std::vector<int>> ReadValues(const engine::Json& j) {
    auto it = j.find("values");
    if (it == j.end() || it->is_null()) return std::nullopt;
    return it->get<std::vector<int>>();
}

}  // namespace Data::PlayerInfo
