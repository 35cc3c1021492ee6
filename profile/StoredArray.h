#pragma once
// Integer arrays indexed by an enumeration: after loading they are brought to the current
// length, keeping entries at their indices and taking defaults for the rest.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "profile/RecordFormatError.h"

namespace Data::PlayerInfo {

template <class Defaults>
void FitArray(std::vector<int>& values, size_t length, Defaults defaultAt) {
    if (values.size() == length) return;
    std::vector<int> fitted(length);
    for (size_t i = 0; i < length; ++i) fitted[i] = i < values.size() ? values[i] : defaultAt(i);
    values = std::move(fitted);
}

// A stored number as an int. A number beyond the int range, or with a fraction, is a record
// fault, never a wrapped or cut value.
inline int ReadInt(const engine::Json& v, const std::string& what) {
    if (v.is_number_integer()) {
        const bool fits = v.is_number_unsigned()
                              ? v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                              : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
        if (fits) return static_cast<int>(v.get<int64_t>());
        throw RecordRangeError(what + " " + v.dump() + " is out of range");
    }
    throw RecordRangeError(what + " is not a whole number");
}

// An optional int member: the fallback when it is missing.
inline int ReadIntMember(const engine::Json& j, const char* member, int fallback) {
    auto it = j.find(member);
    if (it == j.end()) return fallback;
    return ReadInt(*it, std::string("\"") + member + "\"");
}

// The "values" member, or none when it is missing or null (CheckFields then rebuilds it).
inline std::optional<std::vector<int>> ReadValues(const engine::Json& j) {
    auto it = j.find("values");
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_array()) throw RecordFormatError("\"values\" is not an array");
    std::vector<int> out;
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i)
        out.push_back(ReadInt((*it)[i], "\"values\"[" + std::to_string(i) + "]"));
    return out;
}

}  // namespace Data::PlayerInfo
