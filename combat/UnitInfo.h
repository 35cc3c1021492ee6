#pragma once
// The run's description of the hero: who it is, what it wears, and the deltas that talents, item
// bonuses and perks add. Built afresh from the profile for every run, so nothing added to one
// run's record leaks into the next.

#include <cstdint>
#include <string>
#include <vector>

#include "combat/ParamsManager.h"
#include "items/Skins.h"
#include "profile/Equipped.h"

namespace Game {

class UnitInfo {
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

    using Slot = Data::PlayerInfo::Equipped::Slot;

    // One addition entry per AdditionParamsType, in value order, each 0; no parameter deltas.
    UnitInfo();
    UnitInfo(std::string name, Data::Skin skin, int team, std::vector<Slot> equipped);

    std::string Name;
    // The skin's name and its model template (a PlayerSkinController on its root or below).
    Data::Skin Skin;
    int Team = 0;
    std::vector<Slot> Equipped;
    std::vector<AdditionParamValue> AdditionParamValues;
    // Handed to the unit's ParamsManager in order when the hero is initialised.
    std::vector<ParamValue> ParamValues;
    // The addition perks whose values this record holds, one name per copy, so a perk held
    // across runs adds to each new record once and a resurrection adds nothing.
    std::vector<std::string> PerkAdditions;

    // The first entry of that type; none when there is none.
    AdditionParamValue* GetAdditionParam(AdditionParamsType type);
    const AdditionParamValue* GetAdditionParam(AdditionParamsType type) const;
    // The entry's value, 0 without one.
    float AdditionValue(AdditionParamsType type) const;
};

using AdditionParamsType = UnitInfo::AdditionParamsType;
using AdditionParamValue = UnitInfo::AdditionParamValue;

}  // namespace Game
