/*
 * Writes a shooting weapon's parameters to JSON and reads them back. ToJson and FromJson use the
 * same member names, so a new, renamed or removed parameter has to be changed in both.
 */
#include "items/ShootWeaponParams.h"

#include "items/ItemJson.h"

namespace Data::Items {

engine::Json ShootWeaponParams::ToJson() const {
    engine::Json damage = engine::Json::object();
    // Stored as a number, so renumbering Game::ElementType would change the meaning of items
    // already saved.
    damage["Element"] = static_cast<int32_t>(Damage.Element);
    damage["Value"] = ItemJson::Number(Damage.Value);
    engine::Json j = engine::Json::object();
    j["Damage"] = std::move(damage);
    j["Cooldown"] = ItemJson::Number(Cooldown);
    j["PushForce"] = ItemJson::Number(PushForce);
    j["CriticalChance"] = ItemJson::Number(CriticalChance);
    j["Range"] = ItemJson::Number(Range);
    j["BurstVolume"] = BurstVolume;
    j["BurstScatter"] = ItemJson::Number(BurstScatter);
    j["BurstInterval"] = ItemJson::Number(BurstInterval);
    j["Bullets"] = Bullets;
    j["BulletsSector"] = ItemJson::Number(BulletsSector);
    j["BulletSpeed"] = ItemJson::Number(BulletSpeed);
    j["Penetrating"] = Penetrating;
    j["Ricochets"] = Ricochets;
    return j;
}

// Starts from a default-constructed object and overwrites it member by member. A missing or null
// Damage keeps its default element and value, while a Damage that is present goes through the
// object check first.
ShootWeaponParams ShootWeaponParams::FromJson(const engine::Json& j) {
    ItemJson::RequireObject(j, "member \"Params\"");
    ShootWeaponParams p;
    if (auto it = j.find("Damage"); it != j.end() && !it->is_null()) {
        ItemJson::RequireObject(*it, "member \"Damage\"");
        // ReadEnum fills an int32_t, so the element goes through a local that starts at the
        // default and is cast back afterwards.
        int32_t element = static_cast<int32_t>(p.Damage.Element);
        ItemJson::ReadEnum(*it, "Element", 5, element);
        p.Damage.Element = static_cast<Game::ElementType>(element);
        ItemJson::ReadFloat(*it, "Value", p.Damage.Value);
    }
    ItemJson::ReadFloat(j, "Cooldown", p.Cooldown);
    ItemJson::ReadFloat(j, "PushForce", p.PushForce);
    ItemJson::ReadFloat(j, "CriticalChance", p.CriticalChance);
    ItemJson::ReadFloat(j, "Range", p.Range);
    ItemJson::ReadInt(j, "BurstVolume", p.BurstVolume);
    ItemJson::ReadFloat(j, "BurstScatter", p.BurstScatter);
    ItemJson::ReadFloat(j, "BurstInterval", p.BurstInterval);
    ItemJson::ReadInt(j, "Bullets", p.Bullets);
    ItemJson::ReadFloat(j, "BulletsSector", p.BulletsSector);
    ItemJson::ReadFloat(j, "BulletSpeed", p.BulletSpeed);
    ItemJson::ReadInt(j, "Penetrating", p.Penetrating);
    ItemJson::ReadInt(j, "Ricochets", p.Ricochets);
    return p;
}

}  // namespace Data::Items
