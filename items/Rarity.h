#pragma once

#include <cstdint>
#include <string>

#include "core/IHaveWeight.h"
#include "platform/core/Math.h"

namespace Data::Items {

class Rarity {
public:
    // The number is also how many bonuses an item of that rarity rolls.
    enum class Type : int32_t { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };
    static constexpr int32_t Count = 5;

    // One row of a weighted rarity roll.
    class Chance : public Default::IHaveWeight {
    public:
        Chance() = default;
        Chance(Rarity::Type type, float value) : Type(type), Value(value) {}
        float Weight() const override { return Value; }

        Rarity::Type Type = Rarity::Type::Common;
        float Value = 0;
    };

    struct RarityColor {
        Rarity::Type Type = Rarity::Type::Common;
        engine::Color Color = engine::Color::White();
    };

    static const char* Name(Type type);
};

}  // namespace Data::Items
