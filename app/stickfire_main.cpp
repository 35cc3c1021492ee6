// The game. A window when there is a display; --headless runs the same frame loop without one.

#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <thread>

#include "app/GameSetup.h"
#include "app/ProfileSession.h"
#include "app/chapter/BattleView.h"
#include "app/chapter/ChapterBattle.h"
#include "app/demo/DemoRoom.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"

namespace {
engine::Engine* g_engine = nullptr;
void OnSignal(int) {
    if (g_engine) g_engine->Quit();
}

// Headless with no frame count: fixed frames of 1/60 s, as in tests, but paced by the wall clock
// so that the game runs at its real speed rather than spinning a core.
void RunPacedHeadless(engine::Engine& eng) {
    using clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(engine::Engine::HeadlessDelta));
    auto next = clock::now();
    while (!eng.QuitRequested()) {
        eng.Frame(engine::Engine::HeadlessDelta);
        next += step;
        auto now = clock::now();
        // Fell behind (a long frame, a stop in a debugger): start afresh rather than catch up.
        if (now - next > std::chrono::milliseconds(250)) next = now;
        std::this_thread::sleep_until(next);
    }
}

// A usage error: one line, and the exit code shells and scripts take for a bad command line.
constexpr int kUsageError = 2;
// The message quotes what was typed: control characters would break the one line, and a
// pasted megabyte would bury it.
int Usage(std::string message) {
    constexpr size_t kMaxLength = 300;
    if (message.size() > kMaxLength) message = message.substr(0, kMaxLength) + "...";
    for (char& c : message)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    std::cerr << "stickfire: " << message << " (see --help)\n";
    return kUsageError;
}

// Digits only, up to max: no sign, no spaces, no fraction, no wrap-around.
std::optional<uint64_t> ParseWhole(const std::string& text, uint64_t max) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value > max) return std::nullopt;
    return value;
}

// Ends a windowed run after a set number of frames, as --frames does headless.
class QuitAfterFrames final : public engine::EngineSystem {
public:
    explicit QuitAfterFrames(int64_t frames) : left_(frames) {}
    void OnEndOfFrame() override {
        if (--left_ <= 0) engine::Engine::Get().Quit();
    }

private:
    int64_t left_;
};

// Frames run before a headless screenshot: enough for the start scene to load and settle.
constexpr int kScreenshotFrames = 60;

// Ends a windowed run once the autopilot's chapter is over.
class QuitWhenChapterDone final : public engine::EngineSystem {
public:
    explicit QuitWhenChapterDone(engine::Handle<app::ChapterBattle> battle) : battle_(battle) {}
    void OnEndOfFrame() override {
        if (!battle_ || battle_->Done()) engine::Engine::Get().Quit();
    }

private:
    engine::Handle<app::ChapterBattle> battle_;
};

// A bot's run: frames of 1/60 s as fast as they go until the chapter is over, the frame count is
// reached or a signal asks to stop.
void RunBotHeadless(engine::Engine& eng, const app::ChapterBattle& battle, int frames) {
    for (int64_t n = 0; !eng.QuitRequested() && !battle.Done() && (frames < 0 || n < frames); ++n)
        eng.Frame(engine::Engine::HeadlessDelta);
}

// The report lines go to stdout, one at a time, so a reader sees each battle as it ends.
void PrintLine(const std::string& line) {
    std::cout << line << '\n' << std::flush;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Stickfire: an action roguelike"};
    bool headless = false;
    std::string seedText;
    std::string dataDir;
    std::string contentDir;
    std::string framesText;
    bool checkContent = false;
    bool demoRoom = false;
    bool bot = false;
    std::string screenshot;
    std::string rendererText;
    app.add_flag("--headless", headless, "Run the frame loop without a window");
    auto* rendererOption = app.add_option("--renderer", rendererText,
                   "Draw the window through gl or software (default: gl on a graphics card)")
        ->type_name("gl|software");
    auto* seedOption = app.add_option("--seed", seedText,
                                      "Seed of the random source: a whole number from 0 to " +
                                          std::to_string(std::numeric_limits<uint64_t>::max()))
                           ->type_name("N");
    app.add_option("--data-dir", dataDir, "Folder of the saves and logs");
    app.add_option("--content-dir", contentDir, "Folder of the authored content");
    auto* framesOption = app.add_option("--frames", framesText,
                                        "Run this many frames, then quit (with --screenshot: "
                                        "before it); a whole number from 0 "
                                        "to " +
                                            std::to_string(std::numeric_limits<int>::max()))
                             ->type_name("N");
    auto* checkOption = app.add_flag("--check-content", checkContent,
                                     "Load and check every content file, then exit");
    auto* demoOption = app.add_flag("--demo", demoRoom,
                                    "Open the demo room: a room with units walking and shooting");
    auto* botOption = app.add_flag(
        "--bot", bot,
        "An autopilot plays the chapter (headless: as fast as it goes, one JSON line per battle "
        "and the replay hash on stdout; exit 0 when the map is finished, 1 after 3 lost battles "
        "in one room)");
    auto* screenshotOption = app.add_option("--screenshot", screenshot,
                                            "Write a PNG of the frame after start-up, then exit");
    checkOption->excludes(framesOption)->excludes(demoOption)->excludes(screenshotOption);
    checkOption->excludes(botOption);
    botOption->excludes(demoOption);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return Usage(e.what());
    }
    uint64_t seed = 1;
    if (*seedOption) {
        std::optional<uint64_t> v = ParseWhole(seedText, std::numeric_limits<uint64_t>::max());
        if (!v)
            return Usage("--seed takes a whole number from 0 to " +
                         std::to_string(std::numeric_limits<uint64_t>::max()) + ", not \"" +
                         seedText + "\"");
        seed = *v;
    }
    engine::RendererChoice rendererChoice = engine::RendererChoice::Auto;
    if (*rendererOption && (rendererText == "auto" ||
                            !engine::ParseRendererChoice(rendererText, rendererChoice)))
        return Usage("--renderer takes gl or software, not \"" + rendererText + "\"");
    int frames = -1;
    if (*framesOption) {
        std::optional<uint64_t> v =
            ParseWhole(framesText, static_cast<uint64_t>(std::numeric_limits<int>::max()));
        if (!v)
            return Usage("--frames takes a whole number from 0 to " +
                         std::to_string(std::numeric_limits<int>::max()) + ", not \"" + framesText +
                         "\"");
        frames = static_cast<int>(*v);
    }

    if (!contentDir.empty()) engine::Resources::SetRoot(contentDir);
    if (checkContent) {
        engine::Log::SetConsoleEnabled(false);
        std::vector<std::string> faults;
        {
            engine::Engine checker;  // assets and templates are built inside an engine
            faults = app::CheckContent();
        }
        for (const auto& f : faults) std::cerr << f << "\n";
        if (!faults.empty()) {
            std::cerr << faults.size() << " content fault(s) in "
                      << engine::Resources::Root().string() << "\n";
            return 1;
        }
        std::cout << "content ok: " << engine::Resources::Root().string() << "\n";
        return 0;
    }

    // The data folder holds the preference store; the log goes to the state folder, or beside
    // the store when a data folder is given (tests and second profiles keep their logs apart).
    std::filesystem::path data =
        dataDir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(dataDir);
    engine::Log::SetFolder(dataDir.empty() ? engine::Log::DefaultFolder() : data / "logs");
    auto opened = app::ProfileSession::Open(data);
    if (!opened.session) {
        std::cerr << "stickfire: " << opened.message << "\n";
        return opened.exitCode;
    }
    app::ProfileSession& profile = *opened.session;
    engine::PreferenceStore& prefs = profile.Store();

    engine::EngineOptions options;
    options.headless = headless;
    options.seed = seed;
    engine::Engine eng(options);
    g_engine = &eng;
    engine::Window* window = nullptr;
    app::ChapterBattle* chapter = nullptr;
    try {
        app::RegisterContentTypes();
        // Broken content stops the start with every fault listed, before anything plays.
        if (auto faults = app::CheckContent(); !faults.empty()) {
            for (const auto& f : faults) std::cerr << f << "\n";
            std::cerr << faults.size() << " content fault(s) in "
                      << engine::Resources::Root().string() << "; the game does not start\n";
            engine::Log::Error(std::to_string(faults.size()) +
                               " content fault(s): the game does not start");
            g_engine = nullptr;
            return 1;
        }
        app::AddSystems(eng);
        profile.LoadProfile();
        if (!headless) {
            engine::WindowSettings windowSettings = engine::WindowSettings::FromContent();
            if (*rendererOption) windowSettings.renderer = rendererChoice;
            window = engine::Window::Install(eng, windowSettings);
            if (window) {
                // Read at each focus loss, so a change in the settings counts at once.
                window->SetFreezeOnFocusLoss(
                    [&prefs] { return prefs.GetInt("pauseOnFocusLoss", 1) != 0; });
            } else {
                engine::Log::Info("no display: running headless (" +
                                  engine::Window::NoDisplayReason() + ")");
                headless = true;
            }
        }
        // A headless run stays silent and never touches the audio device.
        if (!headless) engine::AudioSystem::Install(eng);
        if (demoRoom) {
            demo::DemoOptions demoOptions;
            demoOptions.sound = !headless;
            demo::BuildDemoRoom(eng, demoOptions);
        } else {
            app::ChapterOptions chapterOptions;
            chapterOptions.bot = bot;
            // A player fights a lost room again as often as it takes; a bot gives up after 3.
            chapterOptions.maxFailures = bot ? 3 : 0;
            // Nor does a bot fight one battle for ever.
            if (bot) chapterOptions.battleTimeLimit = 300;
            if (bot) chapterOptions.report = PrintLine;
            chapter = &app::ChapterBattle::Build(chapterOptions);
            // A screenshot shows what a window would.
            if (!headless || !screenshot.empty()) app::BattleView::Build(*chapter);
            if (bot && !headless)
                eng.AddSystem(std::make_unique<QuitWhenChapterDone>(
                    engine::Handle<app::ChapterBattle>(chapter)));
        }
    } catch (const std::exception& e) {
        std::cerr << "stickfire: " << e.what() << "\n";
        engine::Log::Error(std::string("start-up failed: ") + e.what());
        g_engine = nullptr;
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine::Log::Info("Stickfire started" + std::string(headless ? " (headless)" : ""));
    int status = 0;
    if (!screenshot.empty()) {
        // The same picture with or without a window: the screen size is the window's when open.
        eng.RunFrames(frames >= 0 ? frames : kScreenshotFrames);
        if (!engine::FrameRenderer::SaveScreenshot(screenshot)) {
            std::cerr << "stickfire: the screenshot " << screenshot << " could not be written\n";
            status = 1;
        }
    } else if (headless && bot && chapter) {
        RunBotHeadless(eng, *chapter, frames);
        // Stopped before the chapter was over (a frame count, a signal): the run so far.
        if (!chapter->Done()) PrintLine(app::ChapterBattle::HashLine(chapter->ReplayHash()));
        status = chapter->Done() ? chapter->ExitCode() : 0;
    } else if (headless) {
        if (frames >= 0) {
            eng.RunFrames(frames);
        } else {
            RunPacedHeadless(eng);
        }
    } else if (frames >= 0) {
        eng.AddSystem(std::make_unique<QuitAfterFrames>(frames));
        if (frames > 0) eng.Run();
    } else {
        eng.Run();
    }
    if (bot && !headless && chapter && chapter->Done()) status = chapter->ExitCode();
    engine::Log::Info("Stickfire stopped after " + std::to_string(engine::Time::FrameCount()) +
                      " frames");
    // Until the battle saves at its own moments, quitting saves the profile.
    profile.SaveProfile();
    g_engine = nullptr;
    return status;
}
