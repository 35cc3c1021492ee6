#pragma once
// The hero's model: wears the equipped items on its slots and puts the hands on the weapons by
// inverse kinematics (layer 2 drives the right hand, layer 3 the left).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/ArmorMeshesInfo.h"
#include "combat/SkinController.h"
#include "items/Item.h"
#include "platform/animation/Animator.h"
#include "platform/animation/IAnimatorListener.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace Game {

class WeaponObject;

class PlayerSkinController : public SkinController, public engine::IAnimatorListener {
public:
    // A place on the body where one kind of item is worn.
    struct Slot {
        std::string Name;
        Data::Items::Item::ItemType Type = Data::Items::Item::ItemType::Weapon;
        // The mount point the item's object is parented to.
        engine::Handle<engine::Transform> Point;
        // The body's own meshes that an armour worn here covers; none elsewhere.
        engine::Handle<ArmorMeshesInfo> Meshes;
    };

    // One hand's goal.
    class IKInfo {
    public:
        engine::AvatarIKGoal IKGoal = engine::AvatarIKGoal::RightHand;
        engine::Handle<engine::Transform> RootBone;
        bool IsActive = false;
        // Offset of the hand from the shoulder and its angles, in the unit's frame.
        engine::Vector3 Position{};
        engine::Vector3 Angle{};
        engine::Handle<engine::Transform> Point;
        engine::Handle<engine::Animator> Animator;

        float Weight() const { return weight; }
        // Clamped to [0, 1]; also the animator's position and rotation weights of the goal.
        void SetWeight(float value);

    private:
        float weight = 0;
    };

    // An item worn on the slot of that name (the first slot of its kind when empty).
    struct Equipped {
        std::shared_ptr<Data::Items::Item> Item;
        std::string SlotName;
    };

    const char* TypeName() const override { return "PlayerSkinController"; }

    std::vector<Slot> Slots;
    float IKWeightSpeed = 2;

    // The hero's equipment, worn again at every Init.
    void SetEquipment(std::vector<Equipped> equipment) { equipped = std::move(equipment); }

    void Init(BaseUnit* unit) override;
    void RefreshEquipment(const std::vector<Equipped>& slots);
    void RefreshHandsAnimations();
    void SetIKActive(engine::AvatarIKGoal goal, engine::Vector3 position, engine::Vector3 angle);
    void SetIKActive(engine::AvatarIKGoal goal, engine::Transform* point);
    void DisableIK(engine::AvatarIKGoal goal, bool instant);

    // The first slot of that kind, and of that name unless the name is empty.
    Slot* FindSlot(Data::Items::Item::ItemType type, const std::string& name);
    // The weapon under the slot of that name (case ignored); none when empty or missing.
    WeaponObject* WeaponIn(const std::string& slotName) const;
    const IKInfo* FindIK(engine::AvatarIKGoal goal) const;

    void OnAnimatorIK(int layer) override;

protected:
    void Awake() override;

private:
    IKInfo& IK(engine::AvatarIKGoal goal);

    std::map<engine::AvatarIKGoal, IKInfo> ikInfos;
    std::vector<Equipped> equipped;
    engine::Handle<engine::Transform> unitTransform;
};

}  // namespace Game
