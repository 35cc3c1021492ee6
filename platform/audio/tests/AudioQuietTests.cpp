/*
 * Opens audio once through ALSA and once with the driver SDL picks, comparing captured standard
 * error and the log after each pass. Each pass builds its own engine, because Install hands back
 * the existing system while one is alive.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/testing/EngineFixture.h"

namespace engine {
namespace {

// Opening the device, found or not, prints nothing of the sound libraries' own and logs one
// line of ours.
TEST(AudioQuietTest, OpeningTheDeviceLogsOneLineAndPrintsNothingElse) {
    const char* drivers[] = {"alsa", nullptr};
    for (const char* driver : drivers) {
        SCOPED_TRACE(driver ? driver : "SDL's choice");
        if (driver)
            setenv("SDL_AUDIODRIVER", driver, 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        Log::SetConsoleEnabled(false);
        LogCapture log;
        std::string printed;
        {
            // This scope destroys the engine and its audio system before the next pass, so the
            // second driver is really opened.
            Engine engine;
            ::testing::internal::CaptureStderr();
            AudioSystem::Install(engine);
            printed = ::testing::internal::GetCapturedStderr();
        }
        Log::SetConsoleEnabled(true);
        unsetenv("SDL_AUDIODRIVER");
        EXPECT_EQ(printed, "");
        int ours = 0;
        for (const auto& l : log.Lines())
            ours += l.text.find("no audio device") != std::string::npos ||
                    l.text.find("audio through") != std::string::npos;
        EXPECT_EQ(ours, 1);
    }
}

}  // namespace
}  // namespace engine
