/*
 * Fills the list with one zeroed entry per kind and finds entries by comparing their type, so a
 * lookup does not depend on their position.
 */
#include "items/UnitInfoParams.h"

namespace Game {

UnitInfoParams::UnitInfoParams() {
    AdditionParamValues.reserve(AdditionParamCount);
    for (int i = 0; i < AdditionParamCount; ++i)
        AdditionParamValues.emplace_back(static_cast<AdditionParamsType>(i), 0.0f);
}

UnitInfoParams::AdditionParamValue* UnitInfoParams::GetAdditionParam(AdditionParamsType type) {
    for (auto& v : AdditionParamValues)
        if (v.Type == type) return &v;
    // A found entry is a pointer into the vector, which growing the vector can invalidate.
    return nullptr;
}

const UnitInfoParams::AdditionParamValue* UnitInfoParams::GetAdditionParam(
    AdditionParamsType type) const {
    // The search writes nothing, and the result turns const again on return.
    return const_cast<UnitInfoParams*>(this)->GetAdditionParam(type);
}

}  // namespace Game
