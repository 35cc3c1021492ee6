/*
 * Runs a chapter as a sequence of battles driven by a small state machine. Update waits in
 * Entering until the room is loaded and settled, starts the battle and moves to Fighting;
 * ShowGameOver then banks the earnings, records and saves progress, and chooses Entering,
 * Restarting or Done. Restarting puts the hero back and returns to Entering. All waits are
 * measured in game time, so a freeze stops them too. LateUpdate folds each frame into the replay
 * hash until Finish closes the run and reports it.
 */
#include "app/chapter/ChapterBattle.h"

#include "app/bot/Autopilot.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "combat/Alive.h"
#include "combat/Destroyable.h"
#include "combat/MoveInput.h"
#include "combat/PlayerUnit.h"
#include "combat/UnitLevel.h"
#include "enemies/EnemiesController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "profile/MapProgress.h"
#include "profile/User.h"
#include "profile/WalletInfo.h"
#include "run_map/GameInfo.h"
#include "run_map/MapInfo.h"
#include "run_map/MapLayout.h"
#include "run_map/MapStart.h"

namespace app {

namespace {
using EnemyDie = engine::Delegate<void(Game::Destroyable*, Game::Destroyable*)>;
constexpr const char* kFirstChapter = "map_outskirts";
constexpr const char* kStickTemplate = "battle/MoveInput";

bool HasChapter(const std::string& name) {
    return !name.empty() &&
           engine::Resources::Exists(Game::MapLayout::ContentPath(name) + ".json");
}

// The profile's current map when it has a chapter; the first chapter otherwise.
std::string ChooseMap(const std::string& asked) {
    // A map asked for by name is returned unchecked; Build throws if it cannot be started. Only
    // the profile's map is tested for content and replaced by the first chapter.
    if (!asked.empty()) return asked;
    const auto* user = Data::PlayerInfo::User::Current.Get();
    if (user && user->UserInfo.Maps)
        if (const auto* info = user->UserInfo.Maps->CurrentMapInfo(); info && HasChapter(info->Name))
            return info->Name;
    return kFirstChapter;
}

Game::MapInfo* CurrentMap() {
    Game::MapStart* start = Game::MapStart::Current();
    return start ? start->Map() : nullptr;
}
}  // namespace

ChapterBattle& ChapterBattle::Build(const ChapterOptions& options) {
    // The stick over the whole screen: a drag steers, and with no finger down the keys and the
    // controller's stick do (which is what the autopilot moves).
    if (!Game::MoveInput::IsInstanced()) engine::Instantiate(engine::Templates::Get(kStickTemplate));
    const std::string mapName = ChooseMap(options.mapName);
    // The direction source is chosen at each call, not once here, so steering falls back to the
    // input's stick whenever no MoveInput exists. The stick's y becomes the world's z.
    Game::MapStart* start = Game::MapStart::Begin(mapName, [] {
        if (Game::MoveInput::IsInstanced()) return Game::MoveInput::Instance()->Direction3D();
        const engine::Input* input = engine::Input::Find();
        const engine::Vector2 d = input ? input->StickDirection() : engine::Vector2{};
        return engine::Vector3{d.x, 0, d.y};
    });
    // Thrown before the Chapter object exists, so no battle component is left behind by a failed
    // start.
    if (!start) throw engine::ContentError("the chapter " + mapName + " cannot be built");
    engine::GameObject& root = engine::GameObject::Create("Chapter");
    auto& battle = root.AddComponent<ChapterBattle>();
    if (options.bot) root.AddComponent<bot::Autopilot>();
    battle.options = options;
    battle.mapName = mapName;
    battle.waitUntil = engine::Time::GameTime() + kSettle;
    Game::IBattleWindows::SetCurrent(&battle);
    // OnDestroy removes this with an identical Bind; the two must stay the same pair of object and
    // method.
    Game::EnemiesController::Instance()->OnEnemyDie.AddListener(
        EnemyDie::Bind(&battle, &ChapterBattle::OnEnemyDie));
    engine::Log::Info("chapter " + mapName + " from room " +
                      std::to_string(start->Map()->RoomNum()));
    return battle;
}

void ChapterBattle::OnDestroy() {
    // Cleared only if this battle is still the current one, so destroying an old battle does not
    // unregister a newer one.
    if (&Game::IBattleWindows::Current() == static_cast<Game::IBattleWindows*>(this))
        Game::IBattleWindows::SetCurrent(nullptr);
    // The controller may already be gone at teardown, so it is tested before Instance is called.
    if (Game::EnemiesController::IsInstanced())
        Game::EnemiesController::Instance()->OnEnemyDie.RemoveListener(
            EnemyDie::Bind(this, &ChapterBattle::OnEnemyDie));
    Game::MapStart::End();
}

int ChapterBattle::Failures(int room) const {
    // Uses find rather than the index operator, which would insert an entry and cannot be used on
    // a const map.
    auto it = failures.find(room);
    return it == failures.end() ? 0 : it->second;
}

void ChapterBattle::OnEnemyDie(Game::Destroyable* enemy, Game::Destroyable* from) {
    // Counts only deaths during a battle that have a known cause; the teams then limit it to
    // opponents felled by the hero's side.
    if (phase != Phase::Fighting || !enemy || !from || !Game::GameInfo::IsInstanced()) return;
    const int heroTeam = Game::GameInfo::Instance()->PlayerTeam();
    if (enemy->Team() != heroTeam && from->Team() == heroTeam) ++kills;
}

void ChapterBattle::Update() {
    Game::MapInfo* map = CurrentMap();
    Game::MapStart* start = Game::MapStart::Current();
    const double now = engine::Time::GameTime();
    switch (phase) {
        case Phase::Entering:
            if (!map || !start) {
                engine::Log::Error("the chapter's map is gone");
                Finish(1);
                return;
            }
            if (map->RoomLoading()) {
                // Pushed forward on every loading frame, so the settle time runs from the end of
                // loading: a room ready at 10.0 starts its battle at about 10.5.
                waitUntil = now + kSettle;
                return;
            }
            // A reward room's battle ends in place: the hero leaves by the portal in its own time,
            // but within the battle's time limit, or the run ends.
            if (map->RoomNum() == wonRoom && !map->Finished()) {
                waitUntil = now + kSettle;
                if (options.battleTimeLimit > 0 && now - wonAt > options.battleTimeLimit) {
                    engine::Log::Error("room " + std::to_string(wonRoom) +
                                       ": the hero never left the room after its battle");
                    Finish(1);
                }
                return;
            }
            if (now < waitUntil) return;
            if (map->Finished()) {
                engine::Log::Info("chapter " + mapName + " finished");
                Finish(0);
                return;
            }
            // The battle's counters, room and phase are set before Play, because OnEnemyDie and
            // ShowGameOver ignore anything that arrives outside Fighting.
            kills = 0;
            battleStart = now;
            battleRoom = map->RoomNum();
            phase = Phase::Fighting;
            start->Play();
            return;
        case Phase::Restarting:
            if (now < waitUntil) return;
            if (map) map->ResetPlayerPosition();
            phase = Phase::Entering;
            // The settle time follows the restart delay, so a lost battle begins again about 1.5 s
            // after its end.
            waitUntil = now + kSettle;
            return;
        case Phase::Fighting:
            // A room already won or a run no longer active is not given up, so the limit cannot
            // turn a win into a loss.
            if (options.battleTimeLimit > 0 && now - battleStart > options.battleTimeLimit &&
                Game::GameInfo::IsInstanced() && Game::GameInfo::Instance()->IsActive() &&
                !Game::GameInfo::Instance()->RoomWon()) {
                engine::Log::Warning("room " + std::to_string(map ? map->RoomNum() : 0) +
                                     ": the battle is given up after " +
                                     std::to_string(static_cast<int>(options.battleTimeLimit)) +
                                     " s");
                Game::GameInfo::Instance()->GameOver(false);
            }
            return;
        case Phase::Done:
            return;
    }
}

// Moves the run's experience and money into the profile's wallet. The GameInfo instance must
// exist. It does not save; ShowGameOver does so afterwards.
void ChapterBattle::Bank() {
    Game::GameInfo& run = *Game::GameInfo::Instance();
    Game::PlayerUnit* hero = run.PlayerUnit();
    Game::UnitLevel* level = hero ? hero->UnitLevel() : nullptr;
    const float experience = level ? level->TotalExpEarned() : 0.0f;
    using MoneyType = Data::PlayerInfo::WalletInfo::MoneyType;
    if (auto* user = Data::PlayerInfo::User::Current.Get()) {
        if (auto& wallet = user->UserInfo.Wallet) {
            // The finite test and the cap of 2.0e9, which lies below the largest int, keep the
            // cast defined. Anything under 1 would be cut to 0 and is skipped.
            if (std::isfinite(experience) && experience >= 1)
                wallet->Add(MoneyType::Experience, static_cast<int>(std::min(experience, 2.0e9f)));
            if (run.Money() > 0) wallet->Add(MoneyType::Soft, run.Money());
        }
    }
    // Emptied after banking, so the next battle's Bank adds only what was earned since.
    run.ResetMoney();
    if (level) level->ResetExp();
}

void ChapterBattle::WriteProgress() {
    Record(false);
}

void ChapterBattle::Record(bool success) {
    const Game::MapInfo* map = CurrentMap();
    auto* user = Data::PlayerInfo::User::Current.Get();
    if (!map || !user || !user->UserInfo.Maps) return;
    // Never lowers what is recorded (a lost battle records the room before it).
    user->UserInfo.Maps->Set(mapName, map->ProgressToRecord(success));
}

void ChapterBattle::ShowGameOver(bool success) {
    // Accepts one result per battle: every path below leaves Fighting, so a second call cannot
    // bank or count it twice.
    if (phase != Phase::Fighting) return;
    const int room = battleRoom;
    const Game::PlayerUnit* hero = Game::GameInfo::Instance()->PlayerUnit();
    // Rounded up in the report line, so a hero alive with 0.3 health is reported as 1 and 0 means
    // dead.
    const float health = hero && hero->IsAlive() ? hero->Health.Value : 0.0f;
    // Banking and recording come before Save, so one save holds both the earnings and the
    // progress.
    Bank();
    Record(success);
    Data::PlayerInfo::User::Save();
    char line[160];
    std::snprintf(line, sizeof line,
                  "{\"room\":%d,\"result\":\"%s\",\"time\":%.1f,\"health\":%d,\"kills\":%d}", room,
                  success ? "success" : "failure", engine::Time::GameTime() - battleStart,
                  static_cast<int>(std::ceil(health)), kills);
    engine::Log::Info(std::string("battle over: ") + line);
    if (options.report) options.report(line);
    const double now = engine::Time::GameTime();
    if (success) {
        ++roomsWon;
        wonRoom = room;
        wonAt = now;
        // Counted per won battle: with rooms at 3 the third win ends the run at once, without
        // waiting for the hero to leave the room.
        if (options.rooms > 0 && roomsWon >= options.rooms) return Finish(0);
        phase = Phase::Entering;
        waitUntil = now + kSettle;
        return;
    }
    // The index operator starts a new room at 0, so its first loss gives 1. With maxFailures at 3
    // the third loss ends the run; 0 sets no limit.
    const int lost = ++failures[room];
    if (options.maxFailures > 0 && lost >= options.maxFailures) {
        engine::Log::Info("room " + std::to_string(room) + " lost " + std::to_string(lost) +
                          " times: the run ends");
        return Finish(1);
    }
    phase = Phase::Restarting;
    waitUntil = now + kRestartDelay;
}

void ChapterBattle::ShowRessurect() {
    // No resurrection is offered yet: the death ends the battle.
    if (phase == Phase::Fighting && Game::GameInfo::IsInstanced())
        Game::GameInfo::Instance()->GameOver(false);
}

void ChapterBattle::Finish(int code) {
    // The first ending wins: later calls change neither the exit code nor report the hash again.
    if (phase == Phase::Done) return;
    phase = Phase::Done;
    exitCode = code;
    if (options.report) options.report(HashLine(hash));
}

std::string ChapterBattle::HashLine(uint64_t value) {
    char line[48];
    // Padded to 16 digits, so 255 gives 00000000000000ff and every line has the same length.
    std::snprintf(line, sizeof line, "{\"replay_hash\":\"%016llx\"}",
                  static_cast<unsigned long long>(value));
    return line;
}

void ChapterBattle::LateUpdate() {
    // Stops at Done, so ReplayHash keeps the value that Finish reported.
    if (phase != Phase::Done) Fold();
}

// Two runs give the same hash only if they fold the same values in the same order, frame by frame.
// Adding, removing or reordering a mix call changes every hash, so hashes from before such a
// change no longer compare.
void ChapterBattle::Fold() {
    auto mix = [this](uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
    // Folds the exact bits of a float, so even the smallest drift between two runs shows.
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return static_cast<uint64_t>(u);
    };
    if (Game::GameInfo::IsInstanced()) {
        const Game::GameInfo& run = *Game::GameInfo::Instance();
        if (const Game::PlayerUnit* hero = run.PlayerUnit()) {
            const engine::Vector3 h = hero->GetTransform().Position();
            mix(bits(h.x));
            mix(bits(h.z));
            mix(bits(hero->Health.Value));
        }
        for (const auto& target : run.PlayerTargets)
            if (const Game::Destroyable* d = target.Get()) {
                const engine::Vector3 p = d->GetTransform().Position();
                mix(bits(p.x));
                mix(bits(p.z));
            }
    }
    // The state as the next draw shows it, from a copy so the run itself is not touched.
    engine::RandomSource next = engine::Random::Source();
    mix(next.NextU32());
}

}  // namespace app
