/*
 * Changes the case of UTF-8 text one code point at a time. ApplyCase picks the conversion, Map
 * takes the string through Decode, a case function and Encode, and Upper and Lower hold the
 * mapping as ranges and fixed offsets, with no locale involved. One code point becomes exactly one
 * other, so ß has no capital here and stays as it is.
 */
#include "presentation/CaseType.h"

#include <cstdint>

namespace Tollvane {

namespace {

// Decodes one character; a malformed byte is passed through as itself (U+FFFD would change
// the text's bytes, and we only change case).
char32_t Decode(std::string_view s, size_t& i, bool& valid) {
    const auto b = static_cast<unsigned char>(s[i]);
    valid = true;
    // The high bits of the lead byte give the length: 0xD0 >> 5 is 6, so two bytes. 0 marks a
    // stray continuation byte or an invalid lead, which is treated like a sequence cut off by the
    // end of the text.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        valid = false;
        ++i;
        return b;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        // Only the lead byte is consumed here, so the next call starts right after it and can
        // still read a valid character there.
        if ((c & 0xC0) != 0x80) {
            valid = false;
            ++i;
            return b;
        }
        // Each continuation byte adds six bits: 0xD0 0xB0 starts as 0x10 and becomes (0x10 << 6) |
        // 0x30 = 0x430.
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Ranges where upper and lower case alternate, upper on the even code point.
bool AlternatingEven(char32_t c) {
    // 0x130 and 0x131 are left out because dotted and dotless i are not a pair.
    return (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) ||
           (c >= 0x14A && c <= 0x177) || (c >= 0x3D8 && c <= 0x3EF) ||
           (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) ||
           (c >= 0x4D0 && c <= 0x52F) || (c >= 0x1E00 && c <= 0x1EFF);
}
// ... and upper on the odd one.
bool AlternatingOdd(char32_t c) {
    return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E) ||
           (c >= 0x4C1 && c <= 0x4CE);
}

char32_t Upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    // This partner and the next lie outside the Latin-1 block, where the offset of 32 does not
    // reach.
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    // Parity tells the case: 0x101 is odd and becomes 0x100, while 0x100 stays.
    if (AlternatingEven(c)) return (c & 1) ? c - 1 : c;
    if (AlternatingOdd(c)) return (c & 1) ? c : c - 1;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;  // Greek
    // Both small sigmas share this capital, so Lower gives back 0x3C3 even at the end of a word.
    if (c == 0x3C2) return 0x3A3;                               // final sigma
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    if (c >= 0x430 && c <= 0x44F) return c - 32;  // Cyrillic а..я
    if (c >= 0x450 && c <= 0x45F) return c - 80;  // ѐ..џ (ё included)
    if (c == 0x4CF) return 0x4C0;
    return c;
}

char32_t Lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    // Becomes plain ASCII, one byte shorter; Upper then gives I, not the dotted capital.
    if (c == 0x130) return 'i';
    if (AlternatingEven(c)) return (c & 1) ? c : c + 1;
    if (AlternatingOdd(c)) return (c & 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c == 0x4C0) return 0x4CF;
    return c;
}

template <class F>
std::string Map(std::string_view text, F f, size_t limit = std::string_view::npos) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    for (size_t n = 0; i < text.size() && n < limit; ++n) {
        // Decode moves i, so the start is kept to copy a malformed byte exactly.
        const size_t start = i;
        bool valid = true;
        const char32_t c = Decode(text, i, valid);
        if (valid)
            Encode(f(c), out);
        else
            out.append(text.substr(start, i - start));
    }
    // The limit counts characters, not bytes. When it stops the loop, i is at the first unread
    // byte and the tail is copied as it is.
    out.append(text.substr(i));
    return out;
}

// Counts with the same Decode as Map, so a malformed byte is one character in both.
size_t CharacterCount(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) {
        bool valid = true;
        Decode(text, i, valid);
    }
    return n;
}

}  // namespace

std::string ToUpperText(std::string_view text) {
    return Map(text, Upper);
}

std::string ToLowerText(std::string_view text) {
    return Map(text, Lower);
}

std::string ApplyCase(std::string_view text, CaseType type) {
    switch (type) {
        case CaseType::Uppercase: return ToUpperText(text);
        case CaseType::Lowercase: return ToLowerText(text);
        case CaseType::Capitalize:
            return CharacterCount(text) < 2 ? ToUpperText(text) : Map(text, Upper, 1);
        case CaseType::Normal: break;
    }
    // Normal, and a value outside the enum, give an unchanged copy.
    return std::string(text);
}

}  // namespace Tollvane
