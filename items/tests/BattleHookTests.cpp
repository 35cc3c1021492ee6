// What bonuses do to the hero and its targets once a battle applies them.

#include <gtest/gtest.h>

#include "ItemTestKit.h"
#include "combat/BaseUnit.h"
#include "combat/BuffsManager.h"
#include "combat/CombatTypes.h"
#include "combat/Dot.h"
#include "combat/ParamsManager.h"
#include "combat/PlayerUnit.h"
#include "items/DotBonusPreset.h"
#include "items/StunBonusPreset.h"
#include "items/UnitInfoAdditionPramBonusPreset.h"
#include "items/UnitPramBonusPreset.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Assets.h"
#include "platform/testing/EngineFixture.h"

using namespace Data::Items;

namespace {

class BattleHookTest : public engine::testing::EngineTest {
protected:
    Game::BaseUnit& MakeUnit(const char* name, int team) {
        engine::GameObject& go = engine::GameObject::Create(name);
        auto& unit = go.AddComponent<Game::BaseUnit>();
        unit.Health.SetMax(100);
        unit.Shield.SetMax(0);
        unit.SetTeam(team);
        unit.Init();
        return unit;
    }
    template <class T>
    static std::shared_ptr<T> Make(const std::string& name) {
        auto p = std::make_shared<T>();
        p->Name = name;
        return p;
    }
};

TEST_F(BattleHookTest, UnitParamBonusAddsAtEveryRestart) {
    Game::BaseUnit& hero = MakeUnit("Hero", 0);
    auto preset = Make<UnitPramBonusPreset>("Dodge");
    preset->type = Game::ParamTypes::DodgeChance;
    Bonus bonus(preset, 0.05f);
    bonus.Start(hero);  // nothing at start for this kind
    EXPECT_FLOAT_EQ((*hero.ParamsManager())[Game::ParamTypes::DodgeChance], 0.0f);
    bonus.ReStart(hero);
    bonus.ReStart(hero);
    EXPECT_FLOAT_EQ((*hero.ParamsManager())[Game::ParamTypes::DodgeChance], 0.1f);
    // A fresh unit init drops the deltas; the next restart adds the bonus once again.
    hero.Init();
    bonus.ReStart(hero);
    EXPECT_FLOAT_EQ((*hero.ParamsManager())[Game::ParamTypes::DodgeChance], 0.05f);
}

// The hero's record is made afresh for each run, so the bonus adds at every restart: once per
// record. Enemies carry no record and are left alone.
TEST_F(BattleHookTest, AdditionBonusAddsToTheHerosRecordAtEveryRestart) {
    auto& hero = engine::GameObject::Create("Hero").AddComponent<Game::PlayerUnit>();
    auto preset = Make<UnitInfoAdditionPramBonusPreset>("Money");
    preset->type = 2;
    Bonus bonus(preset, 0.15f);
    const auto money = Game::AdditionParamsType::MoneyBonus;
    bonus.Start(hero);  // nothing at start
    EXPECT_FLOAT_EQ(hero.UnitInfo().AdditionValue(money), 0.0f);
    bonus.ReStart(hero);
    EXPECT_FLOAT_EQ(hero.UnitInfo().AdditionValue(money), 0.15f);
    hero.UnitInfo() = Game::UnitInfo();  // the next run's record
    bonus.ReStart(hero);
    EXPECT_FLOAT_EQ(hero.UnitInfo().AdditionValue(money), 0.15f);

    Game::BaseUnit& enemy = MakeUnit("Enemy", 1);
    bonus.ReStart(enemy);  // no record to add to, and no crash
    auto bad = Make<UnitInfoAdditionPramBonusPreset>("Bad");
    bad->type = 99;
    Bonus(bad, 1.0f).ReStart(hero);
    EXPECT_FLOAT_EQ(hero.UnitInfo().AdditionValue(money), 0.15f);
}

TEST_F(BattleHookTest, DotBonusSetsTheTargetBurning) {
    engine::Random::Seed(8);
    Game::BaseUnit& hero = MakeUnit("Hero", 0);
    Game::BaseUnit& enemy = MakeUnit("Enemy", 1);
    auto preset = Make<DotBonusPreset>("Fire");
    preset->buffPreset = std::make_shared<Game::BuffPreset>();
    hero.ParamsManager()->AddParams(Game::ParamTypes::Damage, 0.5f);
    DotData sure{Game::Damage(4, Game::ElementType::Fire), 0.5f, 3, 1.0f};

    Game::Destroyable::HitInfo notAUnit(&enemy, 10.0f);
    preset->OnHit(nullptr, notAUnit, sure);
    EXPECT_FALSE(enemy.BuffsIfAny() && !enemy.BuffsIfAny()->ActiveBuffs().empty());

    Game::Destroyable::HitInfo hit(&enemy, 10.0f, &hero);
    preset->OnHit(nullptr, hit, sure);
    ASSERT_TRUE(enemy.BuffsIfAny());
    const auto& buffs = enemy.BuffsIfAny()->ActiveBuffs();
    ASSERT_EQ(buffs.size(), 1u);
    EXPECT_TRUE(dynamic_cast<const Game::Dot*>(buffs[0].get()));
    EXPECT_EQ(buffs[0]->Sender(), &hero);
    EXPECT_FLOAT_EQ(buffs[0]->Time(), 3.0f);
    // Ticks deal the rolled damage times the hero's damage parameter: 4 x 1.5 per 0.5 s.
    float before = enemy.Health.Value;
    Seconds(1.05);
    EXPECT_NEAR(before - enemy.Health.Value, 12.0f, 0.01f);

    DotData never = sure;
    never.Chance = -1;
    Game::BaseUnit& other = MakeUnit("Other", 1);
    Game::Destroyable::HitInfo miss(&other, 10.0f, &hero);
    preset->OnHit(nullptr, miss, never);
    EXPECT_FALSE(other.BuffsIfAny() && !other.BuffsIfAny()->ActiveBuffs().empty());
}

TEST_F(BattleHookTest, StunBonusFreezesAllButBosses) {
    Game::BaseUnit& hero = MakeUnit("Hero", 0);
    Game::BaseUnit& enemy = MakeUnit("Enemy", 1);
    Game::BaseUnit& boss = MakeUnit("Boss", 1);
    auto preset = Make<StunBonusPreset>("Stun");
    preset->buffPreset = std::make_shared<Game::BuffPreset>();
    StunBonusPreset::SetBossTest(
        [](const Game::Destroyable& d) { return d.GetGameObject().Name() == "Boss"; });
    StunData sure{1.0f, 0.5f};
    for (Game::BaseUnit* target : {&enemy, &boss}) {
        Game::Destroyable::HitInfo hit(target, 1.0f, &hero);
        preset->OnHit(nullptr, hit, sure);
    }
    StunBonusPreset::SetBossTest(nullptr);
    EXPECT_FALSE(enemy.IsActive());
    EXPECT_FLOAT_EQ(enemy.UnActiveTime(), 0.5f);
    ASSERT_TRUE(enemy.BuffsIfAny());
    EXPECT_EQ(enemy.BuffsIfAny()->ActiveBuffs().size(), 1u);
    EXPECT_TRUE(boss.IsActive());
    Seconds(0.6);
    EXPECT_TRUE(enemy.IsActive());
}

// A hit never reads a file: the buff look is loaded with the content, so a bonus whose look is
// missing (a fault the content check lists) does nothing on hit, quietly, however often.
TEST_F(BattleHookTest, HitsNeverLoadTheBuffLook) {
    Game::RegisterCombatTypes();
    Game::BaseUnit& hero = MakeUnit("Hero", 0);
    Game::BaseUnit& enemy = MakeUnit("Enemy", 1);
    auto dot = Make<DotBonusPreset>("Fire");
    dot->buffPresetPath = "Data/Items/Buffs/NoSuchLook";
    auto stun = Make<StunBonusPreset>("Stun");
    stun->buffPresetPath = "Data/Items/Buffs/NoSuchLook";
    DotData sureDot{Game::Damage(4, Game::ElementType::Fire), 0.5f, 3, 1.0f};
    StunData sureStun{1.0f, 0.1f};
    log->Clear();
    for (int i = 0; i < 50; ++i) {
        Game::Destroyable::HitInfo hit(&enemy, 1.0f, &hero);
        dot->OnHit(nullptr, hit, sureDot);
        stun->OnHit(nullptr, hit, sureStun);
    }
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(enemy.BuffsIfAny() && !enemy.BuffsIfAny()->ActiveBuffs().empty());
}

// The buff looks the shipped bonuses name are real assets of the buff kind.
TEST_F(BattleHookTest, ShippedHitBonusesFindTheirBuffPresets) {
    Game::RegisterCombatTypes();
    const auto& catalogue = Data::Items::testkit::Catalogue();
    for (const auto& name : {"FireDot", "FrostDot", "AcidDot", "ShockDot", "StunShot"}) {
        auto preset = catalogue.GetBonusPreset(name);
        ASSERT_TRUE(preset) << name;
        std::string path;
        std::shared_ptr<const Game::BuffPreset> loaded;
        if (auto dot = std::dynamic_pointer_cast<const DotBonusPreset>(preset)) {
            path = dot->buffPresetPath;
            loaded = dot->buffPreset;
        }
        if (auto stun = std::dynamic_pointer_cast<const StunBonusPreset>(preset)) {
            path = stun->buffPresetPath;
            loaded = stun->buffPreset;
        }
        EXPECT_TRUE(loaded) << name << ": loaded with the catalogue";
        ASSERT_FALSE(path.empty()) << name;
        EXPECT_TRUE(engine::Assets::Load<Game::BuffPreset>(path)) << path;
    }
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

}  // namespace
