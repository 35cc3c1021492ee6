/*
 * Converts a stun roll to and from its stored JSON object; both directions must use the same two
 * member names, or stored rolls would not read back.
 */
#include "items/StunData.h"

#include "items/ItemJson.h"

namespace Data::Items {

engine::Json StunData::ToJson() const {
    engine::Json j = engine::Json::object();
    j["Chance"] = ItemJson::Number(Chance);
    j["Duration"] = ItemJson::Number(Duration);
    return j;
}

StunData StunData::FromJson(const engine::Json& j) {
    ItemJson::RequireObject(j, "stun data");
    StunData d;
    ItemJson::ReadFloat(j, "Chance", d.Chance);
    ItemJson::ReadFloat(j, "Duration", d.Duration);
    return d;
}

}  // namespace Data::Items
