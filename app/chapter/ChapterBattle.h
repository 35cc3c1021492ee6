#pragma once
// The chapter as it is played until the hangar exists: the map of the profile's current chapter,
// the hero from the profile, and one battle after another, each started as soon as the hero
// stands in its room. A won battle banks its money and experience, records the room and saves
// the profile; the map then moves the hero on, or, in a room with a reward chest, the portal the
// chest opens does, and the next battle waits for that move. A lost battle banks the same way
// and is fought again in the same room. Until the battle windows exist this stands in for them:
// the game-over window's banking, and a resurrection window that offers nothing (the death is
// final).
//
// Each battle ends with one report line:
//   {"room":3,"result":"success","time":41.2,"health":212,"kills":9}
// and the run with {"replay_hash":"<16 hex>"}: every frame folds the positions of the hero and
// its targets, the hero's health and the random source's state into 64 bits.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/scene/Behaviour.h"
#include "run_map/IBattleWindows.h"

namespace Game {
class Destroyable;
}

namespace app {

struct ChapterOptions {
    // The autopilot steers the hero (headless runs and bots).
    bool bot = false;
    // Lost battles of one room that end the run.
    int maxFailures = 3;
    // A battle not over after this many game seconds is given up and counts as lost (0: never),
    // so a bot that cannot finish a room ends its run instead of playing on for ever; a hero
    // still in a won reward room after as long ends the run (exit code 1).
    float battleTimeLimit = 0;
    // Stop after this many won battles; 0 plays the map to its end.
    int rooms = 0;
    // The map to play; empty: the profile's current map (the first chapter when it has none).
    std::string mapName;
    // Receives each report line (without its line break).
    std::function<void(const std::string&)> report;
};

class ChapterBattle final : public engine::Behaviour, public Game::IBattleWindows {
public:
    const char* TypeName() const override { return "ChapterBattle"; }

    // How long the hero stands in a new room before its battle begins, and lies after a lost one.
    static constexpr float kSettle = 0.5f;
    static constexpr float kRestartDelay = 1.0f;

    // The map, the hero and the move stick in the active scene; throws ContentError when the
    // chapter cannot be built.
    static ChapterBattle& Build(const ChapterOptions& options);

    // The run is over: the map finished (exit code 0), a room was lost maxFailures times (1),
    // or the asked number of rooms was won (0).
    bool Done() const { return phase == Phase::Done; }
    int ExitCode() const { return exitCode; }
    uint64_t ReplayHash() const { return hash; }
    int RoomsWon() const { return roomsWon; }
    int Failures(int room) const;
    bool Fighting() const { return phase == Phase::Fighting; }
    // A lost battle is about to be fought again.
    bool Restarting() const { return phase == Phase::Restarting; }

    static std::string HashLine(uint64_t hash);

    // The battle windows' part.
    void ShowGameOver(bool success) override;
    void ShowRessurect() override;
    void WriteProgress() override;
    void ShowGameMenu() override {}

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    enum class Phase { Entering, Fighting, Restarting, Done };
    void Finish(int code);
    void Bank();
    // The map's progress after a battle won or not; never lowered.
    void Record(bool success);
    void OnEnemyDie(Game::Destroyable* enemy, Game::Destroyable* from);
    void Fold();

    ChapterOptions options;
    std::string mapName;
    Phase phase = Phase::Entering;
    double waitUntil = 0;
    double battleStart = 0;
    // The room the battle is fought in: the open portal can take the hero on before the
    // battle's end is shown.
    int battleRoom = 0;
    int kills = 0;
    int roomsWon = 0;
    // The room last won: no battle is fought there again.
    int wonRoom = 0;
    double wonAt = 0;
    int exitCode = 0;
    std::map<int, int> failures;
    uint64_t hash = 1469598103934665603ull;
};

}  // namespace app
