#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/CombatTypes.h"
#include "combat/ItemObjectRoot.h"
#include "combat/PlayerSkinController.h"
#include "combat/ShieldObject.h"
#include "combat/tests/BattleMap.h"
#include "combat/tests/CombatFixture.h"
#include "items/Armor.h"
#include "items/Backpack.h"
#include "items/Weapon.h"
#include "items/WeaponPreset.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FrameRenderer.h"
#include "platform/templates/Templates.h"
#include "weapons/WeaponObject.h"

namespace CombatTests {

using engine::AvatarIKGoal;

class SkinTest : public CombatTest {
protected:
    // Component types are registered before a test loads a template, since the templates name
    // their components by type.
    void SetUp() override {
        CombatTest::SetUp();
        engine::RegisterAnimationTypes();
        engine::RegisterPhysicsTypes();
        engine::FrameRenderer::RegisterTypes();
        RegisterCombatTypes();
    }
    // The cache is emptied while the base fixture is still up, so templates do not outlive the
    // test that loaded them.
    void TearDown() override {
        engine::Templates::ClearCache();
        CombatTest::TearDown();
    }
    // Returns a fresh copy that has not had Init called, so a test can still add slots or guns
    // that Init should find.
    PlayerSkinController& Skin(const char* model = "skins/Ranger") {
        return engine::Instantiate<PlayerSkinController>(
            engine::TemplateOf<PlayerSkinController>(engine::Templates::Get(model)));
    }
    // Builds a weapon whose three holds can be told apart: each has its own animation number and
    // its own offset, +x for the right hand, -x for the left and z = 2 for both. The ik flag
    // applies to all three. The grip is a child of the gun, so it moves with it.
    static WeaponObject& Gun(engine::Transform& at, int right, int left, int two, bool ik) {
        engine::GameObject& go = engine::GameObject::Create("Gun", &at);
        auto& w = go.AddComponent<WeaponObject>();
        w.rightHandAnimation = {right, ik, {1, 0, 0}, {}};
        w.leftHandAnimation = {left, ik, {-1, 0, 0}, {}};
        w.twoHandsAnimation.AnimationID = two;
        w.twoHandsAnimation.UseIK = ik;
        w.twoHandsAnimation.Position = {0, 0, 2};
        w.twoHandsAnimation.LeftHandPoint =
            &engine::GameObject::Create("Grip", &go.GetTransform()).GetTransform();
        return w;
    }
};

TEST_F(SkinTest, ShippedSkinsHaveTheirSlotsBonesAndAnAnimatorWithTheHandLayers) {
    for (const char* model : {"skins/Ranger", "skins/Heavy"}) {
        SCOPED_TRACE(model);
        PlayerSkinController& skin = Skin(model);
        for (auto [name, type] : {std::pair{"RightHand", Data::Items::Item::ItemType::Weapon},
                                  {"Body", Data::Items::Item::ItemType::Armor},
                                  {"Back", Data::Items::Item::ItemType::Backpack}}) {
            // The pointer is asserted before use, so a skin that lacks a slot fails by name
            // instead of crashing the run.
            PlayerSkinController::Slot* slot = skin.FindSlot(type, name);
            ASSERT_NE(slot, nullptr) << name;
            ASSERT_TRUE(slot->Point) << name;
            EXPECT_EQ(slot->Point->GetGameObject().Name(), name);
        }
        ASSERT_TRUE(skin.FindSlot(Data::Items::Item::ItemType::Armor, "Body")->Meshes);
        EXPECT_EQ(skin.FindSlot(Data::Items::Item::ItemType::Armor, "Body")->Meshes->Parts.size(),
                  4u);
        engine::Animator* a = skin.Animator.Get();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->Controller(), nullptr);
        for (const char* p : {"MoveSpeed", "MoveHorizontal", "Hit", "Prepared", "IsActive",
                              "RightWeapon", "LeftWeapon"})
            EXPECT_TRUE(a->HasParameter(p)) << p;
        // Layers 2 and 3 are indexed just below, so fewer than four must stop the test here.
        ASSERT_GE(a->LayerCount(), 4);
        EXPECT_TRUE(a->Controller()->Layers()[2].ikPass);
        EXPECT_TRUE(a->Controller()->Layers()[3].ikPass);
        EXPECT_TRUE(a->HasState(0, "Default"));
        EXPECT_NE(a->GetBoneTransform(engine::HumanBodyBones::RightShoulder), nullptr);
        EXPECT_NE(a->GetBoneTransform(engine::HumanBodyBones::LeftShoulder), nullptr);
    }
}

TEST_F(SkinTest, HandsTakeTheirAnimationAndIKFromTheWeaponsHeld) {
    // One row of held weapons and the hand state expected from it. leftOnPoint says that the left
    // hand follows the grip of the right-hand gun instead of a hold of its own.
    struct Case {
        const char* name;
        bool right, left;
        int rightId, leftId;
        bool rightIK, leftIK, leftOnPoint;
    };
    // The right gun has the numbers 11, 12 and 13, the left one 21, 22 and 23. With both held,
    // each hand takes its own side's number, 11 and 22. A lone right gun is held in two hands, so
    // both get 13. A lone left gun stays one-handed: the left hand gets 22 and the right 0.
    const Case cases[] = {
        {"no weapon", false, false, 0, 0, false, false, false},
        {"both hands", true, true, 11, 22, true, true, false},
        {"right only", true, false, 13, 13, true, true, true},
        {"left only", false, true, 0, 22, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSkinController& skin = Skin();
        // The shipped skin has no left-hand slot, so the test adds one. Its name is in lower case,
        // and the left-hand rows pass only if Init still finds the gun there.
        engine::GameObject& leftHand = engine::GameObject::Create("LeftHand", &skin.GetTransform());
        skin.Slots.push_back({"lefthand", Data::Items::Item::ItemType::Weapon,
                              &leftHand.GetTransform(), {}});
        engine::Transform& rightPoint =
            *skin.FindSlot(Data::Items::Item::ItemType::Weapon, "RightHand")->Point;
        // Guns go under the hands before Init, which reads the weapons it finds there.
        WeaponObject* right = c.right ? &Gun(rightPoint, 11, 12, 13, true) : nullptr;
        if (c.left) Gun(leftHand.GetTransform(), 21, 22, 23, true);
        skin.Init(nullptr);
        engine::Animator& a = *skin.Animator;
        EXPECT_EQ(a.GetInteger("RightWeapon"), c.rightId);
        EXPECT_EQ(a.GetInteger("LeftWeapon"), c.leftId);
        const auto* r = skin.FindIK(AvatarIKGoal::RightHand);
        const auto* l = skin.FindIK(AvatarIKGoal::LeftHand);
        ASSERT_TRUE(r && l);
        EXPECT_EQ(r->IsActive, c.rightIK);
        EXPECT_EQ(l->IsActive, c.leftIK);
        EXPECT_EQ(l->Point.Get() != nullptr, c.leftOnPoint);
        if (c.leftOnPoint) {
            EXPECT_EQ(l->Point.Get(), &*right->twoHandsAnimation.LeftHandPoint);
        }
        // The one-handed hold would have given {1, 0, 0} here.
        if (c.right && !c.left) {
            EXPECT_EQ(r->Position, (engine::Vector3{0, 0, 2}));  // the two-hands hold
        }
        // Removed at once and not at the end of a frame, so the next row starts without this skin.
        engine::DestroyImmediate(skin.GetGameObject());
    }
}

// Turning IK off does not change the choice of hold: a lone right gun still gives its two-hands
// number, 3, while neither hand is pulled to a target.
TEST_F(SkinTest, AWeaponWithoutIKLeavesBothHandsToTheAnimation) {
    PlayerSkinController& skin = Skin();
    Gun(*skin.FindSlot(Data::Items::Item::ItemType::Weapon, "")->Point, 1, 2, 3, false);
    skin.Init(nullptr);
    EXPECT_EQ(skin.Animator->GetInteger("RightWeapon"), 3);
    EXPECT_FALSE(skin.FindIK(AvatarIKGoal::RightHand)->IsActive);
    EXPECT_FALSE(skin.FindIK(AvatarIKGoal::LeftHand)->IsActive);
}

TEST_F(SkinTest, IKWeightRisesWhilePreparedAndFallsAfter) {
    PlayerSkinController& skin = Skin();
    Gun(*skin.FindSlot(Data::Items::Item::ItemType::Weapon, "")->Point, 1, 2, 3, true);
    skin.Init(nullptr);
    skin.Play(SkinController::AnimationType::Prepare);
    // At 2 per second, 0.25 s gives 0.5. The tolerance of 0.06 allows for 0.03 s of frame timing.
    Seconds(0.25);
    const float w = skin.FindIK(AvatarIKGoal::RightHand)->Weight();
    EXPECT_NEAR(w, 0.5f, 0.06f);  // 2 per second
    EXPECT_FLOAT_EQ(skin.Animator->GetIKPositionWeight(AvatarIKGoal::RightHand), w);
    skin.Play(SkinController::AnimationType::CancelPrepare);
    // One second is ample for the fall, and the weight must stop at exactly 0 instead of running
    // negative.
    Seconds(1);
    EXPECT_FLOAT_EQ(skin.FindIK(AvatarIKGoal::RightHand)->Weight(), 0);
    // The left hand grips the weapon's point whether or not the hero aims.
    EXPECT_FLOAT_EQ(skin.FindIK(AvatarIKGoal::LeftHand)->Weight(), 1);
}

// Each call makes its own preset, so a test can change one rifle's template without touching
// another's. The cooldown of 0.42 is a marker that shows whether the item's parameters reach the
// mounted weapon.
std::shared_ptr<Data::Items::Weapon> RifleItem() {
    auto preset = std::make_shared<Data::Items::WeaponPreset>();
    preset->BaseObjectTemplate.Template = "skins/props/Rifle";
    auto item = std::make_shared<Data::Items::Weapon>();
    item->ItemPreset = preset;
    item->Params.Cooldown = 0.42f;
    return item;
}

TEST_F(SkinTest, EquipMountsTheWeaponAndRefreshDropsStaleItemObjectsButKeepsTheSlots) {
    PlayerSkinController& skin = Skin();
    // Both rifles use the same template, so the refresh has to tell them apart by item and not by
    // what they look like.
    auto first = RifleItem();
    auto second = RifleItem();
    skin.RefreshEquipment({{first, "RightHand"}});
    engine::Transform& hand = *skin.FindSlot(Data::Items::Item::ItemType::Weapon, "")->Point;
    ASSERT_NE(first->LiveObject(), nullptr);
    EXPECT_EQ(first->LiveObject()->GetTransform().Parent(), &hand);
    EXPECT_EQ(first->LiveObject()->GetTransform().LocalPosition(), (engine::Vector3{}));
    EXPECT_FLOAT_EQ(first->LiveObject()->GetComponent<WeaponObject>()->WeaponParams().Cooldown, 0.42f);
    engine::GameObject* firstObject = first->LiveObject();
    skin.RefreshEquipment({{first, "RightHand"}});  // already held: nothing changes
    EXPECT_EQ(first->LiveObject(), firstObject);
    // The pointer would still match if the object were already marked for destruction, so the mark
    // is checked as well.
    EXPECT_FALSE(firstObject->IsDestroyRequested());

    skin.RefreshEquipment({{second, ""}});
    // The stale object is gone only after a frame has run.
    Frames(1);
    EXPECT_EQ(first->LiveObject(), nullptr);  // the stale one is gone
    ASSERT_NE(second->LiveObject(), nullptr);
    EXPECT_EQ(second->LiveObject()->GetTransform().Parent(), &hand);
    // The slot objects and the body stay.
    EXPECT_NE(skin.GetTransform().Find("Body"), nullptr);
    EXPECT_EQ(skin.FindSlot(Data::Items::Item::ItemType::Weapon, "")->Point.Get(), &hand);
    // One item root is left in the whole skin, the second rifle's, so nothing of the first stays
    // behind in another place.
    EXPECT_EQ(skin.GetGameObject().GetComponentsInChildren<ItemObjectRoot>(true).size(), 1u);
}

// Makes an item of type T around a template path. The preset is a WeaponPreset even for armour and
// backpacks, because these tests need nothing from it but the path.
template <class T>
std::shared_ptr<T> ItemOf(const char* objectTemplate) {
    auto preset = std::make_shared<Data::Items::WeaponPreset>();
    preset->BaseObjectTemplate.Template = objectTemplate;
    auto item = std::make_shared<T>();
    item->ItemPreset = preset;
    return item;
}

TEST_F(SkinTest, ArmourCoversTheBodyPartsItHasAndBackpacksGoOnTheBack) {
    PlayerSkinController& skin = Skin();
    // This reference is read again after both armour changes, so the slot's mesh list has to
    // survive them.
    const ArmorMeshesInfo& body = *skin.FindSlot(Data::Items::Item::ItemType::Armor, "")->Meshes;
    auto vest = ItemOf<Data::Items::Armor>("skins/props/Vest");
    auto pack = ItemOf<Data::Items::Backpack>("skins/props/Pack");
    skin.RefreshEquipment({{vest, "Body"}, {pack, ""}});
    ASSERT_NE(vest->LiveObject(), nullptr);
    // Armour hangs from the skin's root, unlike weapons and backpacks, which hang from their
    // slot's point.
    EXPECT_EQ(vest->LiveObject()->GetTransform().Parent(), &skin.GetTransform());
    // The vest brings a part for the torso only, so the torso's own renderer is switched off and
    // the other three body parts stay visible.
    for (const ArmorPartRow& row : body.Parts)
        EXPECT_EQ(row.MeshRenderer->Enabled(), row.Type != ArmorPartType::Body)
            << static_cast<int>(row.Type);
    // The plate takes the pose of the torso it replaces.
    const engine::Transform& torso = body.Find(ArmorPartType::Body)->MeshRenderer->GetTransform();
    // World positions are compared because the plate and the torso have different parents.
    const engine::Vector3 plate = vest->LiveObject()->GetTransform().Find("Plate")->Position();
    EXPECT_NEAR((plate - torso.Position()).Magnitude(), 0, 1e-4f);
    ASSERT_NE(pack->LiveObject(), nullptr);
    EXPECT_EQ(pack->LiveObject()->GetTransform().Parent()->GetGameObject().Name(), "Back");

    // Another armour replaces the first; without armour parts nothing stays hidden.
    auto plain = ItemOf<Data::Items::Armor>("skins/props/Pack");
    // Equip is called directly, without a refresh, and must still remove the vest and show the
    // torso again. The pack template serves as armour that has no armour parts.
    plain->Equip(skin, "Body");
    Frames(1);
    EXPECT_EQ(vest->LiveObject(), nullptr);
    for (const ArmorPartRow& row : body.Parts) EXPECT_TRUE(row.MeshRenderer->Enabled());
}

TEST_F(SkinTest, EquipWithoutAMatchingSlotOrTemplateDoesNothing) {
    PlayerSkinController& skin = Skin();
    auto item = RifleItem();
    item->Equip(skin, "LeftHand");  // no such slot
    EXPECT_EQ(item->LiveObject(), nullptr);
    auto broken = RifleItem();
    // Items hold their preset as const, hence the cast. The change stays with this rifle because
    // its preset is not shared.
    std::const_pointer_cast<Data::Items::ItemPreset>(broken->ItemPreset)
        ->BaseObjectTemplate.Template = "skins/props/NoSuchThing";
    broken->Equip(skin, "");
    EXPECT_EQ(broken->LiveObject(), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "no object template"));
}

TEST_F(SkinTest, PlayDrivesTheAnimatorAndStepDustComesEveryStepDelayWhileWalking) {
    PlayerSkinController& skin = Skin();
    engine::Animator& a = *skin.Animator;
    skin.Play(SkinController::AnimationType::Init);
    EXPECT_TRUE(a.GetBool("IsActive"));
    skin.Play(SkinController::AnimationType::Prepare);
    EXPECT_TRUE(a.GetBool("Prepared"));
    skin.Play(SkinController::AnimationType::Hit);
    EXPECT_TRUE(a.GetTrigger("Hit"));
    skin.Play(SkinController::AnimationType::Die);
    EXPECT_FALSE(a.GetBool("Prepared"));
    EXPECT_FALSE(a.GetBool("IsActive"));

    skin.stepDelay = 0.5f;
    Frames(1);  // the step timer runs below zero
    // Move is sent every frame, as a walking unit would. The loop is long enough for a second puff
    // at 0.5 s and ends before a third is due.
    for (int i = 0; i < 60; ++i) {
        skin.Play(SkinController::AnimationType::Move, {5, 0});
        Frames(1);
    }
    EXPECT_EQ(effects.shown.size(), 2u);  // at once, then after 0.5 s
    // The bound lies below the speed of 5 that was sent, so the parameter need not have reached it
    // exactly.
    EXPECT_GT(a.GetFloat("MoveSpeed"), 4.0f);
    skin.Play(SkinController::AnimationType::Move, {0, 0});
    // Two step delays pass here, time enough for more dust if standing counted as walking.
    Seconds(1);
    EXPECT_EQ(effects.shown.size(), 2u);  // standing raises no dust
}

TEST_F(SkinTest, AHitDuringTheHitReactionDoesNotQueueASecondOne) {
    PlayerSkinController& skin = Skin();
    engine::Animator& a = *skin.Animator;
    // The layer is looked up by name, and the assertion stops the test before a negative index is
    // used.
    const int hitLayer = a.GetLayerIndex("Hit");
    ASSERT_GE(hitLayer, 0);
    Frames(1);
    skin.Play(SkinController::AnimationType::Hit);
    Seconds(0.1);
    ASSERT_TRUE(a.GetCurrentAnimatorStateInfo(hitLayer).IsName("HitReact"));
    skin.Play(SkinController::AnimationType::Hit);  // lands while the reaction plays
    // A trigger left set by the second hit would start another reaction once the first ended.
    // After 0.6 s the trigger must be clear and the layer back in Empty.
    Seconds(0.6);
    EXPECT_FALSE(a.GetTrigger("Hit"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(hitLayer).IsName("Empty"));
}

TEST_F(SkinTest, LeavingTheDeathStatePutsTheModelBackOnItsUnit) {
    engine::GameObject& unit = engine::GameObject::Create("Unit");
    unit.GetTransform().SetPosition({3, 0, 4});
    PlayerSkinController& skin = Skin();
    skin.GetTransform().SetParent(&unit.GetTransform(), false);
    Frames(1);
    // The state is entered on the animator directly, so the skin has to notice from the animator
    // that it is leaving death.
    skin.Animator->Play("Die");
    // With the unit at {3, 0, 4} this leaves the model {2, 0, 5} away from it. Inactive must
    // remove that offset at once, as no frame runs before the check.
    skin.GetTransform().SetPosition({5, 0, 9});  // the fall carried the model away
    skin.Play(SkinController::AnimationType::Inactive);
    EXPECT_EQ(skin.GetTransform().Position(), (engine::Vector3{3, 0, 4}));
}

TEST_F(SkinTest, ShippedShieldTemplatesStandAndTheWallScalesWithItsThrower) {
    PlaceMap();
    BaseUnit& thrower = MakeUnit(100);
    thrower.ParamsManager()->AddParams(ParamTypes::Health, 0.5f);
    auto& wall = engine::Instantiate<ShieldObject>(
        engine::TemplateOf<ShieldObject>(engine::Templates::Get("shields/ThrownWall")));
    wall.SetMaxHealthFrom(&thrower);
    wall.Init();
    EXPECT_FLOAT_EQ(wall.Health.Value, 150);
    auto& dome = engine::Instantiate<ShieldObject>(
        engine::TemplateOf<ShieldObject>(engine::Templates::Get("shields/ResurrectionShield")));
    dome.Init(&thrower, 1);
    EXPECT_FLOAT_EQ((*thrower.ParamsManager())[ParamTypes::Armor], 1);
    NextRoom();
    EXPECT_FLOAT_EQ((*thrower.ParamsManager())[ParamTypes::Armor], 0);
}

}  // namespace CombatTests
