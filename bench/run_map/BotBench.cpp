// The autopilot playing the first chapter headless, as `stickfire --headless --bot` does, on a
// fresh profile in a temporary data folder.
//   BM_BotTenRooms     builds the chapter and plays rooms 1 to 10: every battle fought by the
//                      hero's weapons with the autopilot steering, frames of 1/60 s as fast as
//                      they go. Wall time per run of ten rooms.
//   BM_BotBattleFrame  one frame of the chapter's battles while enemies stand in the room (frames
//                      between battles are run but not counted); reports allocs_per_frame over the
//                      battle frames (the target is 0), how many were counted and in how many
//                      anything was allocated.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/ProfileSession.h"
#include "app/chapter/ChapterBattle.h"
#include "bench/AllocCounter.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/Engine.h"
#include "run_map/GameInfo.h"

namespace {

// A fresh data folder, profile and engine with the game's systems; torn down in that order's
// reverse.
struct BotRun {
    std::filesystem::path data;
    std::unique_ptr<app::ProfileSession> session;
    std::unique_ptr<engine::Engine> engine;
    app::ChapterBattle* battle = nullptr;

    explicit BotRun(int rooms, int index) {
        engine::Log::SetConsoleEnabled(false);
        data = std::filesystem::temp_directory_path() /
               ("stickfire-bot-bench-" + std::to_string(::getpid()) + "-" + std::to_string(index));
        std::filesystem::remove_all(data);
        session = app::ProfileSession::Open(data).session;
        engine::Navigation::ClearCache();
        engine::EngineOptions options;
        options.seed = 7;
        engine = std::make_unique<engine::Engine>(options);
        app::RegisterContentTypes();
        app::AddSystems(*engine);
        if (session) session->LoadProfile();
        app::ChapterOptions chapter;
        chapter.bot = true;
        chapter.rooms = rooms;
        chapter.maxFailures = 3;
        chapter.battleTimeLimit = 300;
        battle = &app::ChapterBattle::Build(chapter);
    }
    ~BotRun() {
        engine.reset();
        session.reset();
        std::filesystem::remove_all(data);
    }
};

void BM_BotTenRooms(benchmark::State& state) {
    int index = 0, won = 0;
    for (auto _ : state) {
        BotRun run(10, index++);
        while (!run.battle->Done()) run.engine->Frame(engine::Engine::HeadlessDelta);
        won = run.battle->RoomsWon();
        if (run.battle->ExitCode() != 0) state.SkipWithError("the bot lost a room three times");
    }
    state.counters["rooms_won"] = won;
}
BENCHMARK(BM_BotTenRooms)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BotBattleFrame(benchmark::State& state) {
    BotRun run(0, 100);
    // Past the first room, so every pool and list has met a battle once.
    while (!run.battle->Done() && run.battle->RoomsWon() < 1)
        run.engine->Frame(engine::Engine::HeadlessDelta);
    auto inBattle = [&] {
        return run.battle->Fighting() && !Game::GameInfo::Instance()->PlayerTargets.empty();
    };
    long long counted = 0, allocations = 0, allocating = 0;
    for (auto _ : state) {
        if (run.battle->Done()) {
            state.SkipWithError("the chapter ended before the frames were counted");
            break;
        }
        const bool steady = inBattle();
        const long long before = bench::Allocations();
        run.engine->Frame(engine::Engine::HeadlessDelta);
        if (steady && inBattle()) {
            const long long made = bench::Allocations() - before;
            allocations += made;
            allocating += made > 0 ? 1 : 0;
            ++counted;
        }
    }
    state.counters["allocs_per_frame"] =
        counted ? static_cast<double>(allocations) / static_cast<double>(counted) : 0.0;
    state.counters["battle_frames"] = static_cast<double>(counted);
    // Frames that allocated at all: a kill, a level-up or the end of a battle, not the walk.
    state.counters["frames_allocating"] = static_cast<double>(allocating);
}
BENCHMARK(BM_BotBattleFrame)->Iterations(6000);

}  // namespace

BENCHMARK_MAIN();
