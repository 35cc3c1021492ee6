/*
 * Runs a map as a loop: NextRoom finds a range and draws a room, the RoomChange routine brings the
 * hero in, SpawnEnemies starts the battle, and its end leads back to NextRoom through the delayed
 * GameOver or the portal. Init has to come after rooms is filled, because roomInfo and roomPull
 * keep pointers into that vector between calls. The rolled lists limit repeats inside one range,
 * while usedBosses lasts across ranges.
 */
#include "run_map/MapInfo.h"

#include <algorithm>
#include <cctype>

#include "battle_ui/ITextController.h"
#include "combat/Destroyable.h"
#include "combat/TeleportEffect.h"
#include "core/WeightRoll.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/navigation/Navigation.h"
#include "profile/Equipped.h"
#include "profile/Maps.h"
#include "profile/User.h"
#include "run_map/GameInfo.h"
#include "run_map/IRoomsTutorial.h"
#include "run_map/RewardChest.h"
#include "run_map/RewardChestSpawner.h"
#include "run_map/IShadowHider.h"
#include "run_map/RoomConstructorSupport.h"
#include "services/SafeFormat.h"

namespace Game {

namespace {
template <class T, class U>
bool Holds(const std::vector<T>& list, const U& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void MakeUnActive(engine::Transform* unit, float seconds) {
    if (!unit) return;
    if (auto* d = unit->GetGameObject().GetComponent<Game::Destroyable>()) d->MakeUnActive(seconds);
}

// A map without a run state has no targets and no hero.
GameInfo* Run() {
    return GameInfo::IsInstanced() ? GameInfo::Instance() : nullptr;
}

// An empty handle does not count, so the answer is true once no slot refers to a unit, whatever
// the length of the list.
bool PlayerTargetsEmpty() {
    const GameInfo* run = Run();
    if (!run) return true;
    for (const auto& target : run->PlayerTargets)
        if (target) return false;
    return true;
}

void MakePlayerTargetsUnActive(float seconds) {
    if (GameInfo* run = Run())
        for (const auto& target : run->PlayerTargets)
            if (Game::Destroyable* unit = target.Get()) unit->MakeUnActive(seconds);
}

engine::Transform* Hero() {
    GameInfo* run = Run();
    Game::PlayerUnit* hero = run ? run->PlayerUnit() : nullptr;
    return hero ? &hero->GetTransform() : nullptr;
}

void ShowHeroTeleport() {
    GameInfo* run = Run();
    Game::PlayerUnit* hero = run ? run->PlayerUnit() : nullptr;
    if (Game::TeleportEffect* effect = hero ? hero->TeleportEffect() : nullptr) effect->Show();
}
}  // namespace

std::optional<float> MapInfo::ExpMultiply() const {
    if (!roomInfo) return std::nullopt;
    return roomInfo->ExpMultiply;
}

bool MapInfo::SpawnEnd() const {
    const SpawnController* spawner = spawnController.Get();
    return !spawner || spawner->SpawnEnd();
}

// Takes the largest upper bound, so the ranges may be listed in any order; without ranges the
// result is 0.
int MapInfo::LastRoomId() const {
    int last = 0;
    for (const RoomInfo& range : rooms) last = std::max(last, range.ToRoomId);
    return last;
}

// Stores the room before the wanted one, because NextRoom adds 1 before its lookup. With 10 rooms,
// progress 3 opens room 4, and progress 10 is clamped to 9 and opens room 10 again.
void MapInfo::Init(int progress) {
    for (Room* r : engine::FindObjectsOfType<Room>(true)) r->GetGameObject().SetActive(false);
    if (RewardChestSpawner* stand = rewardChestSpawner.Get()) stand->Clear();
    // A finished map (progress at its last room) replays the last room rather than finding
    // no range and winning an empty battle.
    roomId = std::clamp(progress, 0, std::max(0, LastRoomId() - 1));
    clearedRoomId = 0;
    finished = false;
    // Keeps a spawner already on the object, such as the one MapLayout::Build adds, before falling
    // back to a plain one.
    if (!spawnController) {
        spawnController = GetGameObject().GetComponent<SpawnController>();
        if (!spawnController) spawnController = &GetGameObject().AddComponent<SpawnController>();
    }
    NextRoom();
}

// Both bounds are inclusive and the first match wins. Null means that no range covers the number,
// which NextRoom takes as the end of the map.
const RoomInfo* MapInfo::GetRoomInfo(int id) const {
    for (const RoomInfo& range : rooms)
        if (range.FromRoomId <= id && id <= range.ToRoomId) return &range;
    return nullptr;
}

void MapInfo::NextRoom() {
    // The portal and the delayed game-over can both ask for the next room; a request during a
    // change is dropped, or roomId would advance twice.
    if (roomLoading) return;
    const RoomInfo* range = nullptr;
    const RoomInfo* tutorialRange = IRoomsTutorial::Current().IsRoomsTutorialStep()
                                        ? IRoomsTutorial::Current().RoomsTutorialRange()
                                        : nullptr;
    if (tutorialRange) {
        range = tutorialRange;
    } else {
        ++roomId;
        range = GetRoomInfo(roomId);
    }
    if (!range) {
        // Past the last room: the map is done. The last range stays, so nothing reads through
        // none, and the success that led here was the map's last game-over.
        finished = true;
        engine::Log::Info("Map " + mapName + " finished");
        return;
    }
    // Ranges are compared by address. The earlier draws belong to the range being left, so a new
    // one starts with empty lists.
    if (range != roomInfo) {
        rolledEnemies.clear();
        rolledRooms.clear();
    }
    roomInfo = range;
    // Nothing of the old room's reward follows the hero.
    if (RewardChestSpawner* stand = rewardChestSpawner.Get()) stand->Clear();
    // Copied before room is overwritten below, since RoomChange still has to hide the room the
    // hero is leaving.
    engine::Handle<Room> oldRoom = room;
    Room* next = GetRoom(*range);
    if (!next) {
        engine::Log::Error("Room #" + std::to_string(roomId) + ": range " + range->Name +
                           " has no room to draw");
        return;
    }
    room = next;
    if (setRoomBlocks)
        if (const auto* support = RoomConstructorSupport::Instance())
            next->SetBlocks(support->GetAllRoomBlocks(mapName));
    rolledRooms.push_back(room);
    next->GetGameObject().SetActive(true);
    roomChange.Stop();
    roomChange = StartRoutine(RoomChange(oldRoom));
}

// Draws and retries instead of filtering: a weighted pull first, then an evenly chosen room in it,
// refused if empty or rolled before. After five failed attempts both rolled lists are cleared, so
// with two rooms that are both used, attempt 6 can take either again. Success also sets roomPull,
// from which SpawnEnemies later draws the enemies.
Room* MapInfo::GetRoom(const RoomInfo& range) {
    for (int attempt = 1; attempt <= 11; ++attempt) {
        const int pullIndex = Default::WeightRoll::RollIndex(range.RoomsPull);
        if (pullIndex >= 0) {
            const RoomPull& pull = range.RoomsPull[static_cast<size_t>(pullIndex)];
            if (!pull.RoomsPull.empty()) {
                const auto& drawn = pull.RoomsPull[static_cast<size_t>(
                    engine::Random::Range(0, static_cast<int>(pull.RoomsPull.size())))];
                if (drawn && !Holds(rolledRooms, drawn)) {
                    roomPull = &pull;
                    return drawn.Get();
                }
            }
        }
        if (attempt == 5) {
            rolledRooms.clear();
            rolledEnemies.clear();
        }
    }
    return nullptr;
}

std::shared_ptr<EnemiesPreset> MapInfo::GetEnemies(const RoomPull& pull) {
    if (pull.EnemiesPull.empty()) return nullptr;
    if (pull.EnemiesPull.size() == rolledEnemies.size()) rolledEnemies.clear();
    std::vector<std::shared_ptr<EnemiesPreset>> candidates;
    auto build = [&] {
        candidates.clear();
        for (const auto& preset : pull.EnemiesPull)
            if (preset && !Holds(rolledEnemies, preset) && !Holds(usedBosses, preset))
                candidates.push_back(preset);
    };
    build();
    // Used bosses stay barred when the rolled list is dropped. With presets A, B and a beaten boss
    // C, and A and B rolled, the sizes 3 and 2 differ and no candidate is left; clearing brings
    // back A and B but not C.
    if (candidates.empty() && !rolledEnemies.empty()) {
        rolledEnemies.clear();
        build();
    }
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

void MapInfo::SpawnEnemies() {
    Room* current = room.Get();
    if (finished || !roomInfo || !roomPull || !current) {
        engine::Log::Warning("no battle to start: " +
                             std::string(finished ? "the map is finished" : "no room entered"));
        return;
    }
    enemies = GetEnemies(*roomPull);
    rolledEnemies.push_back(enemies);
    const std::string number = std::to_string(roomId);
    if (enemies)
        engine::Log::Info(Tollvane::SafeFormat::Format(
            "Room #{0}: {1}, {2}", {number, current->GetGameObject().Name(), enemies->AssetName()}));
    else
        engine::Log::Info(Tollvane::SafeFormat::Format("Room #{0}: {1}, no enemies",
                                                       {number, current->GetGameObject().Name()}));
    SpawnController* spawner = spawnController.Get();
    if (!spawner) {
        spawnController = &GetGameObject().AddComponent<SpawnController>();
        spawner = spawnController.Get();
    }
    spawner->SetRoomNum(roomId);
    spawner->Spawn(enemies, current, roomInfo);
    // With nothing to kill, no death would arrive to end the battle, so the steps of
    // AllEnemiesDead are taken here at once.
    if (spawner->SpawnEnd() && PlayerTargetsEmpty()) {
        // An empty room with a reward still offers it: the portal behind it is the way on.
        if (HasReward()) OnEnemiesKilled.Invoke();
        RoomCleared();
        GameOver(!HasReward());
    }
}

bool MapInfo::HasReward() const {
    return roomInfo && !roomInfo->Reward.empty();
}

void MapInfo::RoomCleared() {
    // Marked when cleared, not when spawned: a lost boss battle is fought again on the retry.
    if (enemies && enemies->ContainBoss() && !Holds(usedBosses, enemies))
        usedBosses.push_back(enemies);
}

// A field that is empty between two waves must not end the battle, so this returns until the
// spawner has sent everything.
void MapInfo::AllEnemiesDead() {
    const SpawnController* spawner = spawnController.Get();
    if (!spawner || !spawner->SpawnEnd()) return;
    OnEnemiesKilled.Invoke();
    RoomCleared();
    // A room with a reward ends its battle in place: the portal that the chest opens when it
    // hides moves the hero on, once.
    GameOver(!HasReward());
}

// Picks up the case where the last units were gone before the spawner finished, so AllEnemiesDead
// had returned early. A pending gameOverDelay means the end is already under way and must not be
// announced twice.
void MapInfo::OnSpawnEnded() {
    if (!PlayerTargetsEmpty() || gameOverDelay) return;
    AllEnemiesDead();
}

void MapInfo::StopSpawning() {
    if (SpawnController* spawner = spawnController.Get()) spawner->StopSpawning();
}

void MapInfo::GameOver(bool nextRoom) {
    gameOverDelay.Stop();
    gameOverDelay = StartRoutine(GameOverAfterDelay(nextRoom));
}

engine::Routine MapInfo::GameOverAfterDelay(bool nextRoom) {
    // Kept across the wait because roomId can change meanwhile: if room 5 is cleared and the
    // portal takes the hero to 6, clearedRoomId becomes 5 and the last check prevents a second
    // move.
    const int endedRoom = roomId;
    co_await engine::Wait::RealSeconds(kGameOverDelay);
    // Cleared now, so a NextRoom started by the game-over below sees no pending end.
    gameOverDelay = {};
    // The open portal may have taken the hero on during the delay: the success is still the
    // room that was cleared, not the one entered.
    clearedRoomId = endedRoom;
    if (GameInfo* run = Run()) run->GameOver(true);
    // A hero who took an open portal during the delay has moved on already.
    if (nextRoom && roomId == endedRoom) NextRoom();
}

// Clearing room 5 gives 5 even if roomId is already 6; failing in room 5 gives 4, and in room 1
// gives 0. finished is tested first because roomId has then run past the last room.
int MapInfo::ProgressToRecord(bool success) const {
    if (finished) return LastRoomId();
    return std::max(0, success ? (clearedRoomId > 0 ? clearedRoomId : roomId) : roomId - 1);
}

// The hiding half, with its wait, is skipped when there is no old room, so the first entry places
// the hero without that delay.
engine::Routine MapInfo::RoomChange(engine::Handle<Room> oldRoom) {
    roomLoading = true;
    if (oldRoom) {
        MakePlayerTargetsUnActive(teleportationHideTime);
        ShowHeroTeleport();
        IShadowHider::Current().HideThenShow(teleportationHideTime);
        co_await engine::Wait::Seconds(teleportationHideTime);
        if (Room* old = oldRoom.Get()) old->GetGameObject().SetActive(false);
    }
    if (Room* current = room.Get()) {
        // Needed when the draw returned the room just left, which GetRoom allows after clearing
        // its list: the step above has then switched off the room being entered.
        current->GetGameObject().SetActive(true);
        PlaceBackGround(*current);
        // Comes before PlaceHero, which samples the navigation mesh for a standing point.
        current->ActivateNavMesh();
        PlaceHero();
        MakeUnActive(Hero(), teleportationShowTime);
        ShowHeroTeleport();
        IShadowHider::Current().ShowThenHide(teleportationShowTime);
    }
    // Lowered before the event, so that a listener's call to NextRoom is not dropped.
    roomLoading = false;
    OnRoomChange.Invoke(room.Get(), enemies.get());
}

// Prefers a sampled navigation point near the start and keeps the raw start position when the
// sampling finds none.
void MapInfo::PlaceHero() {
    engine::Transform* hero = Hero();
    const Room* current = room.Get();
    if (!hero || !current || !current->StartPoint) return;
    const engine::Transform& start = *current->StartPoint;
    engine::Vector3 point = start.Position();
    engine::NavMeshHit hit;
    if (engine::Navigation::SamplePosition(point, hit, 4, 1)) point = hit.position;
    hero->SetPosition(point);
    hero->SetRotation(engine::Quaternion::Euler(start.EulerAngles()));
}

void MapInfo::ResetPlayerPosition() {
    PlaceHero();
    MakeUnActive(Hero(), teleportationShowTime);
    ShowHeroTeleport();
}

// Switches off each set, then turns on the one whose two sizes both equal the room's; the last
// match wins. The portal is part of that set, so the old handle is dropped first and a room
// without a match has none.
void MapInfo::PlaceBackGround(Room& target) {
    RoomBackGround* match = nullptr;
    for (RoomBackGround& bg : backGrounds) {
        if (engine::GameObject* go = bg.Object.Get()) go->SetActive(false);
        if (bg.LengthSize == target.LengthSize && bg.WightSize == target.WidthSize && bg.Object)
            match = &bg;
    }
    portal = nullptr;
    if (!match) return;
    engine::GameObject& go = *match->Object;
    go.SetActive(true);
    go.GetTransform().SetPosition(target.CenterPosition());
    if (NextRoomPortal* p = go.GetComponentInChildren<NextRoomPortal>(true)) {
        portal = p;
        p->Hide();
    }
}

void MapInfo::SpawnReward() {
    if (!HasReward()) {
        ShowPortal();
        return;
    }
    RewardChestSpawner* stand = rewardChestSpawner.Get();
    // Offered once per room.
    if (stand && stand->Chest()) return;
    const int index = Default::WeightRoll::RollIndex(roomInfo->Reward);
    const RoomReward* reward =
        index >= 0 ? &roomInfo->Reward[static_cast<size_t>(index)] : nullptr;
    Map::RewardChest* chest = nullptr;
    // Nothing is instantiated without a stand to show it on, and a prefab without a RewardChest is
    // destroyed again; both cases end at the portal below.
    if (reward && reward->Chest && stand) {
        engine::GameObject& go = engine::Instantiate(reward->Chest);
        chest = go.GetComponent<Map::RewardChest>();
        if (!chest) engine::Destroy(go);
    }
    if (!chest) {
        // Never strand the hero in a room without a way on.
        engine::Log::Error("Room #" + std::to_string(roomId) +
                           ": no reward chest can be shown; the portal opens");
        ShowPortal();
        return;
    }
    float avgItemLevel = 1;
    if (const auto* user = Data::PlayerInfo::User::Current.Get())
        if (user->UserInfo.Equipped) avgItemLevel = user->UserInfo.Equipped->AvgItemLevel();
    // The callback runs later and holds a handle instead of this, so it does nothing once the map
    // is gone.
    engine::Handle<MapInfo> self(this);
    chest->Init(
        [self] {
            if (MapInfo* map = self.Get()) map->ShowPortal();
        },
        reward->itemLevel.Roll(avgItemLevel));
    stand->Show(Center(), *chest);
}

Map::RewardChest* MapInfo::ShownChest() const {
    const RewardChestSpawner* stand = rewardChestSpawner.Get();
    return stand && stand->GetGameObject().ActiveSelf() ? stand->Chest() : nullptr;
}

void MapInfo::ShowPortal() {
    if (RewardChestSpawner* stand = rewardChestSpawner.Get()) stand->GetGameObject().SetActive(false);
    NextRoomPortal* open = portal.Get();
    if (!open) {
        engine::Log::Warning("Room #" + std::to_string(roomId) + " has no portal to open");
        return;
    }
    // The table's room count wins over the ranges when it knows this map.
    int roomCount = LastRoomId();
    if (const auto* maps = Data::Maps::Instance())
        if (const auto* info = maps->Get(mapName)) roomCount = info->RoomCount;
    std::string text;
    bool isBoss = false;
    if (roomId < roomCount) {
        if (IRoomsTutorial::Current().IsRoomsTutorialStep()) {
            text = UI::ITextController::Localize("tutorialNaxtStage");
        } else {
            // Upper-cased byte by byte: only ASCII letters change, so other scripts stay whole.
            std::string stage = UI::ITextController::Localize("stage");
            std::transform(stage.begin(), stage.end(), stage.begin(), [](unsigned char c) {
                return c < 128 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
            });
            // In room 4 "Stage {0}" becomes "STAGE 5"; a plain "Stage" gets the number appended
            // and also gives "STAGE 5".
            const std::string next = std::to_string(roomId + 1);
            // The table's text carries its own place for the number ("Stage {0}").
            text = stage.find("{0}") != std::string::npos
                       ? Tollvane::SafeFormat::Format(stage, {next})
                       : Tollvane::SafeFormat::Format("{0} {1}", {stage, next});
        }
        // The next room's enemies are not drawn yet, so one boss in any pull of its range marks
        // the portal, even if another preset comes up later.
        if (const RoomInfo* next = GetRoomInfo(roomId + 1))
            for (const RoomPull& pull : next->RoomsPull)
                for (const auto& preset : pull.EnemiesPull)
                    if (preset && preset->ContainBoss()) isBoss = true;
    } else {
        text = UI::ITextController::Localize("exit");
    }
    open->Show(engine::Delegate<void()>::Bind(this, &MapInfo::NextRoom), text, isBoss);
    OnPortalShow.Invoke();
}

// Gives the origin while no room is set; Length, Width and StartPoint fall back to zero likewise.
engine::Vector3 MapInfo::Center() const {
    const Room* r = room.Get();
    return r ? r->CenterPosition() : engine::Vector3::Zero();
}
float MapInfo::Length() const {
    const Room* r = room.Get();
    return r ? r->Length() : 0.0f;
}
float MapInfo::Width() const {
    const Room* r = room.Get();
    return r ? r->Width() : 0.0f;
}
engine::Vector3 MapInfo::StartPoint() const {
    const Room* r = room.Get();
    return r ? r->StartPosition() : engine::Vector3::Zero();
}

}  // namespace Game
