// The demo room with a crowd: 200 units and 2,000 bullets in flight.
//   BM_SoftwareFrame     the software rasteriser draws the scene and the interface (no window)
//   BM_SoftwareScaledFrame  the same with the desktop window's default render scale: the 3D view
//                        drawn at most 1080 pixels on its short side, scaled up, the interface
//                        at full size
//                        (both: width, height, band threads; labelled with a checksum of the
//                        picture, which a change meant to keep the pixels must leave alone)
//   BM_GlFrame           the same frame through the OpenGL 3.3 path into its framebuffer, waited
//                        for until the GPU is done (hidden window; labelled with the GL renderer,
//                        which on a machine with no graphics card is a rasteriser on the processor)
//   BM_SceneRecordOnly   the screen camera's scene lit, projected and recorded with nothing filled:
//                        the processor's share of a GL frame before the driver's, which is what
//                        a graphics card leaves of the frame time (none here to measure it on)
//   BM_SoftwareFrameOneThread  the same with every band filled on the calling thread, as on a
//                        machine with one core
//   BM_GameAndRender     a whole frame: simulation, then drawing
//   BM_WindowedFrame     a whole frame presented through an SDL window (offscreen driver, or X11
//                        under a display), i.e. the software picture uploaded to the SDL renderer
// Each reports allocs_per_frame: heap allocations of the whole process per steady frame; the
// software frames also all_threads_cpu_ms, the processor time of all threads per frame.
//   BM_BlurScreen        a 1080 x 1920 picture of the demo room blurred with the popup
//                        background's defaults (downsample 1, blur size 4.5, 2 iterations) into
//                        a screen-size picture; reports allocs_per_blur once warm and frame_ms,
//                        one FrameRenderer::RenderFrame of the same room at the same size timed
//                        in the same run, to compare against

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <time.h>

#include "app/demo/DemoRoom.h"
#include "bench/AllocCounter.h"
#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/render/BlurFilter.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlFrameRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/render/detail/Raster.h"
#include "platform/scene/Engine.h"

namespace {

demo::DemoOptions Crowd() {
    demo::DemoOptions o;
    o.enemies = 199;
    o.bullets = 2000;
    o.keepBulletsFlying = true;
    o.sound = false;
    return o;
}

// Counts the allocations of the frames the benchmark loop runs.
class AllocsPerFrame {
public:
    AllocsPerFrame() : before_(bench::Allocations()) {}
    void Report(benchmark::State& state) const {
        const double frames =
            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["allocs_per_frame"] =
            static_cast<double>(bench::Allocations() - before_) / frames;
    }

private:
    long long before_;
};

void ReportFps(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Processor time of every thread of the process: on a busy machine the wall time says more
// about the neighbours than about the renderer, this says how much work a frame is.
double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

void ReportWork(benchmark::State& state, double cpuMs) {
    state.counters["all_threads_cpu_ms"] =
        cpuMs / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void Report(benchmark::State& state, const engine::RenderStats& s) {
    ReportFps(state);
    state.counters["objects"] = s.objects;
    state.counters["triangles"] = static_cast<double>(s.triangles);
}

// FNV-1a over the pixels: a change that should leave the picture alone can be checked by
// comparing the label before and after.
std::string PictureSum(const engine::RenderTexture& t) {
    uint64_t h = 1469598103934665603ull;
    const uint32_t* p = t.Pixels();
    for (size_t i = 0, n = static_cast<size_t>(t.Width()) * static_cast<size_t>(t.Height()); i < n;
         ++i) {
        h = (h ^ p[i]) * 1099511628211ull;
    }
    char text[32];
    std::snprintf(text, sizeof text, "picture %016llx", static_cast<unsigned long long>(h));
    return text;
}

// Arguments: width, height and the band threads (0: as many as the processor has, at most 8).
void SoftwareFrame(benchmark::State& state, int viewCap) {
    engine::Log::SetConsoleEnabled(false);
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const int threadsBefore = engine::detail::RasterThreads();
    if (state.range(2) > 0) engine::detail::SetRasterThreads(static_cast<int>(state.range(2)));
    engine::Screen::SetSize(w, h);
    engine::Engine eng;
    demo::BuildDemoRoom(eng, Crowd());
    eng.RunFrames(30);
    engine::RenderTexture frame(w, h);
    engine::FrameRenderer renderer;
    renderer.SetViewShortSideCap(viewCap);
    engine::RenderStats stats = renderer.Render(frame);  // warms the caches
    AllocsPerFrame allocs;
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) stats = renderer.Render(frame);
    allocs.Report(state);
    ReportWork(state, ProcessCpuMs() - cpuBefore);
    Report(state, stats);
    state.counters["view_w"] = renderer.ViewWidth();
    state.counters["view_h"] = renderer.ViewHeight();
    state.counters["threads"] = engine::detail::RasterThreads();
    state.SetLabel(PictureSum(frame));
    engine::detail::SetRasterThreads(threadsBefore);
    engine::Screen::Reset();
}

void BM_SoftwareFrame(benchmark::State& state) {
    SoftwareFrame(state, 0);
}
BENCHMARK(BM_SoftwareFrame)
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({2560, 1440, 0})
    ->Args({3840, 2160, 0})  // what the render scale saves there
    ->Args({540, 960, 6})
    ->Args({1080, 1920, 6})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SoftwareScaledFrame(benchmark::State& state) {
    SoftwareFrame(state, engine::FrameRenderer::kDefaultViewShortSide);
}
// The default render scale holds 60 fps on six threads at any of these sizes (the two small
// portrait ones fit under it and are drawn as they are; past them only the scale-up and the
// interface grow with the window).
BENCHMARK(BM_SoftwareScaledFrame)
    ->Args({540, 960, 6})
    ->Args({1080, 1920, 6})
    ->Args({2560, 1440, 6})
    ->Args({3840, 2160, 6})
    ->Args({1440, 2560, 6})
    ->Args({2160, 3840, 6})
    ->Args({5120, 2880, 6})
    ->Args({2560, 1440, 0})
    ->Args({3840, 2160, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_GlFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string why;
    std::unique_ptr<engine::GlContext> context = engine::GlContext::Hidden(w, h, why);
    if (!context) {
        state.SkipWithError(("no OpenGL 3.3 context: " + why).c_str());
        return;
    }
    std::unique_ptr<engine::GlFrameRenderer> gl = engine::GlFrameRenderer::Create(why);
    if (!gl) {
        state.SkipWithError(why.c_str());
        return;
    }
    context->SetVsync(false);
    engine::Screen::SetSize(w, h);
    {
        engine::Engine eng;
        demo::BuildDemoRoom(eng, Crowd());
        eng.RunFrames(30);
        engine::RenderStats stats = gl->Render(w, h);  // warms the caches and the driver
        gl->Finish();
        AllocsPerFrame allocs;
        for (auto _ : state) {
            stats = gl->Render(w, h);
            gl->Finish();
        }
        allocs.Report(state);
        Report(state, stats);
        state.SetLabel(context->RendererName());
    }
    gl.reset();
    context.reset();
    engine::Screen::Reset();
}
BENCHMARK(BM_GlFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Args({2560, 1440})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SceneRecordOnly(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    engine::Screen::SetSize(w, h);
    engine::Engine eng;
    demo::BuildDemoRoom(eng, Crowd());
    eng.RunFrames(30);
    engine::SceneRenderer scene;
    size_t vertices = 0;
    auto count = [&](const engine::detail::RasterTarget&,
                     engine::detail::RasterBatch* const* batches, size_t n) {
        vertices = 0;
        for (size_t i = 0; i < n; ++i) vertices += batches[i]->vertices.size();
    };
    engine::RenderStats stats = scene.Record(*engine::Camera::Main(), w, h, count);
    AllocsPerFrame allocs;
    for (auto _ : state) stats = scene.Record(*engine::Camera::Main(), w, h, count);
    allocs.Report(state);
    Report(state, stats);
    state.counters["vertices"] = static_cast<double>(vertices);
    engine::Screen::Reset();
}
BENCHMARK(BM_SceneRecordOnly)
    ->Args({1080, 1920})
    ->Args({2560, 1440})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SoftwareFrameOneThread(benchmark::State& state) {
    const int threads = engine::detail::RasterThreads();
    engine::detail::SetRasterThreads(1);
    BM_SoftwareFrame(state);
    engine::detail::SetRasterThreads(threads);
}
BENCHMARK(BM_SoftwareFrameOneThread)
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_GameAndRender(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Screen::SetSize(540, 960);
    engine::Engine eng;
    demo::BuildDemoRoom(eng, Crowd());
    eng.RunFrames(30);
    engine::RenderTexture frame(540, 960);
    engine::RenderStats stats = engine::FrameRenderer::RenderFrame(frame);
    // The simulation's own share is counted apart from the drawing's.
    long long simulation = 0;
    AllocsPerFrame allocs;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        eng.Frame(engine::Engine::HeadlessDelta);
        simulation += bench::Allocations() - before;
        stats = engine::FrameRenderer::RenderFrame(frame);
    }
    allocs.Report(state);
    state.counters["sim_allocs_per_frame"] =
        static_cast<double>(simulation) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    Report(state, stats);
}
BENCHMARK(BM_GameAndRender)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowedFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::EngineOptions opts;
    opts.headless = false;
    engine::Engine eng(opts);
    engine::WindowSettings ws;
    ws.width = 540;
    ws.height = 960;
    ws.vsync = false;
    engine::Window* window = engine::Window::Install(eng, ws);
    if (!window) {
        state.SkipWithError("no window could be opened");
        return;
    }
    demo::BuildDemoRoom(eng, Crowd());
    eng.RunFrames(30);
    AllocsPerFrame allocs;
    for (auto _ : state) eng.Frame(1.0f / 60.0f);
    allocs.Report(state);
    ReportFps(state);
    state.SetLabel(window->PresentDriver());
}
BENCHMARK(BM_WindowedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlurScreen(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const int w = 1080, h = 1920;
    engine::Screen::SetSize(w, h);
    engine::Engine eng;
    demo::DemoOptions o;
    o.enemies = 199;
    o.bullets = 2000;
    o.keepBulletsFlying = true;
    o.sound = false;
    demo::BuildDemoRoom(eng, o);
    eng.RunFrames(30);
    engine::RenderTexture picture(w, h);
    engine::FrameRenderer::RenderFrame(picture);  // warms the renderer's caches
    using clock = std::chrono::steady_clock;
    double frameMs = 1e30;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = clock::now();
        engine::FrameRenderer::RenderFrame(picture);
        frameMs = std::min(frameMs,
                           std::chrono::duration<double, std::milli>(clock::now() - t0).count());
    }

    engine::BlurFilter filter;
    engine::RenderTexture blurred(w, h);
    const engine::BlurSettings settings;
    filter.Blur(picture, blurred, settings);  // fills the pool
    const long long before = bench::Allocations();
    for (auto _ : state) {
        filter.Blur(picture, blurred, settings);
        benchmark::DoNotOptimize(blurred.Pixels());
    }
    const double n =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs_per_blur"] = static_cast<double>(bench::Allocations() - before) / n;
    state.counters["frame_ms"] = frameMs;
    engine::Screen::Reset();
}
BENCHMARK(BM_BlurScreen)->Unit(benchmark::kMillisecond)->UseRealTime();


}  // namespace

BENCHMARK_MAIN();
