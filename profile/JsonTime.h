#pragma once
// Date-time and time-span texts of the stored profile records:
//   date-time: "2026-12-22T21:36:48.1234567+03:00" (local, with its offset) or "...Z" (UTC);
//              the fraction has up to seven digits, trailing zeros dropped, none when zero;
//   time span: "[-][d.]hh:mm:ss[.fffffff]", zero as "00:00:00".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Time.h"

namespace Data::PlayerInfo {

struct StoredDateTime {
    enum class Kind { Local, Utc };
    engine::DateTime utc;   // the instant
    int offsetMinutes = 0;  // local offset it is written with (0 for UTC)
    Kind kind = Kind::Utc;

    static StoredDateTime NowLocal();
    static StoredDateTime NowUtc();
    static StoredDateTime FromUtc(engine::DateTime t) { return {t, 0, Kind::Utc}; }
    bool operator==(const StoredDateTime&) const = default;
};

std::string FormatDateTime(const StoredDateTime& t);
// None on a text that is not such a date-time.
std::optional<StoredDateTime> ParseDateTime(std::string_view text);

// Ticks of 100 ns.
std::string FormatTimeSpan(int64_t ticks);
std::optional<int64_t> ParseTimeSpan(std::string_view text);

// The machine's UTC offset in minutes at an instant.
int LocalOffsetMinutes(engine::DateTime utc);

}  // namespace Data::PlayerInfo
