// One enemy's life: initialisation, health spheres, contact strikes, hiding and splitting.

#include <cmath>
#include <set>

#include "combat/ParamsManager.h"
#include "enemies/EnemyHider.h"
#include "enemies/EnemySeporator.h"
#include "enemies/tests/EnemyFixture.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace EnemyTests {

using ParamTypes = ParamsManager::ParamTypes;

// The enemy comes straight from the controller instead of through Spawn, so the heal listener is
// in place before the first Init and Init can be given a difficulty and money.
TEST_F(EnemyTest, InitAppliesTheRoomDifficultyFillsHealthAndWiresMovementAndContact) {
    engine::TemplateRef slime = Enemy("Slime", {}, {{{"type", "SteadyWalk"}}});
    BaseEnemy* e = EnemiesController::Instance()->Get(slime);
    int heals = 0;
    float healed = -1;
    e->OnHeal.AddListener([&](Alive*, Destroyable* from, float amount) {
        ++heals;
        healed = amount;
        EXPECT_EQ(from, nullptr);
    });
    // Difficulty values are added to a factor of one: 0.5 on Health turns the template's 10 into
    // 10 * 1.5 = 15.
    const std::vector<ParamsManager::ParamValue> hard{{ParamTypes::Health, 0.5f}};
    e->Init(hard, 7);
    EXPECT_FLOAT_EQ(e->Health.Max(), 15);
    EXPECT_FLOAT_EQ(e->Health.Value, 15);
    // Filling up at the start of a life is announced once as a heal, with no source and an amount
    // of 0, not as a heal of 15.
    EXPECT_EQ(heals, 1);
    EXPECT_FLOAT_EQ(healed, 0);
    EXPECT_FLOAT_EQ(e->DropMoney(), 7);
    EXPECT_EQ(e->Difficulty(), hard);
    ASSERT_NE(e->Mover(), nullptr);
    EXPECT_EQ(e->Mover()->UnitController(), e);
    EXPECT_EQ(e->Mover()->moveDirection(), (engine::Vector3{1, 0, 0}));
    EXPECT_EQ(e->GetGameObject().GetComponent<SteadyWalk>()->inits, 1);
    EXPECT_EQ(e->GetGameObject().GetComponentInChildren<StrikeRecorder>(true)->inits, 1);
    EXPECT_NE(e->hider.Get(), nullptr) << "a hider with the defaults is added";
    EXPECT_EQ(e->hider->hideType, HideType::Down);

    // The next life starts from the authored parameters again, not on top of the last room.
    e->Die(nullptr);
    // Ends up at 10 because the scaling starts from the template's value. Scaling the live maximum
    // would leave 15 here, and health would creep up with each reuse from the pool.
    e->Init({}, 0);
    EXPECT_FLOAT_EQ(e->Health.Max(), 10);

    // The plain template has a mover but no MoveController, so the mover must cope with having
    // nobody to ask for a direction.
    BaseEnemy* still = Spawn(Enemy("Rock"));
    EXPECT_EQ(still->Mover()->moveDirection(), (engine::Vector3{})) << "no pattern: stands";
}

// The whole part of the chance is a guaranteed count and the fraction is the probability of one
// more: 2.3 gives two spheres, and a third in about 30 % of the rolls.
TEST_F(EnemyTest, HealthSpheresFollowTheChanceWholeUnitsForSureAndTheFractionByLuck) {
    struct Case {
        float chance;
        int least, most;
        bool scattered;
    };
    // NaN has its own case because comparisons with it are false: a guard written as chance <= 0
    // would let it through to the conversion into a count.
    for (const Case c : {Case{2.3f, 2, 3, true}, Case{1.0f, 1, 1, false}, Case{0.0f, 0, 0, false},
                         Case{-1.0f, 0, 0, false}, Case{NAN, 0, 0, false}}) {
        SCOPED_TRACE(c.chance);
        BaseEnemy* e = Spawn(Enemy("Slime", {{"healSphereChance", 0}}), {4, 0, 6});
        // Written after Init, so DropHealSphere has to read the field at the time of the call; a
        // copy taken during Init would still hold the template's 0.
        e->healSphereChance = c.chance;
        std::set<size_t> counts;
        for (int i = 0; i < 200; ++i) {
            drops.Clear();
            e->DropHealSphere();
            const auto shown = drops.Shown();
            counts.insert(shown.size());
            ASSERT_GE(static_cast<int>(shown.size()), c.least);
            ASSERT_LE(static_cast<int>(shown.size()), c.most);
            for (const auto& [name, at] : shown) {
                EXPECT_EQ(name, "HealthSphere");
                EXPECT_LE(std::abs(at.x - 4), 1.0f);
                EXPECT_LE(std::abs(at.z - 6), 1.0f);
                EXPECT_FLOAT_EQ(at.y, 0);
                // A single sphere lies exactly where the enemy is. Two or more are spread by up to
                // one unit on x and z, while y stays on the ground.
                if (!c.scattered) {
                    EXPECT_EQ(at, (engine::Vector3{4, 0, 6}));
                }
            }
        }
        // Two different counts are expected for 2.3 and one for the other chances. Missing an
        // outcome is no practical risk: 200 rolls without the 30 % event have a probability of
        // 0.7^200, about 1e-31.
        EXPECT_EQ(counts.size(), static_cast<size_t>(c.most - c.least + 1)) << "each count seen";
    }
    BaseEnemy* rare = Spawn(Enemy("Slime"));  // the default 0.01
    drops.Clear();
    for (int i = 0; i < 300; ++i) rare->DropHealSphere();
    // 300 rolls at 0.01 give 3 spheres on average, so a limit of 12 leaves ample room for luck and
    // still catches a chance that is read as far too large.
    EXPECT_LE(drops.Shown().size(), 12u) << "almost always none";
}

// A chance of 1 gives exactly one sphere per drop, so a total of one after two calls to Die proves
// that the second call did nothing.
TEST_F(EnemyTest, ADeathDropsItsSpheresOnceAndAHiddenEnemyIsBackInThePool) {
    BaseEnemy* e = Spawn(Enemy("Slime", {{"healSphereChance", 1}}));
    e->Die(nullptr);
    e->Die(nullptr);
    EXPECT_EQ(drops.Shown().size(), 1u);
    EXPECT_TRUE(e->hider->IsHiding());
}

TEST_F(EnemyTest, TheHideTakesItsTimeByKindAndDissolvesOwnCopiesOfTheMaterial) {
    struct Case {
        const char* name;
        HideType type;
        bool material;
        float delay;
        // Seconds from Die to the object being switched off. Sinking goes on for 2 seconds after
        // the delay (2 + 2 = 4), while both shader cases end with the delay itself.
        float offAt;
    };
    for (const Case c :
         {Case{"down", HideType::Down, false, 2, 4}, Case{"shader", HideType::Shader, true, 2, 2},
          Case{"shader without material", HideType::Shader, false, 1.5f, 1.5f}}) {
        SCOPED_TRACE(c.name);
        auto dissolve = std::make_shared<engine::Material>();
        // One material shared by the body and the flash, so a dissolve that wrote into it instead
        // of swapping in a copy would show on both.
        auto skin = std::make_shared<engine::Material>(engine::Color{0.2f, 0.8f, 0.3f, 1});
        skin->SetTexture("_MainTex", "slime");
        engine::TemplateRef t =
            Enemy(c.name, {},
                  {{{"type", "EnemyHider"},
                    {"fields", {{"hideType", static_cast<int>(c.type)}, {"hideDelay", c.delay}}}}});
        BaseEnemy* e = EnemiesController::Instance()->Get(t);
        auto* body = e->GetGameObject().GetComponentInChildren<engine::MeshRenderer>(true);
        body->SetMaterial(skin);
        // A muzzle flash, say: left out of the dissolve.
        auto& flash = engine::GameObject::Create("Flash", &e->GetTransform())
                          .AddComponent<engine::MeshRenderer>();
        flash.SetMaterial(skin);
        auto* hider = e->GetGameObject().GetComponent<EnemyHider>();
        // The exception and the hide material are set before the first Init and not touched again,
        // so the second life shows whether the hider still honours them.
        hider->exceptionRenderers.emplace_back(&flash);
        if (c.material) hider->hideMaterial = dissolve;
        // The second life dies through the hide kept from the first.
        for (int life = 0; life < 2; ++life) {
            SCOPED_TRACE(life);
            // A sunken enemy was left at y = -3, and the height checks below are absolute, so each
            // life has to start from the origin.
            e->GetTransform().SetPosition({0, 0, 0});
            e->Init();
            EXPECT_EQ(body->sharedMaterial, skin) << "shown with its own material";
            e->Die(nullptr);
            // The switch-off is bracketed: still on 0.1 s before offAt and off 0.1 s after it, for
            // example at 3.9 s and 4.1 s for the sinking case.
            Seconds(c.offAt - 0.1);
            EXPECT_TRUE(e->GetGameObject().ActiveSelf());
            if (c.type == HideType::Shader && c.material) {
                ASSERT_NE(body->sharedMaterial, nullptr);
                EXPECT_NE(body->sharedMaterial, dissolve) << "a copy per renderer";
                EXPECT_NE(body->sharedMaterial, skin);
                // The copy comes from the hide material but takes over the texture of the renderer
                // it is put on, so the enemy dissolves with its own look.
                EXPECT_EQ(body->sharedMaterial->GetTexture("_MainTex"), "slime");
                // 1.9 of the 2 seconds have passed, which is 95 % of the dissolve time.
                EXPECT_GT(body->sharedMaterial->GetFloat("_Dissolve"), 0.9f);
                EXPECT_FLOAT_EQ(dissolve->GetFloat("_Dissolve"), 0) << "the authored one untouched";
                EXPECT_EQ(flash.sharedMaterial, skin) << "excepted";
            }
            if (c.type == HideType::Down) {
                // An even sink to -3 over the last 2 seconds would be at -2.85 by now, so the
                // limit of -2.5 needs a descent that is nearly done, not one that has just begun.
                EXPECT_LT(e->GetTransform().Position().y, -2.5f);
            } else {
                EXPECT_FLOAT_EQ(e->GetTransform().Position().y, 0);
            }
            Seconds(0.2);
            EXPECT_FALSE(e->GetGameObject().ActiveSelf());
            if (c.type == HideType::Down) {
                EXPECT_FLOAT_EQ(e->GetTransform().Position().y, -3);
            }
            // Back from the pool: its own material again, and no hide left to switch it off.
            e->GetTransform().SetPosition({0, 0, 0});
            // The next pass calls Init again with no death in between, so Init also has to bear
            // being run twice in a row.
            e->Init();
            EXPECT_EQ(body->sharedMaterial, skin);
            EXPECT_FALSE(e->hider->IsHiding());
        }
    }
}

TEST_F(EnemyTest, ReusedBeforeItsHideEndedAnEnemyKeepsItsNewLife) {
    // ClearTeams switches enemies off at once while their hide is still running.
    BaseEnemy* e = Spawn(Enemy("Slime"));
    e->Die(nullptr);
    // Switched off by hand while the hide is still pending. Init must cancel that hide, or the
    // leftover would pull the new life below the floor or switch it off during the wait that
    // follows.
    e->GetGameObject().SetActive(false);
    e->GetTransform().SetPosition({0, 0, 0});
    e->Init();
    Seconds(5);
    EXPECT_TRUE(e->GetGameObject().ActiveSelf());
    EXPECT_TRUE(e->IsActive());
    EXPECT_FLOAT_EQ(e->GetTransform().Position().y, 0);

    // Killed again in the frame its last hide was stopped: it still sinks and goes off in time.
    e->Die(nullptr);
    // Die, Init and Die run with no frame between them. A stop that took effect only on the next
    // frame would end the new hide along with the old one, and the body would stay in the room.
    e->Init();
    e->Die(nullptr);
    EXPECT_TRUE(e->hider->IsHiding());
    // Measured against the hider's own duration, so the check follows the default delay if that
    // changes.
    Seconds(e->hider->HideDuration() - 0.1);
    EXPECT_TRUE(e->GetGameObject().ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(e->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(e->GetTransform().Position().y, -3);
}

// Piece i leaves at (i + 0.5) * 360 / count degrees from the splitter's forward: 90 and 270 for
// two pieces, 60, 180 and 300 for three. No piece flies straight ahead.
TEST_F(EnemyTest, PiecesFlyOutEvenlyAroundTheSplittersForwardWithItsDifficultyAndMoney) {
    struct Case {
        int count;
        std::vector<float> degrees;
    };
    for (const Case& c : {Case{2, {90, 270}}, Case{3, {60, 180, 300}}}) {
        SCOPED_TRACE(c.count);
        engine::TemplateRef piece = Enemy("Piece");
        engine::TemplateRef splitter = Enemy(
            "Splitter", {},
            {{{"type", "EnemySeporator"}, {"fields", {{"count", c.count}, {"kickForce", 5}}}}});
        BaseEnemy* parent = EnemiesController::Instance()->Get(splitter);
        parent->GetGameObject().GetComponent<EnemySeporator>()->enemyPrefab =
            engine::TemplateOf<BaseEnemy>(piece);
        // Facing +x, so every direction is turned a quarter from the plain case.
        parent->GetTransform().SetPositionAndRotation({3, 0, -2},
                                                      engine::Quaternion::Euler(0, 90, 0));
        // A Health value of 1 doubles the 10 of the piece template, hence the 20 expected of each
        // piece; the splitter's money of 4 is handed on undivided.
        const std::vector<ParamsManager::ParamValue> hard{{ParamTypes::Health, 1}};
        parent->Init(hard, 4);
        parent->Die(nullptr);
        const auto& pieces = *EnemiesController::Instance()->Instances(piece);
        ASSERT_EQ(pieces.size(), static_cast<size_t>(c.count));
        // Piece i is compared with degrees[i], so the check relies on the controller listing
        // instances in the order they were spawned.
        for (size_t i = 0; i < pieces.size(); ++i) {
            BaseEnemy* p = pieces[i].Get();
            EXPECT_TRUE(p->IsActive());
            EXPECT_EQ(p->GetTransform().Position(), (engine::Vector3{3, 0, -2}));
            EXPECT_FLOAT_EQ(p->DropMoney(), 4);
            EXPECT_FLOAT_EQ(p->Health.Max(), 20);
            // The cast holds because Enemy() gives each template a KickRecorder as its mover; a
            // template built in another way would make it undefined behaviour.
            auto& kicks = static_cast<KickRecorder*>(p->Mover())->kicks;
            ASSERT_EQ(kicks.size(), 1u);
            EXPECT_FLOAT_EQ(kicks[0].first, 5);
            // Angles run from +z towards +x, so x is the sine and z the cosine. The first of two
            // pieces leaves at 90 + 90 = 180 degrees, which is straight along -z.
            const float a = (c.degrees[i] + 90) * 3.14159265f / 180;
            EXPECT_NEAR(kicks[0].second.x, std::sin(a), 1e-4);
            EXPECT_NEAR(kicks[0].second.z, std::cos(a), 1e-4);
        }
    }
}

// enemyPrefab stays unset, so the splitter has to skip the spawning and still let the death run to
// its end.
TEST_F(EnemyTest, ASplitterWithoutAPieceTemplateJustDies) {
    BaseEnemy* e = Spawn(Enemy("Splitter", {}, {{{"type", "EnemySeporator"}}}));
    e->Die(nullptr);
    EXPECT_FALSE(e->IsAlive());
}

// The contact strike: only a living, active enemy with a weapon strikes, and only a foe's
// collider on layer 8.
TEST_F(EnemyTest, ContactStrikesOnlyLayerEightCollidersOfAnotherTeam) {
    struct Case {
        const char* name;
        int layer;
        int team;
        bool enemyDead;
        bool withUnit;
        bool strikes;
        bool trigger = false;
    };
    // Each later case differs from the first in a single condition, so a failure points at the
    // rule that broke.
    for (const Case c : {Case{"foe on layer 8", 8, 0, false, true, true},
                         Case{"foe on the enemy layer", 9, 0, false, true, false},
                         Case{"friend on layer 8", 8, 1, false, true, false},
                         Case{"dead enemy", 8, 0, true, true, false},
                         Case{"collider of no unit", 8, 0, false, false, false},
                         Case{"a foe's trigger, not its body", 8, 0, false, true, false, true}}) {
        SCOPED_TRACE(c.name);
        BaseEnemy* e = Spawn(Enemy("Slime"));
        // Die merely starts the hide and the object is still switched on here, so it is the lost
        // life that has to stop the strike.
        if (c.enemyDead) e->Die(nullptr);
        engine::GameObject& other = engine::GameObject::Create("Other");
        other.SetLayer(c.layer);
        auto& collider = other.AddComponent<engine::SphereCollider>();
        collider.SetTrigger(c.trigger);
        if (c.withUnit) {
            auto& unit = other.AddComponent<BaseUnit>();
            unit.SetTeam(c.team);
            unit.Init();
            // Set again after Init, so that the layer of the case is in force whatever Init did to
            // it.
            other.SetLayer(c.layer);
        }
        e->MeleeAttack(collider);
        auto* weapon = e->GetGameObject().GetComponentInChildren<StrikeRecorder>(true);
        EXPECT_EQ(weapon->strikes.size(), c.strikes ? 1u : 0u);
    }
    // Without a weapon nothing happens, and nothing breaks.
    BaseEnemy* bare = Spawn(engine::Templates::FromJson(
        engine::Json{{"name", "Bare"},
                     {"components", {{{"type", "BaseEnemy"}, {"fields", {{"team", 1}}}}}}},
        "Bare"));
    engine::GameObject& hero = engine::GameObject::Create("Hero");
    hero.SetLayer(8);
    bare->MeleeAttack(hero.AddComponent<engine::SphereCollider>());
}

TEST_F(EnemyTest, TheTriggerStrikesOnEnterAndOnEveryStepOfStay) {
    // The strikes come from real trigger events here, whereas the test above calls MeleeAttack
    // directly and needs no physics.
    engine::PhysicsSystem::Install(*engine);
    engine::TemplateRef slime = Enemy("Slime", {}, {{{"type", "Rigidbody"}}});
    BaseEnemy* e = Spawn(slime, {0, 0, 0});
    engine::GameObject& hero = engine::GameObject::Create("Hero");
    // The hero's centre is 0.3 from that of the trigger, inside its radius of 0.5, so the two
    // overlap from the first step.
    hero.GetTransform().SetPosition({0.3f, 0, 0});
    hero.AddComponent<engine::Rigidbody>();
    auto& heroUnit = hero.AddComponent<BaseUnit>();
    hero.AddComponent<engine::SphereCollider>();
    heroUnit.SetTeam(0);
    heroUnit.Init();
    hero.SetLayer(8);
    Seconds(0.2);
    auto* weapon = e->GetGameObject().GetComponentInChildren<StrikeRecorder>(true);
    // 0.2 s holds about ten physics steps of 0.02 s. Five strikes are more than a lone enter event
    // could give, with room for the steps lost at either end.
    EXPECT_GE(weapon->strikes.size(), 5u) << "enter, then stay on each step";
    for (Destroyable* d : weapon->strikes) EXPECT_EQ(d, &heroUnit);
}

}  // namespace EnemyTests
