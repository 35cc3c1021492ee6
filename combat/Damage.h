#pragma once

#include "combat/ElementType.h"

namespace Game {

// A damage value with its element; copied by value wherever it travels.
class Damage {
public:
    ElementType Element = ElementType::Physic;
    float Value = 0;

    Damage() = default;
    explicit Damage(float value) : Value(value) {}
    Damage(float value, ElementType element) : Element(element), Value(value) {}
    Damage(const Damage&) = default;
    Damage& operator=(const Damage&) = default;

    Damage operator-() const { return Damage(-Value, Element); }
    Damage operator*(float f) const { return Damage(Value * f, Element); }
    Damage operator/(float f) const { return Damage(Value / f, Element); }
    bool operator==(const Damage&) const = default;
};

}  // namespace Game
