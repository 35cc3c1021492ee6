#pragma once
// A fresh headless engine per test, with the log captured and kept off the console.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        log = std::make_unique<LogCapture>();
        engine = std::make_unique<Engine>(Options());
    }
    void TearDown() override {
        engine.reset();
        log.reset();
        Log::SetConsoleEnabled(true);
    }
    virtual EngineOptions Options() const { return {}; }

    void Frames(int n) { engine->RunFrames(n); }
    void Seconds(double s) { engine->AdvanceSeconds(s); }

    std::unique_ptr<LogCapture> log;
    std::unique_ptr<Engine> engine;
};

}  // namespace engine::testing
