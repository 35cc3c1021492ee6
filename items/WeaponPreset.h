/*
 * Holds the range of each weapon parameter and makes weapons from them. Create addresses the
 * ranges by number, reading them through Get and writing results through SetValue. A new parameter
 * therefore needs an enum number, a field, a case in both switches, a line in ReadFields and a
 * higher ParamTypeCount.
 */
#pragma once

#include <array>

#include "combat/ElementType.h"
#include "items/ItemPreset.h"
#include "items/ShootWeaponParams.h"

namespace Data::Items {

class WeaponPreset : public ItemPreset {
public:
    // The order in which a weapon's parameters roll.
    enum class ParamType : int32_t {
        // Has to stay the lowest number, because Create expects DPS at the front of the rolling
        // list.
        DPS = 0,
        Cooldown = 1,
        Bullets = 2,
        BulletsSector = 3,
        BulletSpeed = 4,
        PushForce = 5,
        Range = 6,
        CriticalChance = 7,
        BurstVolume = 8,
        BurstScatter = 9,
        BurstInterval = 10
    };
    // One more than the last number; with a smaller count Create would skip the parameters at the
    // end.
    static constexpr int ParamTypeCount = 11;

    // A target for the whole weapon, which Create turns into damage per bullet.
    ItemCreator::RollValueFloat DPS{100, 100, 1};
    ItemCreator::RollValueFloat Cooldown{0.8f, 0.8f, 1};
    ItemCreator::RollValueFloat Bullets{1, 1, 1};
    ItemCreator::RollValueFloat BulletsSector{0, 0, 1};
    ItemCreator::RollValueFloat BulletSpeed{1, 1, 1};
    ItemCreator::RollValueFloat PushForce{0, 0, 1};
    ItemCreator::RollValueFloat Range{300, 300, 1};
    ItemCreator::RollValueFloat CriticalChance{0, 0, 1};
    ItemCreator::RollValueFloat BurstVolume{1, 1, 1};
    ItemCreator::RollValueFloat BurstScatter{0, 0, 1};
    ItemCreator::RollValueFloat BurstInterval{0.1f, 0.1f, 1};
    Game::ElementType BaseElement = Game::ElementType::Physic;
    // Copied to the weapon as it is, without a roll.
    int32_t Penetrating = 0;
    int32_t Ricochets = 0;

    std::shared_ptr<Item> Create(float rollValue, int itemLevel,
                                 Rarity::Type rarity) const override;

    // The reference points into this preset and must not outlive it.
    const ItemCreator::RollValueFloat& Get(ParamType type) const;
    // Writes a rolled value into the weapon; counts round to the nearest integer, DPS writes
    // nothing (it becomes damage afterwards).
    static void SetValue(ParamType type, float value, ShootWeaponParams& params);

protected:
    void ReadFields(const ContentFields& fields) override;
};

}  // namespace Data::Items
