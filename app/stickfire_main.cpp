// The game. A window when there is a display; --headless runs the same frame loop without one.

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Engine.h"
#include "profile/Crypto.h"

namespace {
engine::Engine* g_engine = nullptr;
void OnSignal(int) {
    if (g_engine) g_engine->Quit();
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Stickfire: an action roguelike"};
    bool headless = false;
    uint64_t seed = 1;
    std::string dataDir;
    std::string contentDir;
    int frames = -1;
    bool checkContent = false;
    app.add_flag("--headless", headless, "Run the frame loop without a window");
    app.add_option("--seed", seed, "Seed of the random source");
    app.add_option("--data-dir", dataDir, "Folder of the saves and logs");
    app.add_option("--content-dir", contentDir, "Folder of the authored content");
    app.add_option("--frames", frames, "Headless: run this many frames, then quit")->check(CLI::NonNegativeNumber);
    app.add_flag("--check-content", checkContent, "Load and check every content file, then exit");
    CLI11_PARSE(app, argc, argv);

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
            std::cerr << faults.size() << " content fault(s) in " << engine::Resources::Root().string() << "\n";
            return 1;
        }
        std::cout << "content ok: " << engine::Resources::Root().string() << "\n";
        return 0;
    }

    // The data folder holds the preference store and the log.
    std::filesystem::path data = dataDir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(dataDir);
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (ec) {
        std::cerr << "stickfire: cannot use the data folder " << data << ": " << ec.message() << "\n";
        return 1;
    }
    engine::Log::SetFile((data / "stickfire.log").string());
    engine::PreferenceStore prefs(data / "prefs.json");
    engine::PreferenceStore::SetCurrent(&prefs);
    // A malformed cipher setting must stop the game before anything reads or writes a save.
    try {
        Tollvane::Crypto::LoadSettings();
    } catch (const std::exception& e) {
        std::cerr << "stickfire: " << e.what() << "\n";
        return 1;
    }

    engine::EngineOptions options;
    options.headless = headless;
    options.seed = seed;
    engine::Engine eng(options);
    g_engine = &eng;
    app::RegisterContentTypes();
    app::AddSystems(eng);
    eng.Scenes().LoadSceneAsync("Start");
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    engine::Log::Info("Stickfire started" + std::string(headless ? " (headless)" : ""));
    if (headless) {
        if (frames >= 0) {
            eng.RunFrames(frames);
        } else {
            while (!eng.QuitRequested()) eng.Frame(engine::Engine::HeadlessDelta);
        }
    } else {
        eng.Run();
    }
    engine::Log::Info("Stickfire stopped after " + std::to_string(engine::Time::FrameCount()) + " frames");
    g_engine = nullptr;
    if (prefs.Dirty() && !prefs.Save()) engine::Log::Warning("the preference store could not be written at exit");
    engine::PreferenceStore::SetCurrent(nullptr);
    return 0;
}
