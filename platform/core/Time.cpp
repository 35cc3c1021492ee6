/*
 * Converts between 100 ns ticks and calendar fields, and advances the game's clocks. Both date
 * directions count years from 1 March, which puts the leap day at the end of the year and lets one
 * formula give the month starts. Now builds on UtcNow, so a clock given to SetClock moves both.
 * BeginFrame updates the variable frame time, while BeginFixedStep makes DeltaTime and GameTime
 * answer with the fixed values until EndFixedStep.
 */
#include "platform/core/Time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
// Days since 0001-01-01 for a civil date (Howard Hinnant's algorithm, shifted epoch).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February belong to the previous March-based year.
    y -= m <= 2;
    // Integer division truncates towards zero, so negative years are shifted first to round down:
    // -1 gives era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 April gives (153 * 1 + 2) / 5 = 31, the length of March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080, which gives 584388 + 135080 - 719468 + 719162
    // = 719162.
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;  // 719162: 0001 to 1970
}
}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return {days * TicksPerDay +
            (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TicksPerSecond};
}

DateTime::Civil DateTime::ToCivil() const {
    int64_t days = ticks / TicksPerDay;
    int64_t rem = ticks % TicksPerDay;
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365, so the last day of the era, 146096, still
    // falls in year 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0: day 31 gives 157 / 153 = 1, which is April, and the next line
    // makes it day 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    Civil c{};
    c.year = static_cast<int>(y + (m <= 2));
    c.month = static_cast<int>(m);
    c.day = static_cast<int>(d);
    int64_t secs = rem / TicksPerSecond;
    c.hour = static_cast<int>(secs / 3600);
    c.minute = static_cast<int>(secs / 60 % 60);
    c.second = static_cast<int>(secs % 60);
    c.tickOfSecond = static_cast<int>(rem % TicksPerSecond);
    return c;
}

std::string DateTime::ToIso() const {
    Civil c = ToCivil();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07d", c.year, c.month, c.day,
                  c.hour, c.minute, c.second, c.tickOfSecond);
    return buf;
}

DateTime Time::UtcNow() {
    if (clock_) return clock_();
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return {DateTime::UnixEpochTicks + ticks};
}

DateTime Time::Now() {
    DateTime utc = UtcNow();
    std::time_t t = static_cast<std::time_t>(utc.ToUnixSeconds());
    std::tm local{};
    // tm_gmtoff is the local offset at this very moment, daylight saving included, in seconds east
    // of UTC.
    localtime_r(&t, &local);
    return {utc.ticks + static_cast<int64_t>(local.tm_gmtoff) * DateTime::TicksPerSecond};
}

// The replaced clock is dropped as well, so a test has to call SetClock after Reset.
void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    time_ = fixedTime_ = realTime_ = 0;
    timeScale_ = 1;
    freezes_ = 0;
    frameCount_ = 0;
    targetFrameRate_ = 60;
    inFixed_ = false;
    clock_ = nullptr;
}

void Time::BeginFrame(float realDelta, float maxDelta) {
    ++frameCount_;
    unscaledDeltaTime_ = realDelta;
    realTime_ += realDelta;
    float scaled = realDelta * TimeScale();
    // The limit applies after scaling: with a maximum of 0.1, a 0.5 s frame is cut at scale 1 but
    // passes as 0.05 at scale 0.1. Real time above keeps the full delta, also during a freeze.
    if (scaled > maxDelta) scaled = maxDelta;
    deltaTime_ = scaled;
    time_ += scaled;
}

void Time::BeginFixedStep() {
    inFixed_ = true;
    fixedTime_ += fixedDeltaTime_;
}

}  // namespace engine
