#pragma once
// A battle without its windows: recorders stand in for them, the hero is a plain unit of team 0
// and the enemies come from the pool. The battle has no map (it plays as a room whose spawning
// is over) until a test places one.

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
#include "platform/navigation/Navigation.h"
#include "run_map/GameInfo.h"
#include "run_map/IBattleWindows.h"
#include "run_map/MapInfo.h"
#include "run_map/SpawnController.h"

namespace RunTests {

using namespace Game;
using HitInfo = Destroyable::HitInfo;

// The room's spawner as the map holds it: the test says whether waves are still to come.
struct HeldSpawner : SpawnController {
    const char* TypeName() const override { return "HeldSpawner"; }
    int stops = 0;
    void SetPending(bool pending) { spawnEnd = !pending; }
    void StopSpawning() override {
        ++stops;
        SpawnController::StopSpawning();
    }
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
        IBattleWindows::SetCurrent(nullptr);
        ICameraShaker::SetCurrent(nullptr);
        EnemyTest::TearDown();
        engine::Navigation::ClearCache();
    }

    // The battle's map, entered into its one room (experience factor `factor`; none: no room
    // to enter), its spawner held by the test. Takes the place of an earlier one.
    MapInfo& PlaceMap(std::optional<float> factor = 1.0f) {
        RemoveMap();
        engine::GameObject& go = engine::GameObject::Create("Map", nullptr, false);
        map = &go.AddComponent<MapInfo>();
        spawner = &go.AddComponent<HeldSpawner>();
        map->teleportationShowTime = 0;
        if (factor) {
            engine::GameObject& r = engine::GameObject::Create("Room", &go.GetTransform());
            RoomPull pull;
            pull.RoomsPull.push_back(&r.AddComponent<Room>());
            RoomInfo range;
            range.Name = "only";
            range.FromRoomId = 1;
            range.ToRoomId = 1;
            range.ExpMultiply = *factor;
            range.RoomsPull.push_back(pull);
            map->rooms.push_back(range);
        }
        go.SetActive(true);
        map->OnEnemiesKilled.AddListener([this] { ++enemiesKilled; });
        map->Init(0);
        enemiesKilled = 0;
        return *map;
    }
    void RemoveMap() {
        if (MapInfo::IsInstanced()) engine::DestroyImmediate(MapInfo::Instance()->GetGameObject());
        map = nullptr;
        spawner = nullptr;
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

    MapInfo* map = nullptr;
    HeldSpawner* spawner = nullptr;
    // The map's all-enemies-killed event: the room's last enemy died with no wave to come.
    int enemiesKilled = 0;
    WindowsRecorder windows;
    KillShakes shakes;
    PlayerUnit* hero = nullptr;
    GameInfo* info = nullptr;
};

}  // namespace RunTests
