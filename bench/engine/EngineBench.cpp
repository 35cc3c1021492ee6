// The frame loop's own cost: a frame of many idle behaviours, a frame with many waiting routines
// and delayed destroys, and heap allocations per steady frame.

#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace {

class Idle : public engine::Behaviour {};
class Host : public engine::Behaviour {};

engine::Routine EveryFrame() {
    while (true) co_await engine::Wait::NextFrame();
}
engine::Routine Sleeping() {
    co_await engine::Wait::Seconds(1e6f);
}

void BM_FrameOfIdleBehaviours(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine eng;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("idle").AddComponent<Idle>();
    eng.RunFrames(10);  // past Start and the first frames
    long long before = bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        eng.Frame(engine::Engine::HeadlessDelta);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["behaviours"] = static_cast<double>(eng.ActiveBehaviourCount());
    // Idle types override no moment, so no frame list holds them.
    state.counters["listed"] = static_cast<double>(eng.ListedFor(engine::Moment::Update) +
                                                   eng.ListedFor(engine::Moment::FixedUpdate) +
                                                   eng.ListedFor(engine::Moment::LateUpdate));
}
BENCHMARK(BM_FrameOfIdleBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Half the routines resume every frame, half sleep; as many objects wait for a delayed destroy.
void BM_FrameOfWaitingRoutines(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine eng;
    const int count = static_cast<int>(state.range(0));
    auto& host = engine::GameObject::Create("host").AddComponent<Host>();
    for (int i = 0; i < count; ++i) {
        host.StartRoutine(i % 2 ? EveryFrame() : Sleeping());
        engine::Destroy(engine::GameObject::Create("doomed"), 1e6f);
    }
    eng.RunFrames(10);
    long long before = bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        eng.Frame(engine::Engine::HeadlessDelta);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
    state.counters["waiting"] = static_cast<double>(eng.Routines().WaitingCount());
}
BENCHMARK(BM_FrameOfWaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
