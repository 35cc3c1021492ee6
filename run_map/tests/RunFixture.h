/*
 * Sets up a battle that tests can drive by hand. SetUp makes the recorders current before it
 * creates the hero and the run state, so that both find them in place, and TearDown withdraws them
 * before the base fixture closes. A test then spawns enemies through the pool, kills them with
 * single hits, and reads the outcome from the recorders and from the run state.
 */
#pragma once
// A battle without its windows and map: recorders stand in for them, the hero is a plain unit
// of team 0 and the enemies come from the pool.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "combat/ICameraShaker.h"
#include "combat/PlayerUnit.h"
#include "combat/UnitLevel.h"
#include "enemies/EnemySeporator.h"
#include "enemies/tests/EnemyFixture.h"
#include "platform/core/Time.h"
#include "run_map/GameInfo.h"
#include "run_map/IBattleWindows.h"
#include "run_map/IMapState.h"

namespace RunTests {

using namespace Game;
using HitInfo = Destroyable::HitInfo;

// The first two fields are answers a test may change between steps; the counters tell how often
// the run state called.
struct MapRecorder : IMapState {
    std::optional<float> expMultiply = 1.0f;
    bool spawnEnd = true;
    int allEnemiesDead = 0;
    int stopSpawning = 0;
    int clearCollectables = 0;
    std::function<void()> onAllDead;
    std::optional<float> ExpMultiply() const override { return expMultiply; }
    bool SpawnEnd() const override { return spawnEnd; }
    void AllEnemiesDead() override {
        // Counted before the hook runs, so a hook that ends the battle already sees the call
        // recorded.
        ++allEnemiesDead;
        if (onAllDead) onAllDead();
    }
    void StopSpawning() override { ++stopSpawning; }
    void ClearCollectables() override { ++clearCollectables; }
};

struct WindowsRecorder : IBattleWindows {
    std::vector<std::string> shown;
    void ShowGameOver(bool success) override {
        shown.push_back(success ? "game over: success" : "game over: failure");
    }
    void ShowRessurect() override { shown.push_back("ressurect"); }
    void WriteProgress() override { shown.push_back("progress"); }
    void ShowGameMenu() override { shown.push_back("menu"); }
};

struct KillShakes : ICameraShaker {
    int kills = 0;
    void ShowKill() override { ++kills; }
};

class RunTest : public EnemyTests::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        IMapState::SetCurrent(&map);
        IBattleWindows::SetCurrent(&windows);
        ICameraShaker::SetCurrent(&shakes);
        engine::GameObject& h = engine::GameObject::Create("Hero");
        h.SetLayer(8);
        hero = &h.AddComponent<PlayerUnit>();
        hero->Init(UnitInfo("Hero", Data::Skin{}, 0, {}), {});
        info = &engine::GameObject::Create("GameInfo").AddComponent<GameInfo>();
        info->Init(hero);
    }
    void TearDown() override {
        // The recorders are members of the fixture, so the global pointers must be cleared before
        // they die with it.
        IMapState::SetCurrent(nullptr);
        IBattleWindows::SetCurrent(nullptr);
        ICameraShaker::SetCurrent(nullptr);
        EnemyTest::TearDown();
    }

    // A kill by a direct hit from the given unit.
    static void Kill(Destroyable& victim, Destroyable* by) {
        // The damage is far beyond the health of the enemies used here, so one hit is enough.
        HitInfo hit(&victim, 1.0e6f, by);
        hit.Source = Destroyable::HitSource::Range;
        victim.Hit(hit);
    }
    BaseEnemy* SpawnWith(const engine::TemplateRef& t, float money, engine::Vector3 at = {}) {
        BaseEnemy* e = EnemiesController::Instance()->Get(t);
        // Placed before Init, so that whatever Init starts sees the final position.
        e->GetTransform().SetPosition(at);
        e->Init({}, money);
        return e;
    }
    float HeroExperience() const { return hero->UnitLevel()->TotalExpEarned(); }
    // The bonus is a fraction added to one: 0.5 turns a drop of 3 into 4.5, which is paid as 4.
    void SetMoneyBonus(float bonus) {
        hero->UnitInfo().GetAdditionParam(AdditionParamsType::MoneyBonus)->Value = bonus;
    }
    size_t Members(int team) const {
        const GameInfo::Team* t = info->FindTeam(team);
        // A team that was not registered and a team that has emptied both read as 0.
        return t ? t->Members.size() : 0;
    }

    MapRecorder map;
    WindowsRecorder windows;
    KillShakes shakes;
    PlayerUnit* hero = nullptr;
    GameInfo* info = nullptr;
};

}  // namespace RunTests
