#pragma once
// The typed JSON form of a stored value, for people reading and mending saves:
//   "text"  {"int32": n}  {"int64": n}  {"float": x}  {"bytes": "hex"}
//   {"dictionary": [[key, value], ...]} in stored order.
// JSON has no NaN or infinities, so those floats are written as the strings "NaN",
// "Infinity" and "-Infinity".

#include <stdexcept>

#include "platform/core/Json.h"
#include "profile/NrbfValue.h"

namespace Tollvane {

class NrbfJson {
public:
    static engine::Json ToJson(const NrbfValue& value);
    static engine::Json ToJson(const NrbfScalar& value);
    // Builds a dictionary by adding the entries in order. Throws std::invalid_argument with a
    // message saying what is wrong and where.
    static NrbfValue FromJson(const engine::Json& json);
};

}  // namespace Tollvane
