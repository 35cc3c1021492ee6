#pragma once
// Armed units for the controller and ability tests: a battle roster the test fills, a hero with
// a mover whose walking the test sets, and a weapon under its controller.

#include <memory>
#include <span>
#include <vector>

#include "combat/MoveInput.h"
#include "combat/UnitMover.h"
#include "platform/core/Time.h"
#include "weapons/IBattleRoster.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponControllerTypes.h"
#include "weapons/WeaponObject.h"
#include "weapons/tests/WeaponFixture.h"

namespace WeaponTests {

struct TestRoster : IBattleRoster {
    bool map = true;
    BaseUnit* player = nullptr;
    std::vector<Team> teams;
    bool MapExists() const override { return map; }
    BaseUnit* PlayerUnit() const override { return player; }
    std::span<const Team> Teams() const override { return teams; }
    void Add(Alive& member) {
        for (Team& t : teams)
            if (t.Index == member.Team()) {
                t.Members.emplace_back(&member);
                return;
            }
        teams.push_back({member.Team(), {engine::Handle<Alive>(&member)}});
    }
};

// A mover that walks when the test says so and never moves the unit.
struct WalkSwitch : UnitMover {
    bool walking = false;

protected:
    void FixedUpdate() override { isMoving = walking; }
};

// One shot as the controller heard it.
struct ShotSeen {
    double time = 0;
    Vector3 velocity;
    BulletParams params;
};

class ArmedTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        RegisterWeaponControllerTypes();
        IBattleRoster::SetCurrent(&roster);
        bullet = BulletTemplate("BulletBase");
    }
    void TearDown() override {
        IBattleRoster::SetCurrent(nullptr);
        WeaponTest::TearDown();
    }

public:
    struct Armed {
        BaseUnit* unit = nullptr;
        WalkSwitch* mover = nullptr;
        WeaponController* controller = nullptr;
        WeaponObject* weapon = nullptr;
        std::shared_ptr<std::vector<ShotSeen>> shots = std::make_shared<std::vector<ShotSeen>>();
    };

    // A unit of team 0 at the position, facing +z, holding one weapon that fires along its
    // facing at once (no aiming, no minimum use time) every cooldown.
    Armed MakeArmed(Vector3 position = {}, float cooldown = 1) {
        Armed a;
        engine::GameObject& go = engine::GameObject::Create("Hero");
        go.GetTransform().SetPosition(position);
        a.unit = &go.AddComponent<BaseUnit>();
        a.unit->Health.SetMax(100);
        a.unit->Shield.SetMax(0);
        a.unit->SetTeam(0);
        a.mover = &go.AddComponent<WalkSwitch>();
        a.controller = &go.AddComponent<WeaponController>();
        engine::GameObject& gun = engine::GameObject::Create("Gun", &go.GetTransform());
        a.weapon = &gun.AddComponent<WeaponObject>();
        a.weapon->bulletPrefab = bullet;
        a.weapon->prepareTime = 0;
        a.weapon->useTime = 0;
        a.weapon->weaponParams.Cooldown = cooldown;
        a.weapon->weaponParams.BurstVolume = 1;
        a.weapon->weaponParams.BulletSpeed = 20;
        a.weapon->weaponParams.Range = 50;
        a.unit->Init();
        a.controller->Init(*a.unit);
        auto shots = a.shots;
        a.controller->OnShoot.AddListener([shots](BulletBase&, BulletParams& p) {
            shots->push_back({engine::Time::GameTime(), p.Velocity, p});
        });
        return a;
    }

    TestRoster roster;
    engine::TemplateRef bullet;
};

}  // namespace WeaponTests
