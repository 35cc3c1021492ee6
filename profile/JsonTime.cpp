/*
 * Converts date-times and time spans between tick counts and the texts in profile records. A
 * StoredDateTime holds the UTC instant plus the offset it is written with: formatting adds the
 * offset to get the wall clock, parsing subtracts it again. Both parsers walk the text with a
 * Cursor and must reach its end, so trailing characters make the text invalid. Bad text gives an
 * empty optional, not an exception.
 */
#include "profile/JsonTime.h"

#include <cctype>
#include <cstdio>
#include <ctime>

namespace Data::PlayerInfo {

using engine::DateTime;

// The offset is the one in force at the given instant, so summer and winter dates can differ.
// tm_gmtoff is in seconds east of UTC; a part below a minute is dropped.
int LocalOffsetMinutes(DateTime utc) {
    std::time_t t = static_cast<std::time_t>(utc.ToUnixSeconds());
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

StoredDateTime StoredDateTime::NowLocal() {
    DateTime now = engine::Time::UtcNow();
    return {now, LocalOffsetMinutes(now), Kind::Local};
}

StoredDateTime StoredDateTime::NowUtc() {
    return FromUtc(engine::Time::UtcNow());
}

namespace {

// Up to seven digits of the tick fraction, trailing zeros dropped; "" when zero.
std::string Fraction(int64_t ticksOfSecond) {
    // Zero has to leave here: the loop below would strip all its digits and return a lone dot.
    if (ticksOfSecond == 0) return "";
    char buf[24];
    // The padding to seven digits keeps the leading zeros that give the value its size: 50000
    // ticks become ".0050000", then ".005".
    std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(ticksOfSecond));
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    return s;
}

// Reads a text from left to right. i never passes the end of s, and a failed Digits or Char leaves
// it where it was, so a caller can try another form at the same place.
struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool Digits(int n, int& out) {
        if (i + static_cast<size_t>(n) > s.size()) return false;
        out = 0;
        for (int k = 0; k < n; ++k) {
            char c = s[i + static_cast<size_t>(k)];
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            out = out * 10 + (c - '0');
        }
        i += static_cast<size_t>(n);
        return true;
    }
    bool Char(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool End() const { return i == s.size(); }
    // ".fffffff" with one to seven digits, as ticks.
    bool OptionalFraction(int64_t& ticks) {
        // No dot is a success with zero ticks, while a dot without digits fails. An eighth digit
        // is left unread and makes the caller's next check fail.
        ticks = 0;
        if (!Char('.')) return true;
        int digits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && digits < 7) {
            ticks = ticks * 10 + (s[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0) return false;
        // Scales short fractions up to ticks: ".5" is read as 5 and becomes 5000000.
        for (; digits < 7; ++digits) ticks *= 10;
        return true;
    }
};

}  // namespace

std::string FormatDateTime(const StoredDateTime& t) {
    // The instant 18:36:48 UTC with offset 180 is written as 21:36:48+03:00. A local time with
    // offset 0 ends in "+00:00" and not in Z, so its kind survives a round trip.
    DateTime wall{t.utc.ticks +
                  static_cast<int64_t>(t.offsetMinutes) * 60 * DateTime::TicksPerSecond};
    auto c = wall.ToCivil();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    std::string out = buf;
    out += Fraction(c.tickOfSecond);
    if (t.kind == StoredDateTime::Kind::Utc) {
        out += 'Z';
    } else {
        int off = t.offsetMinutes;
        char sign = off < 0 ? '-' : '+';
        // The sign is taken off before dividing, as both / and % would carry it: -210 must give
        // "-03:30".
        if (off < 0) off = -off;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", sign, off / 60, off % 60);
        out += buf;
    }
    return out;
}

std::optional<StoredDateTime> ParseDateTime(std::string_view text) {
    Cursor c{text};
    int y, mo, d, h, mi, s;
    int64_t frac;
    // The checks run in text order and stop at the first failure, so the numbers are used below
    // only when all of them were read.
    if (!c.Digits(4, y) || !c.Char('-') || !c.Digits(2, mo) || !c.Char('-') || !c.Digits(2, d) ||
        !c.Char('T') || !c.Digits(2, h) || !c.Char(':') || !c.Digits(2, mi) || !c.Char(':') ||
        !c.Digits(2, s) || !c.OptionalFraction(frac))
        return std::nullopt;
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    DateTime wall = DateTime::FromCivil(y, mo, d, h, mi, s);
    wall.ticks += frac;
    if (wall.ToCivil().day != d) return std::nullopt;  // 31 April and the like
    StoredDateTime out;
    if (c.Char('Z')) {
        out = StoredDateTime::FromUtc(wall);
    } else {
        bool neg = false;
        if (c.Char('-'))
            neg = true;
        else if (!c.Char('+'))
            return std::nullopt;
        int oh, om;
        if (!c.Digits(2, oh) || !c.Char(':') || !c.Digits(2, om) || oh > 14 || om > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: "-03:30" gives -210, not -150.
        int off = (oh * 60 + om) * (neg ? -1 : 1);
        out.kind = StoredDateTime::Kind::Local;
        out.offsetMinutes = off;
        // The text holds wall time, so the offset comes off to reach the instant: 21:36:48+03:00
        // is 18:36:48 UTC.
        out.utc = {wall.ticks - static_cast<int64_t>(off) * 60 * DateTime::TicksPerSecond};
    }
    if (!c.End()) return std::nullopt;
    // An offset can carry the first or last day past the range of instants.
    constexpr int64_t MaxTicks = 3155378975999999999;
    if (out.utc.ticks < 0 || out.utc.ticks > MaxTicks) return std::nullopt;
    return out;
}

std::string FormatTimeSpan(int64_t ticks) {
    std::string out;
    uint64_t t;
    if (ticks < 0) {
        out += '-';
        // Negating the smallest 64-bit value directly would overflow. Adding 1 first avoids that:
        // -5 gives 4, and the final + 1 makes it 5.
        t = static_cast<uint64_t>(-(ticks + 1)) + 1;  // also for the smallest value
    } else {
        t = static_cast<uint64_t>(ticks);
    }
    const uint64_t perSec = DateTime::TicksPerSecond;
    // The day part appears only when it is not zero: 90061 seconds give "1.01:01:01", while 3661
    // seconds give "01:01:01".
    uint64_t days = t / (perSec * 86400);
    uint64_t rem = t % (perSec * 86400);
    char buf[48];
    if (days > 0) {
        std::snprintf(buf, sizeof buf, "%llu.", static_cast<unsigned long long>(days));
        out += buf;
    }
    uint64_t secs = rem / perSec;
    std::snprintf(buf, sizeof buf, "%02llu:%02llu:%02llu",
                  static_cast<unsigned long long>(secs / 3600),
                  static_cast<unsigned long long>(secs / 60 % 60),
                  static_cast<unsigned long long>(secs % 60));
    out += buf;
    // Unlike in date-times, trailing zeros stay: half a second is ".5000000".
    if (uint64_t f = rem % perSec) {
        std::snprintf(buf, sizeof buf, ".%07llu", static_cast<unsigned long long>(f));
        out += buf;
    }
    return out;
}

std::optional<int64_t> ParseTimeSpan(std::string_view text) {
    Cursor c{text};
    bool neg = c.Char('-');
    // Either "d.hh:mm:ss" or "hh:mm:ss"; the day count has any number of digits.
    size_t start = c.i;
    int64_t days = 0;
    while (c.i < text.size() && std::isdigit(static_cast<unsigned char>(text[c.i]))) ++c.i;
    // Only a dot right after the leading digits marks them as days. In "12:30:00" the scan stops
    // at the colon, so the cursor goes back and the same digits are read as hours.
    if (c.i < text.size() && text[c.i] == '.' && c.i > start) {
        // The digit limit keeps the sum of seconds below within 64 bits; only the conversion to
        // ticks can then overflow, and that is checked.
        if (c.i - start > 8) return std::nullopt;
        for (size_t k = start; k < c.i; ++k) days = days * 10 + (text[k] - '0');
        ++c.i;
    } else {
        c.i = start;
    }
    int h, m, s;
    int64_t frac;
    if (!c.Digits(2, h) || !c.Char(':') || !c.Digits(2, m) || !c.Char(':') || !c.Digits(2, s) ||
        !c.OptionalFraction(frac) || !c.End())
        return std::nullopt;
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    // Eight digits of days reach past the 64-bit tick range: such a span is not one.
    int64_t ticks;
    if (__builtin_mul_overflow(days * 86400 + h * 3600 + m * 60 + s, DateTime::TicksPerSecond,
                               &ticks) ||
        __builtin_add_overflow(ticks, frac, &ticks))
        return std::nullopt;
    // ticks is zero or more here, so negating it cannot overflow.
    return neg ? -ticks : ticks;
}

}  // namespace Data::PlayerInfo
