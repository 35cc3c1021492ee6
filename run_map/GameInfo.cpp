#include "run_map/GameInfo.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "combat/ICameraShaker.h"
#include "combat/UnitLevel.h"
#include "enemies/BaseEnemy.h"
#include "enemies/EnemiesController.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "profile/User.h"
#include "profile/WalletInfo.h"
#include "run_map/CollectableController.h"
#include "run_map/IBattleWindows.h"
#include "run_map/MapInfo.h"

namespace Game {

namespace {
// The battle's map; none in a bare battle, which plays as a room whose spawning is over.
MapInfo* TheMap() {
    return MapInfo::IsInstanced() ? MapInfo::Instance() : nullptr;
}

using EnemyInit = engine::Delegate<void(Game::Destroyable*)>;
using EnemyDie = engine::Delegate<void(Game::Destroyable*, Game::Destroyable*)>;

// A splitting enemy killed by ClearTeams spawns pieces into the teams being cleared; a few
// passes clear them all. More passes or deaths than this means pieces that split for ever
// (content the check refuses): the rest is switched off without dying.
constexpr int kMaxClearPasses = 32;
constexpr int kMaxClearDeaths = 2048;

template <class List>
bool Contains(const List& list, const Game::Destroyable* unit) {
    return std::any_of(list.begin(), list.end(), [unit](const auto& h) { return h.Get() == unit; });
}
// Removes the first match only, which is enough because AddEnemy never lists a unit twice in one
// list.
template <class List>
void Erase(List& list, const Game::Destroyable* unit) {
    auto it =
        std::find_if(list.begin(), list.end(), [unit](const auto& h) { return h.Get() == unit; });
    if (it != list.end()) list.erase(it);
}
}  // namespace

// [SECTION] roster

void GameInfo::Init(Game::PlayerUnit* player) {
    // A replaced hero must be let go, or its later deaths would still count in this battle.
    if (Game::PlayerUnit* old = playerUnit.Get(); old && old != player) {
        old->OnDie.RemoveListener(EnemyDie::Bind(this, &GameInfo::PlayerDie));
        old->OnInit.RemoveListener(EnemyInit::Bind(this, &GameInfo::PlayerInit));
    }
    playerUnit = player;
    isActive = false;
    roomWon = false;
    expContainer = 0;
    if (EnemiesController* pool = EnemiesController::Instance()) {
        // A second Init must not relay every enemy twice.
        pool->OnEnemyInit.RemoveListener(EnemyInit::Bind(this, &GameInfo::AddEnemy));
        pool->OnEnemyInit.AddListener(EnemyInit::Bind(this, &GameInfo::AddEnemy));
        UnsubscribeRemove();
        SubscribeRemove();
    }
    // Goes through SetMoney so that listeners see the zero too.
    SetMoney(0);
    DeathCount = 0;
    if (!player) {
        engine::Log::Error("GameInfo: Init without a hero");
        return;
    }
    // Removed before being added, so a second Init with the same hero leaves one listener and one
    // death counts once.
    player->OnDie.RemoveListener(EnemyDie::Bind(this, &GameInfo::PlayerDie));
    player->OnDie.AddListener(EnemyDie::Bind(this, &GameInfo::PlayerDie));
    player->OnInit.RemoveListener(EnemyInit::Bind(this, &GameInfo::PlayerInit));
    player->OnInit.AddListener(EnemyInit::Bind(this, &GameInfo::PlayerInit));
    if (!TeamOf(player->Team()))
        teams.push_back({player->Team(), {engine::Handle<Game::Destroyable>(player)}});
}

void GameInfo::GameStart() {
    isActive = true;
    roomWon = false;
}

void GameInfo::GameStop() {
    isActive = false;
}

// The pointer goes into the teams vector and is stale once a team is added, so use it at once and
// don't keep it.
GameInfo::Team* GameInfo::TeamOf(int index) {
    for (Team& t : teams)
        if (t.Index == index) return &t;
    return nullptr;
}

const GameInfo::Team* GameInfo::FindTeam(int index) const {
    for (const Team& t : teams)
        if (t.Index == index) return &t;
    return nullptr;
}

// Without a hero this is 0, so team 0 is then treated as the hero's side.
int GameInfo::PlayerTeam() const {
    const BaseUnit* p = playerUnit.Get();
    return p ? p->Team() : 0;
}

bool GameInfo::MapExists() const {
    return MapInfo::IsInstanced();
}

// A unit on the hero's own team joins the roster but doesn't become a target. Adding a unit
// already listed changes nothing.
void GameInfo::AddEnemy(Game::Destroyable* enemy) {
    if (!enemy) return;
    if (Team* t = TeamOf(enemy->Team())) {
        if (!Contains(t->Members, enemy)) t->Members.emplace_back(enemy);
    } else {
        teams.push_back({enemy->Team(), {engine::Handle<Game::Destroyable>(enemy)}});
    }
    if (enemy->Team() != PlayerTeam() && !Contains(PlayerTargets, enemy))
        PlayerTargets.emplace_back(enemy);
}

// [SECTION] rewards

void GameInfo::SetMoney(int value) {
    money = value;
    OnMoneyChanged.Invoke(money);
}

float GameInfo::ExpMultiply() {
    const MapInfo* map = TheMap();
    if (!map) return 1;
    const std::optional<float> factor = map->ExpMultiply();
    if (factor && std::isfinite(*factor)) return *factor;
    if (!reportedNoRoom) {
        reportedNoRoom = true;
        engine::Log::Warning(
            "GameInfo: no current room to read the experience factor from; "
            "kills count at 1");
    }
    return 1;
}

// Counts list entries, not living units: an enemy holds the room open until it is taken off its
// team's list.
bool GameInfo::EnemyTeamsEmpty() const {
    const int heroTeam = PlayerTeam();
    for (const Team& t : teams)
        if (t.Index != heroTeam && !t.Members.empty()) return false;
    return true;
}

// The enemy leaves its team before anything else, so the emptiness check at the end no longer sees
// it. Only a kill by the hero's team pays, but a death from any other cause can still end the
// room.
void GameInfo::RemoveEnemy(Game::Destroyable* enemy, Game::Destroyable* from) {
    if (!enemy) return;
    if (Team* t = TeamOf(enemy->Team())) Erase(t->Members, enemy);
    const int heroTeam = PlayerTeam();
    if (enemy->Team() != heroTeam && from && from->Team() == heroTeam) {
        Erase(PlayerTargets, enemy);
        ICameraShaker::Current().ShowKill();
        float experience = DefaultExperience;
        float drop = 0;
        if (const auto* e = dynamic_cast<const BaseEnemy*>(enemy)) {
            experience = e->Experience;
            drop = e->DropMoney();
        }
        const float gained = experience * ExpMultiply();
        // One non-finite gain would spoil the whole sum, so it is dropped.
        if (std::isfinite(gained)) expContainer += gained;
        // Single precision on purpose: 3 x 1.5 is 4.5, which pays 4.
        const float paid = std::trunc(drop * (1.0f + HeroMoneyBonus()));
        const float room = static_cast<float>(std::numeric_limits<int>::max() - std::max(money, 0));
        // A negative or non-finite payment counts as nothing, so a kill never takes money away.
        const int added =
            std::isfinite(paid) && paid > 0 ? static_cast<int>(std::min(paid, room)) : 0;
        SetMoney(money + added);
    }
    // Only when no enemy team is left: one emptied team of several ends nothing.
    const BaseUnit* hero = playerUnit.Get();
    if (enemy->Team() != heroTeam && EnemyTeamsEmpty() && hero && hero->IsAlive()) EnemiesDead();
}

void GameInfo::EnemiesDead() {
    AddExpToUnit();
    MapInfo* map = TheMap();
    // Won before the map hears of it: a death in the map's success delay must not count.
    if ((!map || map->SpawnEnd()) && isActive) roomWon = true;
    if (map) map->AllEnemiesDead();
}

void GameInfo::AddExpToUnit() {
    HeroAddExp(expContainer);
    // Emptied even if there was no hero or level to receive it, so no amount is paid twice.
    expContainer = 0;
}

// [SECTION] ends

void GameInfo::SubscribeRemove() {
    if (EnemiesController* pool = EnemiesController::Instance())
        pool->OnEnemyDie.AddListener(EnemyDie::Bind(this, &GameInfo::RemoveEnemy));
}

void GameInfo::UnsubscribeRemove() {
    if (EnemiesController::IsInstanced())
        EnemiesController::Instance()->OnEnemyDie.RemoveListener(
            EnemyDie::Bind(this, &GameInfo::RemoveEnemy));
}

void GameInfo::GameOver(bool success) {
    isActive = false;
    if (MapInfo* map = TheMap()) map->StopSpawning();
    ClearTeams();
    IBattleWindows::Current().ShowGameOver(success);
}

void GameInfo::ClearTeams() {
    UnsubscribeRemove();
    // Subscribed again however the deaths below end.
    struct Resubscribe {
        GameInfo* self;
        ~Resubscribe() { self->SubscribeRemove(); }
    } resubscribe{this};
    const int heroTeam = PlayerTeam();
    std::vector<engine::Handle<Game::Destroyable>> nested;
    std::vector<engine::Handle<Game::Destroyable>>& snapshot = clearing ? nested : clearSnapshot;
    struct Clearing {
        bool& flag;
        bool was;
        ~Clearing() { flag = was; }
    } clearingGuard{clearing, clearing};
    clearing = true;
    int deaths = 0;
    for (int pass = 0; !EnemyTeamsEmpty(); ++pass) {
        const bool last = pass >= kMaxClearPasses || deaths >= kMaxClearDeaths;
        if (last)
            engine::Log::Error("GameInfo: enemies still split after " +
                               std::to_string(kMaxClearPasses) +
                               " passes; the rest is switched off unkilled");
        // Killing a splitting enemy adds its pieces to these lists, and may add a team: walk a
        // copy of each list, by index over the teams, and the pieces in the next pass.
        for (size_t i = 0; i < teams.size(); ++i) {
            if (teams[i].Index == heroTeam || teams[i].Members.empty()) continue;
            snapshot.assign(teams[i].Members.begin(), teams[i].Members.end());
            teams[i].Members.clear();
            for (const auto& h : snapshot) {
                Game::Destroyable* unit = h.Get();
                if (!unit) continue;
                if (!last && deaths < kMaxClearDeaths) {
                    ++deaths;
                    try {
                        unit->Die(nullptr);
                    } catch (const std::exception& e) {
                        engine::Log::Error(
                            std::string("GameInfo: a death while clearing the teams failed: ") +
                            e.what());
                    }
                }
                if (h.Get()) unit->GetGameObject().SetActive(false);
            }
        }
        if (last) break;
    }
    PlayerTargets.clear();
    // Before RemoveEnemy listens again: the pick-ups on the ground go back unused.
    CollectableController::ClearCollectables();
}

void GameInfo::Reset() {
    isActive = false;
    if (MapInfo* map = TheMap()) map->StopSpawning();
    ClearTeams();
    using MoneyType = Data::PlayerInfo::WalletInfo::MoneyType;
    const float experience = HeroExperience();
    if (auto* user = Data::PlayerInfo::User::Current.Get()) {
        if (auto& wallet = user->UserInfo.Wallet) {
            if (std::isfinite(experience) && experience >= 1)
                wallet->Add(MoneyType::Experience, static_cast<int>(std::min(experience, 2.0e9f)));
            if (money > 0) wallet->Add(MoneyType::Soft, money);
        }
    } else {
        engine::Log::Error("GameInfo: no profile to bank the battle's gains in");
    }
    IBattleWindows::Current().WriteProgress();
    Data::PlayerInfo::User::Save();
    HeroResetExp();
    money = 0;
    IBattleWindows::Current().ShowGameMenu();
}

// [SECTION] the hero's deaths and resurrections

void GameInfo::PlayerDie(Game::Destroyable*, Game::Destroyable*) {
    if (!isActive || roomWon) return;
    ++DeathCount;
    ressurect.Stop();
    ressurect = StartRoutine(RessurectLater());
}

engine::Routine GameInfo::RessurectLater() {
    co_await engine::Wait::RealSeconds(RessurectDelay);
    // The battle may have ended meanwhile (left from the pause menu): no window over the hangar.
    if (isActive && !roomWon) IBattleWindows::Current().ShowRessurect();
}

void GameInfo::PlayerInit(Game::Destroyable*) {
    // A resurrection after the last enemy died while the hero was down: that death skipped
    // the hand-over, and nothing else would end the room.
    if (!isActive || roomWon) return;
    // With enemies still standing nothing happens here, and the death of the last one ends the
    // room through RemoveEnemy.
    if (EnemyTeamsEmpty()) EnemiesDead();
}

// A listener left on the pool would call into this object after it is gone.
void GameInfo::OnDestroy() {
    if (EnemiesController::IsInstanced()) {
        EnemiesController* pool = EnemiesController::Instance();
        pool->OnEnemyInit.RemoveListener(EnemyInit::Bind(this, &GameInfo::AddEnemy));
        pool->OnEnemyDie.RemoveListener(EnemyDie::Bind(this, &GameInfo::RemoveEnemy));
    }
    SingletonBehaviour::OnDestroy();
}

// [SECTION] the hero's level

void GameInfo::HeroAddExp(float exp) {
    if (Game::PlayerUnit* hero = playerUnit.Get())
        if (Game::UnitLevel* level = hero->UnitLevel()) level->AddExp(exp);
}

// Zero without a hero or a level, which Reset takes as nothing to bank.
float GameInfo::HeroExperience() const {
    const Game::PlayerUnit* hero = playerUnit.Get();
    const Game::UnitLevel* level = hero ? hero->UnitLevel() : nullptr;
    return level ? level->TotalExpEarned() : 0.0f;
}

void GameInfo::HeroResetExp() {
    if (Game::PlayerUnit* hero = playerUnit.Get())
        if (Game::UnitLevel* level = hero->UnitLevel()) level->ResetExp();
}

// A fraction added to 1: a bonus of 0.5 turns a drop of 10 into 15. Without a hero the drop is
// paid as it is.
float GameInfo::HeroMoneyBonus() const {
    const Game::PlayerUnit* hero = playerUnit.Get();
    return hero ? hero->UnitInfo().AdditionValue(AdditionParamsType::MoneyBonus) : 0.0f;
}

}  // namespace Game
