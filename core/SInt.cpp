/*
 * Stores an int as offset and difference, unsigned because signed overflow would be undefined.
 */
#include "core/SInt.h"

#include "platform/core/Random.h"

namespace Tollvane {

void SInt::Set(int value) {
    offset = engine::Random::Range(-1073741824, 1073741824);
    _value = static_cast<int32_t>(static_cast<uint32_t>(value) - static_cast<uint32_t>(offset));
}

}  // namespace Tollvane
