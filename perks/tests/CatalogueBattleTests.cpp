// Every perk of the shipped catalogue, given in turn to a hero that fights: each one must change
// the fight in its own way.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "combat/tests/BattleMap.h"
#include "perks/AdditionParamsPerk.h"
#include "perks/FlyingShields.h"
#include "perks/LightningShotsPerk.h"
#include "perks/OnKillPerk.h"
#include "perks/ParamsPerk.h"
#include "perks/Perks.h"
#include "perks/tests/PerkFixture.h"
#include "platform/scene/Engine.h"
#include "run_map/GameInfo.h"
#include "weapons/BulletsController.h"
#include "weapons/DotZone.h"
#include "weapons/FirePathZone.h"

namespace PerkTests {
namespace {

// The battle each perk is tried in. The hero aims only at the run's enemies: `target` ahead
// (and `victim`, weak, beside it for the kill perks); the others never enter the run, so what
// they lose comes from the perk.
struct Arena {
    PlayerUnit* hero = nullptr;
    BaseEnemy* target = nullptr;   // ahead, very tough
    BaseEnemy* behind = nullptr;   // on the line of fire behind the target
    BaseEnemy* side = nullptr;     // next to the target
    BaseEnemy* aura = nullptr;     // next to the hero, with a body for zones
    BaseEnemy* victim = nullptr;   // dies to one shot
    BaseEnemy* mourner = nullptr;  // next to the victim
    float shotPush = -1, shotPushBefore = -1;
    int ricochets = -1, ricochetsBefore = -1;
    size_t pieces = 0;  // fire-path pieces on the ground after the walk
};

class CatalogueBattleTest : public PerkTest {
protected:
    void SetUp() override {
        PerkTest::SetUp();
        IEffectsPool::SetCurrent(&pool);
        Data::Perks::Perks::SetInstance(nullptr);
    }
    void TearDown() override {
        IEffectsPool::SetCurrent(nullptr);
        PerkTest::TearDown();
    }
    // A new scene for each perk.
    void NewWorld() {
        engine.reset();
        engine = std::make_unique<engine::Engine>(Options());
        engine::PhysicsSystem::Install(*engine);
    }
    Arena Build(bool kill) {
        Arena a;
        CombatTests::PlaceMap();
        auto& run = engine::GameObject::Create("GameInfo").AddComponent<GameInfo>();
        a.hero = &Hero(40, {0, 0, 0}, 200, 0.2f);
        run.Init(a.hero);
        if (kill) {
            a.victim = &Enemy({0, 0, 8}, 10, false, "Victim");
            a.mourner = &Enemy({1.2f, 0, 8.3f}, 1e6f, false, "Mourner");
            run.AddEnemy(a.victim);
        } else {
            a.target = &Enemy({0, 0, 8}, 1e6f, false, "Target");
            a.behind = &Enemy({0, 0, 11}, 1e6f, false, "Behind");
            a.side = &Enemy({1.2f, 0, 8}, 1e6f, false, "Side");
            run.AddEnemy(a.target);
        }
        a.aura = &Enemy({1.5f, 0, -0.5f}, 1e6f, false, "Aura", true);
        engine::Physics::SyncTransforms();
        return a;
    }
    CopyingPool pool;
};

using Check = std::function<void(Arena&, const Data::Perks::BasePerk&)>;

TEST_F(CatalogueBattleTest, EveryShippedPerkChangesTheFight) {
    const auto* perks = Data::Perks::Perks::Instance();
    ASSERT_NE(perks, nullptr);
    const std::map<std::string, Check> checks = {
        {"ParamsPerk", [](Arena& a, const Data::Perks::BasePerk& perk) {
             for (const ParamValue& v : static_cast<const Data::Perks::ParamsPerk&>(perk).params)
                 EXPECT_NEAR((*a.hero->ParamsManager())[v.Type], ParamsManager::DefaultValue(v.Type) + v.Value, 1e-4f);
         }},
        {"AdditionParamsPerk", [](Arena& a, const Data::Perks::BasePerk& perk) {
             const auto& p = static_cast<const Data::Perks::AdditionParamsPerk&>(perk);
             EXPECT_FLOAT_EQ(a.hero->UnitInfo().AdditionValue(p.paramType), p.value);
         }},
        {"MaxHealthPerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_GT(a.hero->Health.Max(), 200); }},
        {"HealPerk", [](Arena& a, const Data::Perks::BasePerk&) {
             EXPECT_GT(a.hero->Health.Value, 20);
             const auto* held = a.hero->ParamsManager()->Perks();
             ASSERT_NE(held, nullptr);
             EXPECT_TRUE(held->empty());
         }},
        {"DamageZonePerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_GT(Lost(*a.aura), 0); }},
        {"DotZonePerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_GT(Lost(*a.aura), 0); }},
        {"EntryDamageZonePerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_GT(Lost(*a.aura), 0); }},
        {"UnitParamZonePerk", [](Arena& a, const Data::Perks::BasePerk&) {
             EXPECT_LT((*a.aura->ParamsManager())[ParamTypes::MoveSpeed], 1);
         }},
        {"FlyingShieldsPerk", [](Arena& a, const Data::Perks::BasePerk&) {
             auto* set = engine::FindObjectOfType<FlyingShields>();
             ASSERT_NE(set, nullptr);
             EXPECT_FALSE(set->shields.empty());
             EXPECT_LT(engine::Vector3::Distance(set->GetTransform().Position(), a.hero->GetTransform().Position()), 0.01f);
         }},
        {"FrenzyPerk", [](Arena& a, const Data::Perks::BasePerk&) {
             HitInfo hit(a.hero, a.hero->Health.Value * 0.75f, nullptr);
             a.hero->Hit(hit);
             EXPECT_GT((*a.hero->ParamsManager())[ParamTypes::Damage], 1);
         }},
        {"FirePath", [](Arena& a, const Data::Perks::BasePerk&) {
             EXPECT_GE(a.pieces, 4u);
             EXPECT_GT(Lost(*a.aura), 0);
         }},
        {"PenetratingShotPerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_GT(Lost(*a.behind), 0); }},
        {"PushForcePerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_GT(a.shotPush, a.shotPushBefore); }},
        {"RicochetShotPerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_GT(a.ricochets, a.ricochetsBefore); }},
        {"ChainDamagePerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_GT(Lost(*a.side), 0); }},
        {"DotPerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_GT(a.target->BuffsIfAny() ? 1 : 0, 0); }},
        {"ExplosiveShotsPerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_GT(Lost(*a.side), 0); }},
        {"HeadShotPerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_FALSE(a.target->IsAlive()); }},
        {"LightningShotsPerk", [](Arena&, const Data::Perks::BasePerk& perk) {
             const auto& p = static_cast<const Data::Perks::LightningShotsPerk&>(perk);
             EXPECT_GE(Bullets::BulletsController::Instance()->bullets[p.bulletBase].size(),
                       static_cast<size_t>(p.bulletsCount));
         }},
        {"StunningPerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_GT(a.target->UnActiveTime(), 0); }},
        {"VampiricShotPerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_GT(a.hero->Health.Value, 20); }},
        {"BurningCorpsePerk", [](Arena& a, const Data::Perks::BasePerk&) {
             bool found = false;
             for (DotZone* z : engine::FindObjectsOfType<DotZone>())
                 found = found || engine::Vector3::Distance(z->GetTransform().Position(), a.victim->GetTransform().Position()) < 0.01f;
             EXPECT_TRUE(found);
         }},
        {"ExplodingCorpsePerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_GT(Lost(*a.mourner), 0); }},
        {"SoulEaterPerk", [](Arena& a, const Data::Perks::BasePerk&) { EXPECT_GT(a.hero->Health.Value, 20); }},
    };
    for (const auto& perk : perks->Items) {
        const Data::Perks::BasePerk& held = *perk;
        const std::string kind = engine::Registry::NameOf(typeid(held));
        SCOPED_TRACE(perk->Name() + " (" + kind + ")");
        auto check = checks.find(kind);
        ASSERT_NE(check, checks.end());
        NewWorld();
        const bool kill = dynamic_cast<const Data::Perks::OnKillPerk*>(perk.get()) != nullptr;
        Arena a = Build(kill);
        ParamsManager& pm = *a.hero->ParamsManager();
        // The heals and the vampires have something to heal.
        a.hero->Health.Value = 20;
        pm.OnShoot.AddListener([&a](Bullets::BulletBase&, Bullets::BulletParams& p) {
            a.shotPushBefore = p.PushForce;
            a.ricochetsBefore = p.Ricochets;
        });
        if (perk->Requirement) pm.AddPerk(perks->Find(perk->Requirement->Name()));
        pm.AddPerk(perk);
        pm.OnShoot.AddListener([&a](Bullets::BulletBase&, Bullets::BulletParams& p) {
            a.shotPush = p.PushForce;
            a.ricochets = p.Ricochets;
        });
        // Twenty seconds of fighting (about a hundred shots). The hero has no mover and shoots
        // where it faces; only the fire path needs it to walk (past the aura enemy).
        if (kind == "FirePath") {
            for (int step = 1; step <= 12; ++step) {
                a.hero->GetTransform().SetPosition({0.25f * static_cast<float>(step), 0, 0});
                Frames(1);
            }
            if (auto* zone = engine::FindObjectOfType<FirePathZone>()) a.pieces = zone->PieceCount();
        }
        // The kill perks are looked at soon after the first kill, while what they made lasts.
        Seconds(kill ? 2 : 20);
        check->second(a, *perk);
    }
}

}  // namespace
}  // namespace PerkTests
