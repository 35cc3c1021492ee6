/*
 * Lets tests drop loot and have the hero collect it through real trigger contacts. SetUp registers
 * the component types first, because the pick-up templates name their components by type string,
 * and then fills the controller that the base fixture made. Touch and StepAway move the hero onto
 * a point and back to his parking place. Tests that need saved data also call StartProfile, which
 * changes process-wide state: the crypto settings, the current preference store and the current
 * user. TearDown undoes that through EndProfile when a store was made.
 */
#pragma once
// The run fixture with pick-ups: a controller holding sphere, item and buff templates made in
// code, physics installed and a hero whose body the pick-up triggers hear.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "combat/CombatTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/core/Json.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/templates/Templates.h"
#include "profile/Crypto.h"
#include "profile/SavePrefs.h"
#include "profile/User.h"
#include "run_map/CollectableController.h"
#include "run_map/LootTypes.h"
#include "run_map/MapTypes.h"
#include "run_map/tests/RunFixture.h"

namespace LootTests {

using namespace Game;

class LootTest : public RunTests::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        engine::RegisterAnimationTypes();
        RegisterCombatTypes();
        RegisterRunMapTypes();
        engine::PhysicsSystem::Install(*engine);
        engine::GameObject& h = hero->GetGameObject();
        h.AddComponent<engine::Rigidbody>();
        h.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        // The hero waits well away from the origin, so loot dropped near it is not collected until
        // a test calls Touch.
        hero->GetTransform().SetPosition({50, 0, 50});
        // The enemy fixture's controller, with every kind of pick-up.
        controller = drops.controller;
        controller->items = {Pickup("HealthSphere", "Collectables.Health"),
                             Pickup("Item", "Collectables.Item"),
                             Pickup("SpeedBuff", "Collectables.Buff", {{"buffTime", 3}})};
    }

    void TearDown() override {
        // The store pointer doubles as the sign that a profile was started. EndProfile destroys
        // the user's game object, so it runs before the base fixture is torn down.
        if (store) EndProfile();
        RunTest::TearDown();
    }

    // A profile in a store of the test's own.
    void StartProfile() {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's directory. Whatever an earlier run left under the same name is removed first.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("loot-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Tollvane::Crypto::UseSettings(
            "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
            "00112233445566778899aabbccddeeff");
        store = std::make_unique<engine::PreferenceStore>(dir / "prefs.json",
                                                          Tollvane::SavePrefs::StoreCheck());
        // The store becomes current before SavePrefs starts and the user is loaded, so both work
        // on the test's own file.
        engine::PreferenceStore::SetCurrent(store.get());
        Tollvane::SavePrefs::Init();
        Data::PlayerInfo::User::LoadCurrent("123");
    }
    void EndProfile() {
        if (auto& user = Data::PlayerInfo::User::Current)
            engine::DestroyImmediate(user->GetGameObject());
        Tollvane::SavePrefs::Reset();
        Tollvane::Crypto::ResetSettings();
        // SetCurrent was given a plain pointer, so it is cleared before the store is destroyed;
        // otherwise it would dangle. The directory goes last, once the store is gone.
        engine::PreferenceStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }

    static engine::TemplateOf<CollectableObject> Pickup(
        const std::string& name, const std::string& type,
        engine::Json fields = engine::Json::object()) {
        // The fields are taken by value, so adding the name does not change the caller's object.
        fields["Name"] = name;
        engine::Json json = {
            {"name", name},
            {"layer", 12},
            {"components",
             {{{"type", type}, {"fields", fields}},
              {{"type", "SphereCollider"}, {"fields", {{"isTrigger", true}, {"radius", 0.5}}}}}}};
        return engine::TemplateOf<CollectableObject>(
            engine::Templates::FromJson(json, "Collectables/" + name));
    }

    // The hero walks onto the point and stays a few physics steps.
    void Touch(engine::Vector3 at) {
        hero->GetTransform().SetPosition(at);
        // Setting the position moves the transform; the sync hands it to physics before the frames
        // run. With radius 0.5 on both the hero and the pick-up, they touch when their centres are
        // less than 1 unit apart at unit scale.
        engine::Physics::SyncTransforms();
        Frames(3);
    }
    void StepAway() {
        hero->GetTransform().SetPosition({50, 0, 50});
        engine::Physics::SyncTransforms();
        Frames(3);
    }

    CollectableController* controller = nullptr;
    std::filesystem::path dir;
    std::unique_ptr<engine::PreferenceStore> store;
};

}  // namespace LootTests
