#pragma once
// Game and real time of the current frame, the time scale with counted freezes, the fixed step,
// and the wall clock. The frame loop (engine::Engine) is the only writer.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Ticks of 100 ns since 0001-01-01 00:00:00, the form stored times use.
struct DateTime {
    int64_t ticks = 0;

    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
    // Ticks at 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    static DateTime FromTicks(int64_t t) { return {t}; }
    static DateTime FromUnixSeconds(double s) {
        return {UnixEpochTicks + static_cast<int64_t>(s * TicksPerSecond)};
    }
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
    double ToUnixSeconds() const {
        return static_cast<double>(ticks - UnixEpochTicks) / TicksPerSecond;
    }
    // Broken-down calendar fields (proleptic Gregorian).
    struct Civil {
        int year, month, day, hour, minute, second, tickOfSecond;
    };
    Civil ToCivil() const;
    // "yyyy-MM-ddTHH:mm:ss.fffffff", round-trip precise.
    std::string ToIso() const;

    DateTime operator+(double seconds) const {
        return {ticks + static_cast<int64_t>(seconds * TicksPerSecond)};
    }
    double SecondsSince(DateTime earlier) const {
        return static_cast<double>(ticks - earlier.ticks) / TicksPerSecond;
    }
    auto operator<=>(const DateTime&) const = default;
};

class Time {
public:
    // Seconds of game time of this frame (the fixed step inside fixed updates).
    static float DeltaTime() { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    static float FixedDeltaTime() { return fixedDeltaTime_; }
    // Game time since start (stops while frozen).
    static double GameTime() { return inFixed_ ? fixedTime_ : time_; }
    static double RealTime() { return realTime_; }
    static int64_t FrameCount() { return frameCount_; }

    // The authored scale; the effective scale is 0 while any freeze is held.
    static float TimeScale() { return freezes_ > 0 ? 0.0f : timeScale_; }
    static float AuthoredTimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Windows that stop the game each hold one freeze; time runs again when all are released.
    static void PushFreeze() { ++freezes_; }
    static void PopFreeze() {
        if (freezes_ > 0) --freezes_;
    }
    static int FreezeCount() { return freezes_; }

    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Wall clock; tests replace it to move through days.
    static DateTime UtcNow();
    static DateTime Now();
    static void SetClock(std::function<DateTime()> utcClock) { clock_ = std::move(utcClock); }

    // Frame loop interface.
    static void Reset();
    static void BeginFrame(float realDelta, float maxDelta);
    static void BeginFixedStep();
    static void EndFixedStep() { inFixed_ = false; }
    static bool InFixedStep() { return inFixed_; }

private:
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = 0.02f;
    static inline double time_ = 0, fixedTime_ = 0, realTime_ = 0;
    static inline float timeScale_ = 1;
    static inline int freezes_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline int targetFrameRate_ = 60;
    static inline bool inFixed_ = false;
    static inline std::function<DateTime()> clock_;
};

}  // namespace engine
