/*
 * Scans a pattern once from left to right, copying it and replacing a placeholder only when its
 * digits, spec and index all hold. AppendFormat does the scan, KnownSpec judges the part after the
 * colon, and Format supplies a fresh buffer. An argument goes in whole and is not scanned again,
 * so braces inside it stay literal.
 */
#include "services/SafeFormat.h"

namespace Tollvane {

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Standard numeric specs (a letter and up to two digits) and custom pictures.
bool KnownSpec(std::string_view spec) {
    if (spec.empty()) return false;
    // Setting bit 0x20 folds the case, so "P0" and "p0" pass alike; digits and picture signs
    // already carry that bit.
    const char letter = static_cast<char>(spec[0] | 0x20);
    if (std::string_view("cdefgnpx").find(letter) != std::string_view::npos) {
        if (spec.size() > 3) return false;
        for (size_t i = 1; i < spec.size(); ++i)
            if (!IsDigit(spec[i])) return false;
        return true;
    }
    for (char c : spec)
        if (std::string_view("0#.,%").find(c) == std::string_view::npos) return false;
    return true;
}
}  // namespace

void SafeFormat::AppendFormat(std::string& out, std::string_view pattern,
                              std::span<const std::string> args) {
    const size_t n = pattern.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < n && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        // "{digits[:spec]}" or nothing: anything else is copied as it stands.
        size_t j = i + 1;
        size_t index = 0;
        bool overflow = false;
        while (j < n && IsDigit(pattern[j])) {
            // Growth stops once index passes 100000, so it peaks at 1000009 and cannot wrap round
            // to a small, valid index.
            if (index > 100000) overflow = true;
            else index = index * 10 + static_cast<size_t>(pattern[j] - '0');
            ++j;
        }
        bool ok = j > i + 1 && j < n && !overflow;
        size_t close = j;
        if (ok && pattern[j] == ':') {
            close = pattern.find('}', j + 1);
            ok = close != std::string_view::npos &&
                 pattern.substr(j + 1, close - j - 1).find('{') == std::string_view::npos &&
                 KnownSpec(pattern.substr(j + 1, close - j - 1));
        } else if (ok) {
            ok = pattern[j] == '}';
        }
        if (ok && index < args.size()) {
            out += args[index];
            i = close;
        } else {
            // Copies the brace alone and resumes right after it, so "{0:{1}" with a, b gives
            // "{0:b".
            out += c;
        }
    }
}

std::string SafeFormat::Format(std::string_view pattern, std::span<const std::string> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    AppendFormat(out, pattern, args);
    return out;
}

}  // namespace Tollvane
