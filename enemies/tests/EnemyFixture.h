/*
 * Turns what an enemy does to the outside world into plain vectors that a test can read back.
 * SetUp registers the component types first, because the JSON written by Enemy() names its
 * components by string. Spawn takes an instance from EnemiesController, places it and then calls
 * Init, so a new life starts at its final position. Drops go to one recorder owned by the fixture,
 * whereas kicks and strikes are kept on components of the enemy itself.
 */
#pragma once
// Enemy templates made in hand, recorders for the pick-ups, kicks and contact strikes, and a
// headless engine with the enemy types registered.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "combat/UnitMover.h"
#include "enemies/BaseEnemy.h"
#include "enemies/EnemiesController.h"
#include "enemies/EnemyTypes.h"
#include "enemies/ICollectableDrops.h"
#include "enemies/MeleeWeapon.h"
#include "enemies/MoveController.h"
#include "platform/core/Json.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Registry.h"
#include "platform/templates/Templates.h"
#include "platform/testing/EngineFixture.h"
#include "platform/tween/TweenManager.h"

namespace EnemyTests {

using namespace Game;

struct DropsRecorder : ICollectableDrops {
    std::vector<std::pair<std::string, engine::Vector3>> drops;
    void Drop(std::string_view name, engine::Vector3 position) override {
        // The name arrives as a view, so it is copied into a string that outlives the call.
        drops.emplace_back(std::string(name), position);
    }
};

// A mover that keeps every kick it is given.
struct KickRecorder : UnitMover {
    const char* TypeName() const override { return "KickRecorder"; }
    std::vector<std::pair<float, engine::Vector3>> kicks;
    // UnitMover::Kick is not called from here, so a kicked enemy gets the record and no push.
    void Kick(float force, engine::Vector3 direction) override {
        kicks.emplace_back(force, direction);
    }
};

struct StrikeRecorder : Enemies::MeleeWeapon {
    const char* TypeName() const override { return "StrikeRecorder"; }
    std::vector<Destroyable*> strikes;
    int inits = 0;
    void Init(BaseEnemy* enemy) override {
        MeleeWeapon::Init(enemy);
        ++inits;
    }
    // Applies no damage and no cooldown, so n contacts give n entries. The addresses are for
    // comparison; they do not keep the target alive.
    void Attack(Destroyable& target) override { strikes.push_back(&target); }
};

struct SteadyWalk : MoveController {
    const char* TypeName() const override { return "SteadyWalk"; }
    void Init(BaseEnemy* enemy) override {
        MoveController::Init(enemy);
        ++inits;
    }
    // The goal moves along with its owner, one unit ahead on +x, so it is never reached and the
    // direction stays {1, 0, 0}.
    engine::Vector3 GetTargetPosition() override { return OwnPosition() + engine::Vector3{1, 0, 0}; }
    int inits = 0;
};

class EnemyTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEnemyTypes();
        engine::FrameRenderer::RegisterTypes();
        engine::RegisterPhysicsTypes();
        engine::Registry::Type<KickRecorder>("KickRecorder").Base<UnitMover>();
        engine::Registry::Type<StrikeRecorder>("StrikeRecorder");
        engine::Registry::Type<SteadyWalk>("SteadyWalk");
        engine::TweenManager::Instance();
        ICollectableDrops::SetCurrent(&drops);
    }
    void TearDown() override {
        // The recorder is a member of the fixture; without this reset the global pointer would
        // outlive it.
        ICollectableDrops::SetCurrent(nullptr);
        EngineTest::TearDown();
    }

    // An enemy template: a root with the BaseEnemy (fields merged in) and the extra
    // components, a rendered body, and a contact child with a trigger and the weapon.
    static engine::TemplateRef Enemy(const std::string& name, engine::Json enemyFields = {},
                                     engine::Json extra = engine::Json::array()) {
        engine::Json fields = {{"team", 1}, {"name", name}, {"Health", {{"max", 10}}}};
        // A null enemyFields skips the merge. A given key replaces the whole default value:
        // passing Health drops the default max of 10 unless it is given again.
        if (enemyFields.is_object())
            for (auto& [k, v] : enemyFields.items()) fields[k] = v;
        engine::Json components = engine::Json::array();
        components.push_back({{"type", "BaseEnemy"}, {"fields", fields}});
        components.push_back({{"type", "KickRecorder"}});
        for (auto& c : extra) components.push_back(c);
        engine::Json json = {
            {"name", name},
            {"layer", 9},
            {"components", components},
            {"children",
             {{{"name", "Body"},
               {"components", {{{"type", "MeshRenderer"}, {"fields", {{"primitive", 2}}}}}}},
              {{"name", "Contact"},
               {"components",
                {{{"type", "SphereCollider"}, {"fields", {{"isTrigger", true}, {"radius", 0.5}}}},
                 {{"type", "StrikeRecorder"}}}}}}}};
        return engine::Templates::FromJson(json, name);
    }

    static BaseEnemy* Spawn(const engine::TemplateRef& t, engine::Vector3 at = {}) {
        BaseEnemy* e = EnemiesController::Instance()->Get(t);
        if (!e) return nullptr;
        e->GetTransform().SetPosition(at);
        e->Init();
        return e;
    }

    DropsRecorder drops;
};

}  // namespace EnemyTests
