#pragma once
// Nullable arrays of the records that keep names with a number each (map progress, talents):
// null stays null, so a text is written back exactly as it was read.

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "profile/RecordFormatError.h"

namespace Data::PlayerInfo {

template <class T>
engine::Json OrNull(const std::optional<std::vector<T>>& v) {
    return v ? engine::Json(*v) : engine::Json(nullptr);
}

inline const engine::Json* FindArray(const engine::Json& j, const char* member) {
    auto it = j.find(member);
    if (it == j.end() || it->is_null()) return nullptr;
    if (!it->is_array()) throw RecordFormatError(std::string("\"") + member + "\" is not an array");
    return &*it;
}

inline std::optional<std::vector<std::string>> ReadNames(const engine::Json& j,
                                                         const char* member) {
    const engine::Json* a = FindArray(j, member);
    if (!a) return std::nullopt;
    return a->get<std::vector<std::string>>();
}

// Only whole numbers that fit an int: a cast of anything else would be undefined.
inline std::optional<std::vector<int>> ReadInts(const engine::Json& j, const char* member) {
    const engine::Json* a = FindArray(j, member);
    if (!a) return std::nullopt;
    std::vector<int> out;
    out.reserve(a->size());
    for (const auto& e : *a) {
        bool fits = false;
        if (e.is_number_unsigned())
            fits = e.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
        else if (e.is_number_integer())
            fits = e.get<int64_t>() >= std::numeric_limits<int>::min() &&
                   e.get<int64_t>() <= std::numeric_limits<int>::max();
        if (!fits)
            throw RecordFormatError(std::string("\"") + member + "\" holds " + e.dump() +
                                    ", not a whole number");
        out.push_back(static_cast<int>(e.get<int64_t>()));
    }
    return out;
}

// A string member; none when missing or null.
inline std::optional<std::string> ReadText(const engine::Json& j, const char* member) {
    auto it = j.find(member);
    if (it == j.end() || it->is_null()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace Data::PlayerInfo
