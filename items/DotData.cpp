/*
 * Converts a rolled damage-over-time result to its stored JSON object and back. The member names
 * and the nested "Damage" object are the stored form, so both directions must change together.
 */
#include "items/DotData.h"

#include "items/ItemJson.h"

namespace Data::Items {

engine::Json DotData::ToJson() const {
    engine::Json damage = engine::Json::object();
    damage["Element"] = static_cast<int32_t>(Damage.Element);
    damage["Value"] = ItemJson::Number(Damage.Value);
    engine::Json j = engine::Json::object();
    j["Damage"] = std::move(damage);
    j["TickInterval"] = ItemJson::Number(TickInterval);
    j["Time"] = ItemJson::Number(Time);
    j["Chance"] = ItemJson::Number(Chance);
    return j;
}

DotData DotData::FromJson(const engine::Json& j) {
    ItemJson::RequireObject(j, "damage-over-time data");
    DotData d;
    // A missing or null "Damage" keeps the default damage, while one that is not an object goes to
    // RequireObject.
    if (auto it = j.find("Damage"); it != j.end() && !it->is_null()) {
        ItemJson::RequireObject(*it, "member \"Damage\"");
        int32_t element = static_cast<int32_t>(d.Damage.Element);
        // The limit of 5 matches the five element names of DotBonusPreset, and must grow with
        // them.
        ItemJson::ReadEnum(*it, "Element", 5, element);
        d.Damage.Element = static_cast<Game::ElementType>(element);
        ItemJson::ReadFloat(*it, "Value", d.Damage.Value);
    }
    ItemJson::ReadFloat(j, "TickInterval", d.TickInterval);
    ItemJson::ReadFloat(j, "Time", d.Time);
    ItemJson::ReadFloat(j, "Chance", d.Chance);
    return d;
}

}  // namespace Data::Items
