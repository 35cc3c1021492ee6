#pragma once
// A small battle for the perk tests: a hero whose damage per second the test chooses, enemies
// on the units' layer with colliders the area queries find, and the recorders of the combat
// tests for texts and effects.

#include <memory>
#include <string>

#include "combat/PlayerUnit.h"
#include "combat/tests/CombatFixture.h"
#include "enemies/BaseEnemy.h"
#include "enemies/EnemyTypes.h"
#include "perks/BasePerk.h"
#include "perks/PerkTypes.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "services/Localizator.h"
#include "weapons/BulletBase.h"
#include "weapons/WeaponController.h"
#include "weapons/WeaponControllerTypes.h"
#include "weapons/WeaponObject.h"

namespace PerkTests {

using namespace Game;
using engine::Vector3;
using HitInfo = Destroyable::HitInfo;

// Code-made perks have no asset name; perks are told apart by name.
template <class P>
struct Named : P {
    explicit Named(std::string n) : name(std::move(n)) {}
    const std::string& Name() const override { return name; }
    std::string name;
};

template <class P>
std::shared_ptr<Named<P>> MakePerk(const std::string& name) {
    return std::make_shared<Named<P>>(name);
}

// Effects copied from their templates, so pieces with trigger volumes work.
struct CopyingPool : IEffectsPool {
    engine::GameObject* Show(const engine::TemplateRef& effect, Vector3 position) override {
        engine::GameObject& go = engine::Instantiate(effect);
        go.GetTransform().SetPosition(position);
        return &go;
    }
    void Hide(engine::GameObject& effect) override { effect.SetActive(false); }
};

class PerkTest : public CombatTests::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // First: the map's types register materials, after which this would register nothing.
        engine::FrameRenderer::RegisterTypes();
        RegisterPerkTypes();
        RegisterEnemyTypes();
        RegisterWeaponControllerTypes();
        engine::PhysicsSystem::Install(*engine);
        Tollvane::Localizator::LoadTable("Key\tEnglish\nheadshot\tHeadshot!\n");
    }

    // The hero, team 0, with one weapon of the given damage per second at its start values. It
    // fires shipped bullets at the run's enemies when there is a run and a map.
    PlayerUnit& Hero(float dps = 40, Vector3 at = {}, float health = 100, float cooldown = 1) {
        engine::GameObject& go = engine::GameObject::Create("Hero");
        go.SetLayer(8);
        go.GetTransform().SetPosition(at);
        go.AddComponent<engine::SphereCollider>().SetRadius(0.45f);
        PlayerUnit& hero = go.AddComponent<PlayerUnit>();
        hero.baseHealth = health;
        go.AddComponent<ParamsManager>();
        WeaponController& controller = go.AddComponent<WeaponController>();
        // Outside the hero's own collider, which would stop its shots as a wall.
        engine::GameObject& muzzle = engine::GameObject::Create("ShootPoint", &go.GetTransform());
        muzzle.GetTransform().SetLocalPosition({0, 1.1f, 0.6f});
        controller.shootPoint = &muzzle.GetTransform();
        engine::GameObject& gun = engine::GameObject::Create("Gun", &go.GetTransform());
        WeaponObject& weapon = gun.AddComponent<WeaponObject>();
        weapon.weaponParams.Damage = Damage(dps * cooldown);
        weapon.weaponParams.Cooldown = cooldown;
        weapon.weaponParams.Bullets = 1;
        weapon.weaponParams.BurstVolume = 1;
        weapon.weaponParams.BulletSpeed = 30;
        weapon.weaponParams.Range = 40;
        weapon.weaponParams.PushForce = 6;
        weapon.prepareTime = 0;
        weapon.useTime = 0;
        weapon.bulletPrefab = engine::Templates::Get("Bullets/Bullet");
        Play(hero);
        engine::Physics::SyncTransforms();
        return hero;
    }
    // A new run: a fresh record, as the battle start gives it.
    static void Play(PlayerUnit& hero) { hero.Init(UnitInfo("Hero", Data::Skin{}, 0, {}), {}); }

    // With a body when trigger volumes (zones) must hear it.
    BaseEnemy& Enemy(Vector3 at, float health = 100, bool boss = false, const char* name = "Enemy",
                     bool body = false) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.SetLayer(9);
        go.GetTransform().SetPosition(at);
        if (body) go.AddComponent<engine::Rigidbody>();
        go.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        BaseEnemy& enemy = go.AddComponent<BaseEnemy>();
        enemy.Health.SetMax(health);
        enemy.Shield.SetMax(0);
        enemy.SetTeam(1);
        enemy.isBoss = boss;
        enemy.Init();
        engine::Physics::SyncTransforms();
        return enemy;
    }

    // A bullet of the sender's team, flying far from everything.
    Bullets::BulletBase& Bullet(Destroyable& sender) {
        auto& b = engine::GameObject::Create("Bullet").AddComponent<Bullets::BulletBase>();
        b.Launch(Bullets::BulletParams({500, 0, 500}, {1, 0, 0}, true, 0.001f, Damage(1), &sender,
                                       1000, 0, 0, nullptr, 0, 0));
        return b;
    }
    static HitInfo HitOn(Destroyable& target, float damage, Destroyable& sender,
                         Vector3 direction = {0, 0, 1}) {
        HitInfo hit(&target, damage, &sender);
        hit.Source = Destroyable::HitSource::Range;
        hit.Direction = direction;
        return hit;
    }
    static float Lost(const Alive& a) { return a.Health.Max() - a.Health.Value; }
};

}  // namespace PerkTests
