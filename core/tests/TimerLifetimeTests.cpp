#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

#include "core/GlobalUpdater.h"
#include "core/Timer.h"
#include "platform/testing/EngineFixture.h"

namespace CoreTests {

using Default::GlobalUpdater;
using Default::Timer;
using Default::UpdaterType;

class TimerLifetimeTest : public engine::testing::EngineTest {
protected:
    void TearDown() override {
        Timer::StopAll();
        EngineTest::TearDown();
    }
};

// Owners free their timer from its own end callback; the tick that called it must not touch
// the freed timer afterwards. The raw-storage case fills the freed bytes with a pattern, so a
// write after the callback shows even without the address checker.
TEST_F(TimerLifetimeTest, ATimerFreedInItsEndCallbackIsNotTouchedAgain) {
    enum class Owner { RawStorage, UniquePointer, ReplayedOutsideTheList, InTheList };
    const Owner cases[] = {Owner::RawStorage, Owner::UniquePointer, Owner::ReplayedOutsideTheList,
                           Owner::InTheList};
    constexpr unsigned char kFreed = 0xA5;
    for (Owner owner : cases) {
        SCOPED_TRACE(static_cast<int>(owner));
        int ended = 0;
        // A second timer keeps the pass going after the freed one.
        int otherUpdates = 0;
        auto other = Timer::StartTimer(10.0f, nullptr, false, [&](float) { ++otherUpdates; });
        otherUpdates = 0;

        alignas(Timer) unsigned char storage[sizeof(Timer)];
        std::unique_ptr<Timer> unique;
        std::shared_ptr<Timer> shared;
        switch (owner) {
            case Owner::RawStorage: {
                Timer* t = new (storage) Timer();
                t->Play(0.05f, [&, t] {
                    ++ended;
                    t->~Timer();
                    std::memset(storage, kFreed, sizeof storage);
                });
                break;
            }
            case Owner::UniquePointer:
                unique = std::make_unique<Timer>();
                unique->Play(0.05f, [&] {
                    ++ended;
                    unique.reset();
                });
                break;
            case Owner::ReplayedOutsideTheList:
                shared = Timer::StartTimer(5.0f);
                shared->Stop();
                shared->Play(0.05f, [&] {
                    ++ended;
                    shared.reset();
                });
                break;
            case Owner::InTheList:
                shared = Timer::StartTimer(0.05f, [&] {
                    ++ended;
                    shared.reset();
                });
                break;
        }
        Frames(10);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(otherUpdates, 10);
        // Only the other timer still ticks; the freed one left nothing behind.
        EXPECT_EQ(GlobalUpdater::Count(UpdaterType::Update), 1);
        EXPECT_EQ(Timer::ActiveTimers().size(), 1u);
        if (owner == Owner::RawStorage) {
            for (unsigned char b : storage) ASSERT_EQ(b, kFreed);
        }
        other->Stop();
    }
}

}  // namespace CoreTests
