#pragma once
// A physics world with walls, units and pooled bullets for the weapon tests. Effects are
// recorded by the combat fixture's pool (named after their template).

#include <string>

#include "combat/tests/BattleMap.h"
#include "combat/tests/CombatFixture.h"
#include "platform/core/Json.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/FrameRenderer.h"
#include "platform/templates/Templates.h"
#include "weapons/BulletBase.h"
#include "weapons/BulletsController.h"
#include "weapons/WeaponTypes.h"

namespace WeaponTests {

using namespace Game;
using namespace Game::Bullets;
using engine::Vector3;

class WeaponTest : public CombatTests::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        RegisterWeaponTypes();
        engine::FrameRenderer::RegisterTypes();  // the shipped templates draw meshes
        engine::PhysicsSystem::Install(*engine);
    }

public:
    void Run(int frames) { Frames(frames); }
    // The battle's map: made on first use, bare (no rooms); what vanishes with a room hears it.
    MapInfo& Map() { return CombatTests::PlaceMap(); }
    void RemoveMap() {
        if (MapInfo::IsInstanced()) engine::DestroyImmediate(MapInfo::Instance()->GetGameObject());
    }
    void NextRoom() { CombatTests::NextRoom(); }
    void RunSeconds(double s) { Seconds(s); }
    CombatTests::EffectsRecorder& Effects() { return effects; }

    engine::GameObject& Wall(Vector3 position, Vector3 size) {
        engine::GameObject& g = engine::GameObject::Create("Wall");
        g.GetTransform().SetPosition(position);
        g.AddComponent<engine::BoxCollider>().SetSize(size);
        engine::Physics::SyncTransforms();
        return g;
    }
    // A unit on the units' layer; with a body when it must be heard by trigger volumes.
    BaseUnit& Enemy(Vector3 position, float health = 100, int team = 1, bool body = false,
                    const char* name = "Enemy") {
        engine::GameObject& g = engine::GameObject::Create(name);
        g.SetLayer(8);
        g.GetTransform().SetPosition(position);
        if (body) g.AddComponent<engine::Rigidbody>();
        g.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        BaseUnit& unit = g.AddComponent<BaseUnit>();
        unit.Health.SetMax(health);
        unit.Shield.SetMax(0);
        unit.SetTeam(team);
        unit.Init();
        engine::Physics::SyncTransforms();
        return unit;
    }
    // The shooter: team 0, far from everything, no collider.
    BaseUnit& Hero() { return MakeUnit(100, 0, 0, "Hero"); }

    static engine::TemplateRef Template(const std::string& json, const std::string& name) {
        return engine::Templates::FromJson(engine::Json::parse(json), name);
    }
    // A bullet template of the given kind and fields.
    static engine::TemplateRef BulletTemplate(const std::string& type,
                                              const std::string& fields = "{}") {
        return Template(R"({"name": "Shot", "components": [{"type": ")" + type +
                            R"(", "fields": )" + fields + "}]}",
                        "Bullets/" + type);
    }
    static BulletsController& Pool() { return *BulletsController::Instance(); }

    // A shot along a direction from the origin.
    BulletParams Shot(Destroyable* sender, Vector3 direction, float speed, float range = 100,
                      int penetrating = 0, int ricochets = 0, float damage = 10) {
        return BulletParams({0, 0, 0}, direction, true, speed, Damage(damage), sender, range,
                            penetrating, ricochets, nullptr, 0, 0);
    }
    static float Lost(const BaseUnit& unit) { return unit.Health.Max() - unit.Health.Value; }
    // Counts the hits the object takes from now on.
    static std::shared_ptr<int> CountHits(Destroyable& d) {
        auto n = std::make_shared<int>(0);
        d.OnHit.AddListener([n](Destroyable::HitInfo&) { ++*n; });
        return n;
    }
};

}  // namespace WeaponTests
