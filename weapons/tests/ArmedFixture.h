#pragma once
// Armed units for the controller and ability tests: a battle (run state and map) whose teams
// the test fills, a hero with a mover whose walking the test sets, and a weapon under its
// controller.

#include <memory>
#include <vector>

#include "combat/MoveInput.h"
#include "combat/PlayerUnit.h"
#include "combat/UnitMover.h"
#include "platform/core/Time.h"
#include "run_map/GameInfo.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponControllerTypes.h"
#include "weapons/WeaponObject.h"
#include "weapons/tests/WeaponFixture.h"

namespace WeaponTests {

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
        run = &engine::GameObject::Create("GameInfo").AddComponent<GameInfo>();
        Map();
        bullet = BulletTemplate("BulletBase");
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
    // facing at once (no aiming, no minimum use time) every cooldown. `player`: a PlayerUnit,
    // which the run can take as its hero.
    Armed MakeArmed(Vector3 position = {}, float cooldown = 1, bool player = false) {
        Armed a;
        engine::GameObject& go = engine::GameObject::Create("Hero");
        go.GetTransform().SetPosition(position);
        if (player)
            a.unit = &go.AddComponent<PlayerUnit>();
        else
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

    // Into the run's teams, as the enemy pool hands its units over.
    void Add(Destroyable& unit) { run->AddEnemy(&unit); }

    GameInfo* run = nullptr;
    engine::TemplateRef bullet;
};

}  // namespace WeaponTests
