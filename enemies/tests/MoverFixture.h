#pragma once
// Enemies that move and attack in a real room: the shipped yard's walkable mesh, physics, a
// hero with a run state behind it, a pool for the fire path's pieces, and enemy templates built
// from a mover, a move controller and a contact weapon named by type.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "combat/ParamsManager.h"
#include "combat/PlayerUnit.h"
#include "combat/IEffectsPool.h"
#include "combat/UnitMover.h"
#include "enemies/BaseEnemy.h"
#include "enemies/EnemiesController.h"
#include "enemies/EnemyTypes.h"
#include "enemies/MoveController.h"
#include "platform/core/Json.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Registry.h"
#include "platform/templates/Templates.h"
#include "platform/testing/EngineFixture.h"
#include "platform/tween/TweenManager.h"
#include "run_map/GameInfo.h"
#include "run_map/MapLayout.h"
#include "run_map/MapTypes.h"
#include "run_map/Room.h"
#include "run_map/RoomGrid.h"
#include "run_map/RunTypes.h"
#include "weapons/WeaponObject.h"
#include "weapons/WeaponTypes.h"

namespace MoverTests {

using namespace Game;
using engine::Vector3;
using ParamTypes = ParamsManager::ParamTypes;

// A walking unit mover.
inline engine::Json Walk(float speed = 5) {
    return {{"type", "UnitMover"}, {"fields", {{"defaultSpeed", speed}}}};
}

// Heads for one fixed point, whoever asks.
struct FixedPoint : MoveController {
    SF_TYPE_NAME()
    Vector3 point{};
    Vector3 GetTargetPosition() override { return point; }
};

// A mover that keeps every kick and is not moved by them.
struct StillKicks : UnitMover {
    SF_TYPE_NAME()
    std::vector<std::pair<float, Vector3>> kicks;
    void Kick(float force, Vector3 direction) override { kicks.emplace_back(force, direction); }
};

// A landing weapon that counts its uses.
struct UseCounter : WeaponObject {
    SF_TYPE_NAME()
    int uses = 0;
    Vector3 from{};
    void Use(engine::Transform& shoot, engine::Transform&) override {
        ++uses;
        from = shoot.Position();
    }
};

// Pieces of the fire path: copies of the piece template, hidden by switching them off.
struct PiecePool : IEffectsPool {
    std::vector<engine::GameObject*> made;
    engine::GameObject* Show(const engine::TemplateRef& effect, Vector3 position) override {
        for (engine::GameObject* go : made)
            if (!go->ActiveSelf()) {
                go->GetTransform().SetPosition(position);
                go->SetActive(true);
                return go;
            }
        engine::GameObject& go =
            engine::Instantiate(effect, position, engine::Quaternion::Identity());
        made.push_back(&go);
        return &go;
    }
    void Hide(engine::GameObject& effect) override { effect.SetActive(false); }
};

class MoverTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PhysicsSystem::Install(*engine);
        engine::TweenManager::Instance();
        engine::RegisterPhysicsTypes();
        engine::FrameRenderer::RegisterTypes();
        RegisterWeaponTypes();
        RegisterEnemyTypes();
        Map::RegisterRunTypes();
        RegisterRunMapTypes();
        engine::Registry::Type<FixedPoint>("FixedPoint").Base<MoveController>();
        engine::Registry::Type<StillKicks>("StillKicks").Base<UnitMover>();
        engine::Registry::Type<UseCounter>("UseCounter").Base<WeaponObject>();
        engine::Navigation::ClearCache();
        IEffectsPool::SetCurrent(&pieces);
    }
    void TearDown() override {
        IEffectsPool::SetCurrent(nullptr);
        engine::Navigation::SetActive(nullptr);
        engine::Navigation::ClearCache();
        EngineTest::TearDown();
    }

    // The shipped yard (11 by 17 cells, a few pillars), centred on the origin, its mesh active.
    Room& Yard() {
        std::vector<std::string> faults;
        auto grid = RoomGrid::Parse(engine::Resources::LoadText("rooms/outskirts/yard.grid"),
                                    "rooms/outskirts/yard.grid", faults);
        EXPECT_TRUE(grid.has_value());
        Room& room = BuildRoom(*grid, {0, 0, 0});
        room.GetGameObject().SetActive(true);
        room.ActivateNavMesh();
        EXPECT_NE(engine::Navigation::Active(), nullptr);
        return room;
    }
    // A walkable floor of half-size `half` around `centre`, and nothing else.
    static void Island(Vector3 centre, float half) {
        engine::Navigation::SetActive(engine::Navigation::ForRoom(
            "island", {{centre.x - half, centre.z - half, centre.x + half, centre.z + half}},
            nullptr));
    }

    PlayerUnit& Hero(Vector3 at = {0, 0, -20}, float health = 1000) {
        engine::GameObject& h = engine::GameObject::Create("Hero");
        h.SetLayer(BaseEnemy::ContactLayer);
        h.GetTransform().SetPosition(at);
        h.AddComponent<engine::Rigidbody>();
        h.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
        PlayerUnit& hero = h.AddComponent<PlayerUnit>();
        hero.Init(UnitInfo("Hero", Data::Skin{}, 0, {}), {});
        hero.Health.SetMax(health);
        hero.Health.Fill(1);
        hero.Shield.SetMax(0);
        hero.Shield.Fill(0);
        GameInfo* info = GameInfo::Instance();
        info->Init(&hero);
        return hero;
    }

    // An enemy template: `mover` (a unit mover kind and its fields), an optional move controller
    // and a contact child with a trigger and an optional weapon, plus extra root components and
    // children.
    static engine::TemplateRef Enemy(const std::string& name, engine::Json mover,
                                     engine::Json controller = nullptr,
                                     engine::Json weapon = nullptr,
                                     engine::Json extra = engine::Json::array(),
                                     engine::Json children = engine::Json::array()) {
        engine::Json components = engine::Json::array();
        components.push_back(
            {{"type", "BaseEnemy"},
             {"fields", {{"team", 1}, {"name", name}, {"Health", {{"max", 10}}}}}});
        components.push_back({{"type", "Rigidbody"}});
        components.push_back({{"type", "SphereCollider"}, {"fields", {{"radius", 0.4}}}});
        components.push_back(std::move(mover));
        if (!controller.is_null()) components.push_back(std::move(controller));
        for (auto& c : extra) components.push_back(c);
        engine::Json contact = {{{"type", "SphereCollider"},
                                 {"fields", {{"isTrigger", true}, {"radius", 0.6}}}}};
        if (!weapon.is_null()) contact.push_back(std::move(weapon));
        children.push_back({{"name", "Contact"}, {"components", contact}});
        engine::Json json = {
            {"name", name}, {"layer", 9}, {"components", components}, {"children", children}};
        return engine::Templates::FromJson(json, name);
    }

    static BaseEnemy& Spawn(const engine::TemplateRef& t, Vector3 at = {},
                            std::vector<ParamsManager::ParamValue> difficulty = {}) {
        BaseEnemy* e = EnemiesController::Instance()->Get(t);
        EXPECT_NE(e, nullptr);
        e->GetTransform().SetPositionAndRotation(at, engine::Quaternion::Identity());
        e->Init(difficulty, 0);
        return *e;
    }
    template <class T>
    static T& Part(BaseEnemy& e) {
        T* t = e.GetGameObject().GetComponentInChildren<T>(true);
        EXPECT_NE(t, nullptr);
        return *t;
    }
    int LogCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : log->Lines()) n += line.text == text;
        return n;
    }
    static double Now() { return engine::Time::GameTime(); }

    PiecePool pieces;
};

}  // namespace MoverTests
