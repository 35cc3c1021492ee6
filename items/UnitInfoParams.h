#pragma once
// The parameter lists of a hero's unit description that talents, item bonuses and perks add to.
// The hero's UnitInfo derives from this and adds its name, skin, team and equipped slots, so
// UnitInfo::AdditionParamsType and friends read as they should.

#include <cstdint>
#include <vector>

#include "combat/ParamsManager.h"

namespace Game {

class UnitInfoParams {
public:
    // Values are additive; 0 means no effect.
    enum class AdditionParamsType : int32_t {
        Health = 0,
        ExperienceBonus = 1,
        MoneyBonus = 2,
        HealOnLevelUp = 3,
        HealSphereBonus = 4,
        Shield = 5,
        HealOnDoor = 6,
    };
    static constexpr int AdditionParamCount = 7;

    struct AdditionParamValue {
        AdditionParamsType Type = AdditionParamsType::Health;
        float Value = 0;
        AdditionParamValue() = default;
        AdditionParamValue(AdditionParamsType type, float value) : Type(type), Value(value) {}
        bool operator==(const AdditionParamValue&) const = default;
    };

    // One entry per AdditionParamsType, in value order, each 0; no parameter deltas.
    UnitInfoParams();

    std::vector<AdditionParamValue> AdditionParamValues;
    // Handed to the unit's ParamsManager in order when the hero is initialised.
    std::vector<ParamValue> ParamValues;

    // The first entry of that type; none when there is none.
    AdditionParamValue* GetAdditionParam(AdditionParamsType type);
    const AdditionParamValue* GetAdditionParam(AdditionParamsType type) const;
};

}  // namespace Game
