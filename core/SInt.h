#pragma once
// An int never held as such in memory: every write draws a fresh offset and keeps the number
// minus it (wrapping), so a memory scanner does not find the value.

#include <cstdint>
#include <string>

namespace Tollvane {

class SInt {
public:
    SInt() { Set(0); }
    SInt(int value) { Set(value); }  // NOLINT: converts like the int it stands for
    SInt& operator=(int value) {
        Set(value);
        return *this;
    }
    operator int() const { return Get(); }  // NOLINT

    int Get() const {
        return static_cast<int32_t>(static_cast<uint32_t>(_value) + static_cast<uint32_t>(offset));
    }
    void Set(int value);
    std::string ToString() const { return std::to_string(Get()); }

    // For tests: the two stored halves.
    int32_t StoredValue() const { return _value; }
    int32_t Offset() const { return offset; }

private:
    int32_t _value = 0;
    int32_t offset = 0;
};

}  // namespace Tollvane
