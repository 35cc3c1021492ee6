#pragma once
// The values the save store keeps, in the shapes the binary object format gives them.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "profile/NrbfDictionary.h"

namespace Tollvane {

// A top-level value of a stream: one of the dictionary's value kinds, or the dictionary itself.
using NrbfValue = std::variant<std::string, int32_t, int64_t, float, Bytes, NrbfDictionary>;

// "string", "int32", "int64", "float", "bytes", "dictionary".
const char* KindName(const NrbfScalar& value);
const char* KindName(const NrbfValue& value);

}  // namespace Tollvane
