// The hero: its maxima, its build from a run's record, item bonuses and perks over re-inits, the
// door heal, the run's experience with its level-up sequence, and the resurrection.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "combat/CombatTypes.h"
#include "combat/ILevelUpUi.h"
#include "combat/PerksChecker.h"
#include "combat/PlayerMover.h"
#include "combat/PlayerUnit.h"
#include "combat/Ressurection.h"
#include "combat/ShieldObject.h"
#include "combat/TeleportEffect.h"
#include "combat/UnitLevel.h"
#include "combat/tests/BattleMap.h"
#include "items/Armor.h"
#include "items/Backpack.h"
#include "items/BonusPreset.h"
#include "items/Skins.h"
#include "items/UnitLevels.h"
#include "perks/BasePerk.h"
#include "perks/Perks.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/FrameRenderer.h"
#include "weapons/WeaponController.h"

namespace CombatTests {
namespace {

using AType = AdditionParamsType;
using Slot = UnitInfo::Slot;
using ItemType = Data::Items::Item::ItemType;

// Counts the battle hooks it gets.
struct CountingPreset : Data::Items::BonusPreset {
    // The hooks that count are const, so the counters have to be mutable. Init is expected to call
    // both hooks the first time and just the restart hook on later runs.
    mutable int starts = 0, restarts = 0;
    Data::Items::Bonus Create(float, Data::Items::Item&) const override { return {}; }
    std::string InventoryText(const Data::Items::Bonus::Value&) const override { return {}; }
    void InitUnit(BaseUnit&, const Data::Items::Bonus::Value&) const override { ++starts; }
    void ReInitUnit(BaseUnit&, const Data::Items::Bonus::Value&) const override { ++restarts; }

protected:
    void ReadFields(const Data::Items::ContentFields&) override {}
};

// A perk that adds to the hero's record, as the additional-parameter perks do: on taking it and
// on every re-hook.
struct RecordPerk : Data::Perks::BasePerk {
    std::string name = "RecordPerk";
    float health = 25;
    const std::string& Name() const override { return name; }
    // Taking the perk goes through the same path as a re-hook, so the 25 lands in whichever record
    // the hero holds at that moment. Two calls on one record would add 50; the sum stays right
    // because Init brings a new record before re-hooking.
    void Add(ParamsManager& m) override { ReInit(m); }
    // Removal takes nothing back: the health already added stays in the record until the next Init
    // replaces it.
    void Remove(ParamsManager&) override {}
    void ReInit(ParamsManager& m) override {
        // A manager whose unit is not a PlayerUnit is left alone, since the cast then gives null.
        if (auto* hero = dynamic_cast<PlayerUnit*>(m.UnitController()))
            hero->UnitInfo().GetAdditionParam(AType::Health)->Value += health;
    }
};

// Stands in for the perk window and the experience display. It keeps the arguments of each call in
// order, so a test can check what was shown and answer a window later through Choose. The open
// flag is what the code under test reads through IsActive, and tests may also set it by hand.
struct LevelUpUiRecorder : ILevelUpUi {
    struct Window {
        std::vector<PerkPtr> perks;
        std::string title;
        std::function<void()> onSelect;
    };
    std::vector<Window> windows;
    std::vector<int> levels;
    std::vector<float> fills;
    bool open = false;
    bool IsActive() const override { return open; }
    void Show(const std::vector<PerkPtr>& perks, const std::string& title,
              std::function<void()> onSelect) override {
        // The callback is stored for good rather than dropped once used, which lets a test call it
        // a second time.
        windows.push_back({perks, title, std::move(onSelect)});
        open = true;
    }
    void ShowLevel(int level) override { levels.push_back(level); }
    void ShowExp(float fill) override { fills.push_back(fill); }
    // The player picks: the window closes, then calls back.
    void Choose() {
        // The flag is cleared before the callback runs, so code reached from the callback already
        // sees the window as closed. At least one window must have been shown, as back() on an
        // empty vector is undefined.
        open = false;
        windows.back().onSelect();
    }
};

class PlayerUnitTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        engine::RegisterPhysicsTypes();
        engine::RegisterAnimationTypes();
        engine::FrameRenderer::RegisterTypes();
        RegisterCombatTypes();
        Data::RegisterProgressionTypes();
        Tollvane::Localizator::LoadTable(
            "Key\tEnglish\ndodge\t<dodge>\nresist\t<resist>\nlevelUp\tLevel up!\n");
        // The fixture keeps ownership of the recorder and only its address is handed over, so
        // TearDown has to clear it before the member is destroyed.
        ILevelUpUi::SetCurrent(&ui);
        // No perks until a test offers some: a level-up then opens no window.
        Data::Perks::Perks::SetInstance(perks);
        // A fatal failure here makes the framework skip the test body, which matters because
        // several tests dereference this table without checking it.
        ASSERT_NE(Data::UnitLevels::Instance(), nullptr);
    }
    void TearDown() override {
        ILevelUpUi::SetCurrent(nullptr);
        Data::Perks::Perks::SetInstance(nullptr);
        CombatTest::TearDown();
    }

    // Returns a hero that has not been initialised yet, so a test can still add components or
    // listeners that Init should find. The scene object owns both components; the reference is
    // valid until that object is destroyed.
    PlayerUnit& MakeHero() {
        engine::GameObject& go = engine::GameObject::Create("Hero");
        go.AddComponent<PlayerMover>();
        return go.AddComponent<PlayerUnit>();
    }
    static std::shared_ptr<Data::Items::Armor> Armor(int health, float speed = 5) {
        auto a = std::make_shared<Data::Items::Armor>();
        a->Type = ItemType::Armor;
        a->Health = health;
        a->MoveSpeed = speed;
        return a;
    }
    static std::shared_ptr<Data::Items::Backpack> Pack(int health, int shield) {
        auto b = std::make_shared<Data::Items::Backpack>();
        b->Type = ItemType::Backpack;
        b->Health = health;
        b->Shield = shield;
        // The recharge test waits for the sum of these two times, so changing either one means
        // changing its expected values as well.
        b->ShieldReloadDelay = 3;
        b->ShieldReloadTime = 4;
        return b;
    }
    static UnitInfo Info(std::vector<Slot> slots = {}) {
        return UnitInfo("Hero", Data::Skin{}, 0, std::move(slots));
    }
    static Slot Wear(std::shared_ptr<Data::Items::Item> item, const char* name) {
        Slot s;
        s.Name = name;
        // The type must be read before the next lines move the pointer into the slot; afterwards
        // item is null.
        s.Type = item->Type;
        s.Item = std::move(item);
        return s;
    }
    LevelUpUiRecorder ui;
    // Shared with the registry set in SetUp, so filling Items during a test changes what the next
    // level-up offers.
    std::shared_ptr<Data::Perks::Perks> perks = std::make_shared<Data::Perks::Perks>();
};

// Each case builds its own unit and states the maxima it must end with. The lambdas spell out the
// reference return type because a deduced one would be a value, while the checks need the unit
// that lives in the scene.
TEST_F(PlayerUnitTest, MaximaFromBaseAdditionsItemsAndParameters) {
    struct Case {
        const char* name;
        std::function<BaseUnit&()> make;
        float health, shield;
    };
    const std::vector<Case> cases{
        {"enemy 200 x Health 1.5, refreshed twice",
         [&]() -> BaseUnit& {
             BaseUnit& enemy = MakeUnit(200);
             enemy.ParamsManager()->AddParams(ParamTypes::Health, 0.5f);  // refreshes
             // A second refresh has to start from the base again: 200 x 1.5 is 300, whereas
             // multiplying the current maximum would give 450.
             enemy.RefreshMaxHealth();
             return enemy;
         },
         300, 0},
        {"50 + addition 20 + armour 100 + backpack 30/40",
         [&]() -> BaseUnit& {
             PlayerUnit& hero = MakeHero();
             UnitInfo info = Info({Wear(Armor(100), "Body"), Wear(Pack(30, 40), "Back")});
             info.GetAdditionParam(AType::Health)->Value = 20;
             // The four sources add up on the hero's base of 50: 50 + 20 + 100 + 30 = 200 health.
             // The shield has the backpack's 40 alone.
             hero.Init(std::move(info), {});
             return hero;
         },
         200, 40},
        {"Health parameter 0",
         [&]() -> BaseUnit& {
             PlayerUnit& hero = MakeHero();
             UnitInfo info = Info();
             // Record values are added to a parameter that starts at 1, so -1 brings the factor to
             // 0. The product 50 x 0 would leave no health at all, and the maximum is held at 1
             // instead.
             info.ParamValues.push_back({ParamTypes::Health, -1});
             hero.Init(std::move(info), {});
             return hero;
         },
         1, 0},
        {"damaged additions never go below nothing",
         [&]() -> BaseUnit& {
             PlayerUnit& hero = MakeHero();
             UnitInfo info = Info();
             // The sums would be 50 - 500 = -450 for health and -5 for the shield. The two floors
             // differ: health stops at 1, the shield at 0.
             info.GetAdditionParam(AType::Health)->Value = -500;
             info.GetAdditionParam(AType::Shield)->Value = -5;
             hero.Init(std::move(info), {});
             return hero;
         },
         1, 0},
    };
    for (const Case& c : cases) {
        BaseUnit& unit = c.make();
        EXPECT_FLOAT_EQ(unit.Health.Max(), c.health) << c.name;
        EXPECT_FLOAT_EQ(unit.Shield.Max(), c.shield) << c.name;
    }
}

TEST_F(PlayerUnitTest, InitWearsTheItemsAppliesTheRecordAndReadiesItsParts) {
    PlayerUnit& hero = MakeHero();
    // Added before Init, which is the call expected to find the controller and make the hero its
    // owner.
    auto& aim = hero.GetGameObject().AddComponent<WeaponController>();
    auto counting = std::make_shared<CountingPreset>();
    auto armor = Armor(100, 6.5f);
    armor->Bonuses.push_back(Data::Items::Bonus(counting, 0.0f));
    Slot kept;  // an unreadable stored item: no item, whatever the text
    kept.Name = "Back";
    kept.Type = ItemType::Backpack;
    kept.KeptText = "{\"broken";
    UnitInfo info = Info({Wear(armor, "Body"), kept});
    info.Team = 0;
    // Both are additions to a starting value of 1, giving 1.25 and 1.1. The 1.1 in the log is this
    // multiplier, separate from the 6.5 that the armour gives the mover.
    info.ParamValues = {{ParamTypes::Damage, 0.25f}, {ParamTypes::MoveSpeed, 0.1f}};
    info.GetAdditionParam(AType::ExperienceBonus)->Value = 0.5f;
    int heals = 0;
    // Attached before Init so that the heal raised during Init itself is counted.
    hero.OnHeal.AddListener([&](Alive*, Destroyable*, float) { ++heals; });
    hero.Init(info, [] { return engine::Vector3{1, 0, 0}; });

    EXPECT_EQ(hero.Team(), 0);
    // The base 50 plus the armour's 100; the unreadable backpack contributes nothing to either
    // maximum.
    EXPECT_FLOAT_EQ(hero.Health.Max(), 150);
    EXPECT_FLOAT_EQ(hero.Health.Value, 150);
    EXPECT_EQ(heals, 1);  // displays refresh
    EXPECT_FLOAT_EQ((*hero.ParamsManager())[ParamTypes::Damage], 1.25f);
    EXPECT_FLOAT_EQ(hero.Mover()->defaultSpeed, 6.5f);  // the armour's speed replaces the default
    EXPECT_EQ(hero.Mover()->moveDirection().x, 1);
    EXPECT_EQ(aim.Owner(), &hero);  // the weapon controller is initialised with the hero
    ASSERT_NE(hero.UnitLevel(), nullptr);
    EXPECT_EQ(hero.UnitLevel()->Level(), 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Player Init"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info,
                              "maxHealth: 150, speed: 1.1, shootSpeed: 1, damage: 1.25, expBonus: 0.5"));
    EXPECT_EQ(counting->starts, 1);
    EXPECT_EQ(counting->restarts, 1);

    // The next run: bonuses start once per hero, restart every time; the level survives.
    hero.UnitLevel()->AddExp(10);
    hero.Init(info, {});
    EXPECT_EQ(counting->starts, 1);
    EXPECT_EQ(counting->restarts, 2);
    EXPECT_FLOAT_EQ(hero.UnitLevel()->TotalExpEarned(), 15);
    EXPECT_FLOAT_EQ((*hero.ParamsManager())[ParamTypes::Damage], 1.25f);  // not doubled
    // A second Init must reuse the level component it finds; adding another would split the
    // experience between two of them.
    EXPECT_EQ(hero.GetGameObject().GetComponents<UnitLevel>().size(), 1u);
}

// Checks how many child bodies the hero has after two runs with the same skin. A body made at each
// Init would give two children in the first case, and a refused model must leave none and name
// itself in a warning.
TEST_F(PlayerUnitTest, TheSkinModelIsMadeOnceAndABadOneIsRefused) {
    struct Case {
        const char* model;
        int bodies;
    };
    for (const Case& c : std::vector<Case>{{"skins/Ranger", 1},
                                           {"effects/Teleport", 0},  // no SkinController
                                           {"no/such/model", 0}}) {
        PlayerUnit& hero = MakeHero();
        UnitInfo info = Info();
        info.Skin.Name = "Test";
        info.Skin.Model = c.model;
        hero.Init(info, {});
        hero.Init(info, {});  // the next run keeps the body it has
        Frames(1);
        EXPECT_EQ(hero.GetTransform().ChildCount(), c.bodies) << c.model;
        if (c.bodies) {
            auto* skin = hero.GetGameObject().GetComponentInChildren<SkinController>(true);
            ASSERT_NE(skin, nullptr);
            EXPECT_FLOAT_EQ(skin->GetTransform().LocalPosition().y, -0.04f);
        } else {
            // The log is kept across the cases, but the model names differ, so a warning from an
            // earlier case cannot satisfy this check.
            EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, c.model)) << c.model;
        }
        engine::DestroyImmediate(hero.GetGameObject());
    }
}

TEST_F(PlayerUnitTest, BackpackSetsTheShieldsReloadAndTheRechargerRuns) {
    PlayerUnit& hero = MakeHero();
    hero.Init(Info({Wear(Pack(0, 40), "Back")}), {});
    EXPECT_FLOAT_EQ(hero.Shield.ReloadDelay, 3);
    EXPECT_FLOAT_EQ(hero.Shield.ReloadTime, 4);
    HitInfo hit = MakeHit(hero, 30, HitSource::Range);
    hero.Hit(hit);
    // Proves that the hit really took something from the shield; without it the final check would
    // pass even if nothing recharged.
    ASSERT_LT(hero.Shield.Value, 40);
    // The delay of 3 s and the full reload time of 4 s, with half a second to spare.
    Seconds(3 + 4 + 0.5);
    EXPECT_FLOAT_EQ(hero.Shield.Value, 40);
}

// Re-inits take a fresh record; what perks and item bonuses add must land in that one.
TEST_F(PlayerUnitTest, PerksAndAdditionBonusesCountAgainAtEveryRun) {
    PlayerUnit& hero = MakeHero();
    hero.Init(Info(), {});
    auto perk = std::make_shared<RecordPerk>();
    hero.ParamsManager()->AddPerk(perk);
    // Taking the perk changes the record but the test asks for the new maximum explicitly: 50 + 25
    // = 75.
    hero.RefreshMaxHealth();
    EXPECT_FLOAT_EQ(hero.Health.Max(), 75);
    hero.Init(Info(), {});  // the perk re-hooks into the new record before the maxima
    // Exactly one addition is in the new record. Carrying the old record over would show 50 here
    // and a maximum of 100.
    EXPECT_FLOAT_EQ(hero.UnitInfo().AdditionValue(AType::Health), 25);
    EXPECT_FLOAT_EQ(hero.Health.Max(), 75);
    EXPECT_FLOAT_EQ(hero.Health.Value, 75);
}

// Each hero has 50 + 50 = 100 health and loses 40, so 60 is the starting point for the door: 10
// lifts it to 70, while 0 and -10 must leave it alone. The fatal hit of 1000 leaves 0, which a
// heal must not raise.
TEST_F(PlayerUnitTest, DoorHealsOnlyALivingHeroByAPositiveValue) {
    Game::MapInfo& map = PlaceMap();
    struct Case {
        const char* name;
        float healOnDoor;
        bool dead;
        float expect;
    };
    for (const Case& c : std::vector<Case>{{"heals", 10, false, 70},
                                           {"nothing at 0", 0, false, 60},
                                           {"nothing below 0", -10, false, 60},
                                           {"the dead stay dead", 10, true, 0}}) {
        PlayerUnit& hero = MakeHero();
        UnitInfo info = Info({Wear(Armor(50), "Body")});
        info.GetAdditionParam(AType::HealOnDoor)->Value = c.healOnDoor;
        hero.Init(std::move(info), {});
        HitInfo hit = MakeHit(hero, c.dead ? 1000 : 40, HitSource::None);
        hero.Hit(hit);
        NextRoom();
        EXPECT_FLOAT_EQ(hero.Health.Value, c.expect) << c.name;
        // Destroyed at once, not at the end of the frame, so that this hero has left the room
        // event before the next case uses the same map.
        engine::DestroyImmediate(hero.GetGameObject());
    }
    EXPECT_EQ(map.OnRoomChange.Count(), 0u) << "the destroyed heroes are no longer listening";
}

TEST_F(PlayerUnitTest, TheDoorHealJoinsEachMapOnceAndAMapBuiltAfterTheHeroAtTheNextInit) {
    PlayerUnit& hero = MakeHero();
    auto withHeal = [] {
        UnitInfo info = Info({Wear(Armor(50), "Body")});
        info.GetAdditionParam(AType::HealOnDoor)->Value = 10;
        return info;
    };
    hero.Init(withHeal(), {});  // no map yet
    Game::MapInfo& map = PlaceMap();
    // Placing a map does not reach back to a hero that is already initialised; the listener is
    // added by the next Init.
    EXPECT_EQ(map.OnRoomChange.Count(), 0u);
    hero.Init(withHeal(), {});  // the next run
    // Repeats Init on the same map. A second listener would heal twice and end at 80 instead of
    // 70.
    hero.Init(withHeal(), {});
    EXPECT_EQ(map.OnRoomChange.Count(), 1u);
    HitInfo hit = MakeHit(hero, 40, HitSource::None);
    hero.Hit(hit);
    NextRoom();
    EXPECT_FLOAT_EQ(hero.Health.Value, 70) << "healed once";
    engine::DestroyImmediate(map.GetGameObject());
    engine::DestroyImmediate(hero.GetGameObject());  // after its map: nothing to leave
}

TEST_F(PlayerUnitTest, ExperienceGainsTheBonusAndStopsAtTheTopLevel) {
    PlayerUnit& hero = MakeHero();
    UnitInfo info = Info();
    info.GetAdditionParam(AType::ExperienceBonus)->Value = 0.25f;
    hero.Init(std::move(info), {});
    UnitLevel& bonused = *hero.UnitLevel();
    // The bonus of 0.25 turns 40 into 50 banked points.
    bonused.AddExp(40);
    EXPECT_FLOAT_EQ(bonused.TotalExpEarned(), 50);
    // Amounts that are not positive must not change the total. NaN needs its own guard, since
    // adding it once would make the total NaN from then on.
    for (float bad : {-30.0f, 0.0f, std::nanf("")}) bonused.AddExp(bad);
    EXPECT_FLOAT_EQ(bonused.TotalExpEarned(), 50);
    EXPECT_TRUE(bonused.LevelUpPending());
    engine::DestroyImmediate(hero.GetGameObject());  // its level-up goes with it

    // An empty offer skips every window: one level per 2 s up to the top. Landing exactly on
    // the last threshold makes the top level's fill 0/0 unless it is taken as full.
    PlayerUnit& other = MakeHero();
    other.Init(Info(), {});
    UnitLevel& level = *other.UnitLevel();
    level.AddExp(Data::UnitLevels::Instance()->Experience.back());
    const int top = Data::UnitLevels::Instance()->MaxLevel();
    // Going from level 1 to the top takes top - 1 waits of 2 s, so top waits of 2.1 s leave room
    // to spare.
    Seconds(2.1 * top);
    EXPECT_EQ(level.Level(), top);
    // Level 1 is where the hero starts and is not announced; the display receives 2, 3 and so on
    // up to the top.
    EXPECT_EQ(static_cast<int>(ui.levels.size()), top - 1);
    for (size_t i = 0; i < ui.levels.size(); ++i) EXPECT_EQ(ui.levels[i], static_cast<int>(i) + 2);
    ASSERT_FALSE(ui.fills.empty());
    EXPECT_FLOAT_EQ(ui.fills.back(), 1);  // full at the top, not 0/0
    EXPECT_FLOAT_EQ(level.ExpFill(), 1);
    const float banked = level.TotalExpEarned();
    level.AddExp(500);
    EXPECT_FLOAT_EQ(level.TotalExpEarned(), banked);  // lost at the top level

    // The next run starts from the bottom again.
    level.ResetExp();
    EXPECT_EQ(level.Level(), 1);
    EXPECT_FLOAT_EQ(level.TotalExpEarned(), 0);
}

// Follows two level-ups that come from a single gain. Each one waits two seconds, raises the
// level, heals and opens a window, and the second wait may begin only after the first window's
// callback. Health shows the heals: 100 - 30 = 70, then 75, then 80.
TEST_F(PlayerUnitTest, OneLumpPastTwoThresholdsOpensTwoWindowsInTurn) {
    PlayerUnit& hero = MakeHero();
    UnitInfo info = Info({Wear(Armor(50), "Body")});
    info.GetAdditionParam(AType::HealOnLevelUp)->Value = 5;
    hero.Init(std::move(info), {});
    HitInfo hit = MakeHit(hero, 30, HitSource::None);
    hero.Hit(hit);
    // The only perk there is: one entry of the three rolled, the others none.
    perks->Items = {std::make_shared<RecordPerk>()};
    const auto& table = *Data::UnitLevels::Instance();
    UnitLevel& level = *hero.UnitLevel();
    // Experience[0] is the total needed for level 2 and Experience[1] the one for level 3, so one
    // point above the latter covers both.
    level.AddExp(table.Experience[1] + 1);  // two thresholds at once
    EXPECT_TRUE(level.LevelUpPending());
    EXPECT_EQ(texts.shown.back().kind, "Level up!");
    // The checks at 1.9 s and 2.1 s enclose the two-second wait from both sides.
    Seconds(1.9);
    EXPECT_EQ(level.Level(), 1);
    Seconds(0.2);
    EXPECT_EQ(level.Level(), 2);
    ASSERT_EQ(ui.windows.size(), 1u);
    EXPECT_EQ(ui.windows[0].title, "LEVEL UP!");
    EXPECT_EQ(ui.windows[0].perks.size(), 1u);  // empty entries are not offered
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Level up to 2: perks offered: RecordPerk"));
    EXPECT_FLOAT_EQ(hero.Health.Value, 75);     // healed on the level-up
    // While the window waits, more experience starts nothing.
    level.AddExp(1);
    EXPECT_FALSE(level.LevelUpPending());
    Seconds(5);
    EXPECT_EQ(ui.windows.size(), 1u);
    // Even when the window already reads as closed, its callback must come first.
    ui.open = false;
    level.AddExp(1);
    EXPECT_FALSE(level.LevelUpPending());

    ui.Choose();
    EXPECT_TRUE(level.LevelUpPending());
    // By now the second level-up is already waiting. If this repeated call counted as a new
    // choice, it could disturb that wait or start another one.
    ui.windows[0].onSelect();  // a second call of the same callback does nothing more
    Seconds(2.1);
    EXPECT_EQ(level.Level(), 3);
    ASSERT_EQ(ui.windows.size(), 2u);
    EXPECT_FLOAT_EQ(hero.Health.Value, 80);
    // The total is now three points above the second threshold, which does not reach the third
    // one, so closing the window starts no new wait.
    ui.Choose();  // nothing left to reach
    EXPECT_FALSE(level.LevelUpPending());
    Seconds(3);
    EXPECT_EQ(level.Level(), 3);
    EXPECT_EQ(ui.windows.size(), 2u);
    EXPECT_EQ(ui.levels, (std::vector<int>{2, 3}));
}

TEST_F(PlayerUnitTest, WithoutAPerkWindowTheLevelUpsGoOnAndLogEachOffer) {
    ILevelUpUi::SetCurrent(nullptr);  // the do-nothing window of a headless run
    PlayerUnit& hero = MakeHero();
    hero.Init(Info(), {});
    perks->Items = {std::make_shared<RecordPerk>()};
    UnitLevel& level = *hero.UnitLevel();
    // Enough for two levels at once. With no window to wait for, the second level-up has to follow
    // without anyone calling back.
    level.AddExp(Data::UnitLevels::Instance()->Experience[1] + 1);
    Seconds(2.1);
    EXPECT_EQ(level.Level(), 2);
    Seconds(2.1);
    EXPECT_EQ(level.Level(), 3);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Level up to 2: perks offered: RecordPerk"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Level up to 3: perks offered: RecordPerk"));
    EXPECT_FALSE(level.LevelUpPending());
    // Nothing was chosen for the player.
    const auto* held = hero.ParamsManager()->Perks();
    // The list may be null when no perk was ever added, so both null and empty count as holding
    // none.
    EXPECT_TRUE(!held || held->empty());
}

TEST_F(PlayerUnitTest, LevelUpWaitsInRealTimeWhileGameTimeIsFrozen) {
    PlayerUnit& hero = MakeHero();
    hero.Init(Info(), {});
    engine::Time::PushFreeze();
    // Exactly the first threshold, which shows that reaching it is enough and no extra point is
    // needed.
    hero.UnitLevel()->AddExp(Data::UnitLevels::Instance()->Experience[0]);
    Seconds(2.1);
    EXPECT_EQ(hero.UnitLevel()->Level(), 2);
    // The freeze is static state shared with later tests, so it has to be undone here. The check
    // above is an EXPECT because a failing ASSERT would return before this line.
    engine::Time::PopFreeze();
}

TEST_F(PlayerUnitTest, ResurrectionShieldTurnsSourcedHitsAwayForTwoRealSeconds) {
    auto& res = engine::GameObject::Create("Ressurection").AddComponent<Ressurection>();
    res.shieldPrefab = engine::Templates::Get("shields/ResurrectionShield");
    res.effectPrefab = engine::Templates::Get("effects/Resurrection");
    PlayerUnit& hero = MakeHero();
    hero.Init(Info({Wear(Armor(50), "Body")}), {});
    HitInfo kill = MakeHit(hero, 1000, HitSource::None);
    hero.Hit(kill);
    ASSERT_FALSE(hero.IsAlive());
    res.Ressurect(nullptr);  // ignored
    res.Ressurect(&hero);
    // The hero comes back with its full maximum, 50 + 50 from the armour.
    EXPECT_FLOAT_EQ(hero.Health.Value, 100);
    EXPECT_EQ(effects.shown, (std::vector<std::string>{"effects/Resurrection"}));
    ShieldObject* shield = hero.GetGameObject().GetComponentInChildren<ShieldObject>();
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->Team(), hero.Team());
    engine::Time::PushFreeze();  // the shield's time is real time
    Seconds(1.9);
    HitInfo shot = MakeHit(hero, 20, HitSource::Range);
    hero.Hit(shot);
    EXPECT_FLOAT_EQ(hero.Health.Value, 100);
    // This brings the total to 2.1 s, just past the shield's time. The armour then returns to 0
    // and the same 20-point shot, turned away at 1.9 s, lowers health to 80.
    Seconds(0.2);
    engine::Time::PopFreeze();
    EXPECT_FLOAT_EQ((*hero.ParamsManager())[ParamTypes::Armor], 0);
    HitInfo after = MakeHit(hero, 20, HitSource::Range);
    hero.Hit(after);
    EXPECT_FLOAT_EQ(hero.Health.Value, 80);
}

TEST_F(PlayerUnitTest, ResurrectionTimerLeavesAShieldAlreadyGoneAlone) {
    PlaceMap();
    auto& res = engine::GameObject::Create("Ressurection").AddComponent<Ressurection>();
    res.shieldPrefab = engine::Templates::Get("shields/ResurrectionShield");
    PlayerUnit& hero = MakeHero();
    hero.Init(Info(), {});
    res.Ressurect(&hero);
    EXPECT_FLOAT_EQ((*hero.ParamsManager())[ParamTypes::Armor], 1);
    Seconds(1);
    NextRoom();  // the next room takes the shield down early
    Frames(2);
    EXPECT_EQ(hero.GetGameObject().GetComponentInChildren<ShieldObject>(), nullptr);
    EXPECT_FLOAT_EQ((*hero.ParamsManager())[ParamTypes::Armor], 0);
    // In total 2.5 s have passed, so the two-second timer has run out on a shield that is already
    // gone. Taking the armour back a second time would leave -1.
    Seconds(1.5);
    EXPECT_FLOAT_EQ((*hero.ParamsManager())[ParamTypes::Armor], 0);
    EXPECT_FALSE(log->Contains("exception"));
}

// Checks the template's parts before Init and the assembled hero after it. The comparisons with
// null are fatal where the next line dereferences the pointer.
TEST_F(PlayerUnitTest, CreateCopiesTheHeroTemplate) {
    EXPECT_EQ(PlayerUnit::AssetPath(), "Game/PlayerUnit");
    PlayerUnit& hero = PlayerUnit::Create();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Game.PlayerUnit created from resource."));
    engine::GameObject& go = hero.GetGameObject();
    EXPECT_FLOAT_EQ(hero.baseHealth, 50);
    EXPECT_EQ(go.Layer(), 8);
    EXPECT_NE(go.GetComponent<engine::CapsuleCollider>(), nullptr);
    EXPECT_NE(go.GetComponent<PlayerMover>(), nullptr);
    EXPECT_NE(go.GetComponent<ParamsManager>(), nullptr);
    ASSERT_NE(go.GetComponent<UnitLevel>(), nullptr);
    EXPECT_TRUE(go.GetComponent<UnitLevel>()->levelUpEffect);
    ASSERT_NE(go.GetComponent<TeleportEffect>(), nullptr);
    hero.Init(Info(), {});
    EXPECT_EQ(hero.TeleportEffect(), go.GetComponent<TeleportEffect>());
    hero.TeleportEffect()->Show();
    EXPECT_EQ(effects.shown, (std::vector<std::string>{"effects/Teleport"}));
    EXPECT_FLOAT_EQ(hero.Health.Max(), 50);
    // The battle scene's resurrection comes from its template too.
    Ressurection* res = Ressurection::Instance();
    ASSERT_NE(res, nullptr);
    EXPECT_TRUE(res->shieldPrefab);
    EXPECT_FLOAT_EQ(res->shieldTimer, 2);
}

TEST_F(PlayerUnitTest, PerksCheckerGivesItsPerksASecondLater) {
    PlayerUnit& hero = MakeHero();
    hero.Init(Info(), {});
    auto& checker = hero.GetGameObject().AddComponent<PerksChecker>();
    // The null entry must be skipped, which is why a single perk is expected at the end.
    checker.perks = {std::make_shared<RecordPerk>(), nullptr};
    // At 0.9 s nothing may have been given yet; the further 0.2 s carries the clock past the
    // one-second delay.
    Seconds(0.9);
    const auto* held = hero.ParamsManager()->Perks();
    EXPECT_TRUE(!held || held->empty());
    Seconds(0.2);
    ASSERT_NE(hero.ParamsManager()->Perks(), nullptr);
    EXPECT_EQ(hero.ParamsManager()->Perks()->size(), 1u);
}

}  // namespace
}  // namespace CombatTests
