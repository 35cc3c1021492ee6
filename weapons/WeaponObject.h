#pragma once
// The weapon's live object, as far as the hands and the equipment need it: the parameters it
// fires with and how the hero holds it. The weapon itself (shots, aiming) builds on this class.

#include <cstdint>

#include "items/ShootWeaponParams.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace Game {

class WeaponObject : public engine::Behaviour {
public:
    // One way of holding the weapon: the animator's id for it and, when the hand is placed by
    // IK, the hand's offset from the shoulder and its angles in the unit's frame.
    struct AnimationInfo {
        int32_t Id = 0;
        bool UseIK = false;
        engine::Vector3 Position{};
        engine::Vector3 Angle{};
    };
    // Held in the right hand with the left hand on the weapon.
    struct TwoHandsAnimationInfo : AnimationInfo {};

    const char* TypeName() const override { return "WeaponObject"; }

    Data::Items::ShootWeaponParams Params;
    AnimationInfo RightHandAnimation;
    AnimationInfo LeftHandAnimation;
    TwoHandsAnimationInfo TwoHandsAnimation;
    // Where the free left hand grips a weapon held in the right; none for one-handed weapons.
    engine::Handle<engine::Transform> LeftHandPoint;
    engine::Handle<engine::Transform> shootPoint;

    void SetParams(const Data::Items::ShootWeaponParams& params) { Params = params; }
};

}  // namespace Game
