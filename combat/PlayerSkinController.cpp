/*
 * Puts the worn items on the hero and makes its hands hold them. RefreshEquipment swaps the item
 * objects, RefreshHandsAnimations looks at the weapons in the two hand slots and chooses animator
 * ids and IK targets, and OnAnimatorIK eases each hand towards or away from its target. The last
 * two meet in ikInfos, one record per hand, made on first use by IK. After a change of weapons the
 * hands have to be refreshed as well, since RefreshEquipment itself doesn't do it.
 */
#include "combat/PlayerSkinController.h"

#include <algorithm>
#include <cctype>

#include "combat/BaseUnit.h"
#include "combat/ItemObjectRoot.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "weapons/WeaponObject.h"

namespace Game {

using engine::AvatarIKGoal;
using engine::Vector3;

namespace {
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               // tolower is undefined for negative values other than EOF, hence the unsigned char
               // parameters.
               return std::tolower(x) == std::tolower(y);
           });
}
}  // namespace

void PlayerSkinController::IKInfo::SetWeight(float value) {
    weight = engine::Mathf::Clamp01(value);
    if (engine::Animator* a = Animator.Get()) {
        a->SetIKPositionWeight(IKGoal, weight);
        a->SetIKRotationWeight(IKGoal, weight);
    }
}

void PlayerSkinController::Awake() { SkinController::Awake(); }

PlayerSkinController::IKInfo& PlayerSkinController::IK(AvatarIKGoal goal) {
    auto it = ikInfos.find(goal);
    if (it != ikInfos.end()) return it->second;
    IKInfo& info = ikInfos[goal];
    info.IKGoal = goal;
    info.Animator = FindAnimator();
    if (engine::Animator* a = info.Animator.Get()) {
        info.RootBone = a->GetBoneTransform(goal == AvatarIKGoal::RightHand
                                                ? engine::HumanBodyBones::RightShoulder
                                                : engine::HumanBodyBones::LeftShoulder);
        // Starts from the animator's present weight, so the first blend doesn't jump.
        info.SetWeight(a->GetIKPositionWeight(goal));
    }
    return info;
}

const PlayerSkinController::IKInfo* PlayerSkinController::FindIK(AvatarIKGoal goal) const {
    auto it = ikInfos.find(goal);
    return it == ikInfos.end() ? nullptr : &it->second;
}

void PlayerSkinController::Init(BaseUnit* unit) {
    unitTransform = unit ? &unit->GetTransform() : nullptr;
    if (!equipped.empty()) RefreshEquipment(equipped);
    if (engine::Animator* a = FindAnimator()) {
        // Switching the animator off and on starts it from its default states.
        a->SetEnabled(false);
        a->SetEnabled(true);
    }
    IK(AvatarIKGoal::RightHand);
    IK(AvatarIKGoal::LeftHand);
    // Comes last: the weapons must already hang in their slots, and the ids go to the restarted
    // animator.
    RefreshHandsAnimations();
}

// An empty name takes the first slot of the type; a given name must match in case too, unlike in
// WeaponIn.
PlayerSkinController::Slot* PlayerSkinController::FindSlot(Data::Items::Item::ItemType type,
                                                           const std::string& name) {
    for (Slot& s : Slots)
        if (s.Type == type && (name.empty() || s.Name == name)) return &s;
    return nullptr;
}

void PlayerSkinController::RefreshEquipment(const std::vector<Equipped>& slots) {
    for (ItemObjectRoot* root : GetGameObject().GetComponentsInChildren<ItemObjectRoot>(true)) {
        engine::GameObject& go = root->GetGameObject();
        const bool kept = std::any_of(slots.begin(), slots.end(), [&](const Equipped& e) {
            return e.Item && e.Item->LiveObject() == &go;
        });
        if (kept) continue;
        // Detached first, so a search through the hero's children no longer meets the old item
        // while its destruction is pending.
        go.GetTransform().SetParent(nullptr);
        engine::Destroy(go);
    }
    for (const Equipped& e : slots)
        if (e.Item) e.Item->Equip(*this, e.SlotName);
}

namespace {
// Depth first, as GetComponentsInChildren orders them, without building the list: the hands are
// refreshed whenever a weapon cancels its aim, many times a battle.
WeaponObject* FirstLiveWeapon(const engine::GameObject& go) {
    if (WeaponObject* w = go.GetComponent<WeaponObject>())
        if (!go.IsDestroyRequested()) return w;
    for (const engine::Transform* child : go.GetTransform().Children())
        if (WeaponObject* w = FirstLiveWeapon(child->GetGameObject())) return w;
    return nullptr;
}
}  // namespace

// A matching slot without a live weapon doesn't end the search, as a later slot may bear the same
// name.
WeaponObject* PlayerSkinController::WeaponIn(const std::string& slotName) const {
    for (const Slot& s : Slots) {
        if (!SameName(s.Name, slotName) || !s.Point) continue;
        if (WeaponObject* w = FirstLiveWeapon(s.Point->GetGameObject())) return w;
    }
    return nullptr;
}

void PlayerSkinController::RefreshHandsAnimations() {
    WeaponObject* right = WeaponIn("RightHand");
    WeaponObject* left = WeaponIn("LeftHand");
    engine::Animator* a = FindAnimator();
    auto setIds = [&](int r, int l) {
        if (!a) return;
        a->SetInteger("RightWeapon", r);
        a->SetInteger("LeftWeapon", l);
    };
    auto follow = [&](AvatarIKGoal goal, const WeaponObject::AnimationInfo& info) {
        if (info.UseIK)
            SetIKActive(goal, info.Position, info.Angle);
        else
            DisableIK(goal, false);
    };
    if (!right && !left) {
        setIds(0, 0);
        DisableIK(AvatarIKGoal::RightHand, false);
        DisableIK(AvatarIKGoal::LeftHand, false);
    } else if (right && left) {
        setIds(right->rightHandAnimation.AnimationID, left->leftHandAnimation.AnimationID);
        follow(AvatarIKGoal::RightHand, right->rightHandAnimation);
        follow(AvatarIKGoal::LeftHand, left->leftHandAnimation);
    } else if (right) {
        // A lone right weapon is held with both hands, so one id goes to both: AnimationID 4 sets
        // RightWeapon and LeftWeapon to 4.
        const auto& two = right->twoHandsAnimation;
        setIds(two.AnimationID, two.AnimationID);
        if (two.UseIK) {
            SetIKActive(AvatarIKGoal::RightHand, two.Position, two.Angle);
            SetIKActive(AvatarIKGoal::LeftHand, two.LeftHandPoint.Get());
        } else {
            DisableIK(AvatarIKGoal::RightHand, false);
            DisableIK(AvatarIKGoal::LeftHand, false);
        }
    } else {
        setIds(0, left->leftHandAnimation.AnimationID);
        DisableIK(AvatarIKGoal::RightHand, false);
        if (left->leftHandAnimation.UseIK) {
            SetIKActive(AvatarIKGoal::LeftHand, left->leftHandAnimation.Position,
                        left->leftHandAnimation.Angle);
        } else {
            DisableIK(AvatarIKGoal::RightHand, false);
            DisableIK(AvatarIKGoal::LeftHand, false);
        }
    }
}

void PlayerSkinController::SetIKActive(AvatarIKGoal goal, Vector3 position, Vector3 angle) {
    IKInfo& info = IK(goal);
    info.IsActive = true;
    info.Position = position;
    info.Angle = angle;
    // OnAnimatorIK prefers a point to the fixed offset, so one left from an earlier weapon would
    // override the position just set.
    info.Point.Reset();
}

void PlayerSkinController::SetIKActive(AvatarIKGoal goal, engine::Transform* point) {
    IKInfo& info = IK(goal);
    info.Point = point;
    // A null point turns the hand's IK off.
    info.IsActive = point != nullptr;
}

void PlayerSkinController::DisableIK(AvatarIKGoal goal, bool instant) {
    IKInfo& info = IK(goal);
    // Without instant, the weight is left for OnAnimatorIK to fade out, and Point stays so that
    // the hand keeps following it meanwhile.
    info.IsActive = false;
    if (instant) info.SetWeight(0);
}

void PlayerSkinController::OnAnimatorIK(int layer) {
    AvatarIKGoal goal;
    if (layer == 2)
        goal = AvatarIKGoal::RightHand;
    else if (layer == 3)
        goal = AvatarIKGoal::LeftHand;
    else
        return;
    IKInfo& info = IK(goal);
    engine::Animator* a = info.Animator.Get();
    if (!a) return;
    engine::Transform* point = info.Point.Get();
    // A fixed offset is reached for only while Prepared is set; an active hand with a point
    // reaches regardless.
    const bool reach = info.IsActive && (a->GetBool("Prepared") || point);
    const float step = IKWeightSpeed * engine::Time::DeltaTime();
    // SetWeight clamps to 0..1, so a step past either end stops there. With IKWeightSpeed at 5 and
    // a 0.02 s frame the step is 0.1, about ten frames for a full blend.
    info.SetWeight(info.Weight() + (reach ? step : -step));
    if (point) {
        a->SetIKPosition(goal, point->Position());
        a->SetIKRotation(goal, point->Rotation());
        return;
    }
    const engine::Transform& unit = unitTransform ? *unitTransform : GetTransform();
    const engine::Transform* shoulder = info.RootBone.Get();
    // Position is an offset from the shoulder in the unit's own space: a shoulder at (0.2, 1.4, 0)
    // and an offset of (0, 0, 0.5) aim at (0.2, 1.4, 0.5), which then turns with the unit. Without
    // a shoulder bone the offset counts from the unit's origin.
    const Vector3 local = shoulder ? unit.InverseTransformPoint(shoulder->Position()) : Vector3{};
    a->SetIKPosition(goal, unit.TransformPoint(local + info.Position));
    a->SetIKRotation(goal, unit.Rotation() * engine::Quaternion::Euler(info.Angle));
}

}  // namespace Game
