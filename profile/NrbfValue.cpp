/*
 * Maps a value's variant index to its kind name, so Names must follow the order of the variant's
 * alternatives.
 */
#include "profile/NrbfValue.h"

namespace Tollvane {
namespace {
constexpr const char* Names[] = {"string", "int32", "int64", "float", "bytes", "dictionary"};
}

const char* KindName(const NrbfScalar& value) {
    return Names[value.index()];
}
const char* KindName(const NrbfValue& value) {
    return Names[value.index()];
}

}  // namespace Tollvane
