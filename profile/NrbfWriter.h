#pragma once
// Writes a value in the binary object format exactly as .NET Framework 4.x writes it: the same
// records, object ids and type names, so a stream read and written back is the same bytes.

#include <cstdint>

#include "profile/NrbfValue.h"

namespace Tollvane {

class NrbfWriter {
public:
    static Bytes Write(const NrbfValue& value);
    static Bytes Write(const NrbfScalar& value);
};

}  // namespace Tollvane
