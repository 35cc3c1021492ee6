/*
 * Builds a hero record whose addition list holds one zero entry per type, then finds entries by a
 * linear search on their type, so lookups do not depend on the list's order.
 */
#include "combat/UnitInfo.h"

#include <utility>

namespace Game {

UnitInfo::UnitInfo() {
    AdditionParamValues.reserve(AdditionParamCount);
    // Casting the index relies on the enum running from 0 to 6 without gaps.
    for (int i = 0; i < AdditionParamCount; ++i)
        AdditionParamValues.emplace_back(static_cast<AdditionParamsType>(i), 0.0f);
}

UnitInfo::UnitInfo(std::string name, Data::Skin skin, int team, std::vector<Slot> equipped)
    : UnitInfo() {
    Name = std::move(name);
    Skin = std::move(skin);
    Team = team;
    Equipped = std::move(equipped);
}

UnitInfo::AdditionParamValue* UnitInfo::GetAdditionParam(AdditionParamsType type) {
    for (auto& v : AdditionParamValues)
        if (v.Type == type) return &v;
    return nullptr;
}

const UnitInfo::AdditionParamValue* UnitInfo::GetAdditionParam(AdditionParamsType type) const {
    // The const_cast is sound because the search writes nothing.
    return const_cast<UnitInfo*>(this)->GetAdditionParam(type);
}

float UnitInfo::AdditionValue(AdditionParamsType type) const {
    const AdditionParamValue* v = GetAdditionParam(type);
    return v ? v->Value : 0.0f;
}

}  // namespace Game
