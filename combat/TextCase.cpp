/*
 * Raises letters byte by byte without a locale; the result is as long as the input.
 */
#include "combat/TextCase.h"

namespace Game {

std::string ToUpper(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 'a' + 'A');
        } else if ((c == 0xD0 || c == 0xD1) && i + 1 < text.size()) {
            // Joins a two-byte letter into its code point: D1 8F gives 0x44F, less 0x20 is 0x42F,
            // written back as D0 AF. The lead byte can change, so both are rebuilt.
            unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            if (cp >= 0x430 && cp <= 0x44F) cp -= 0x20;
            else if (cp >= 0x450 && cp <= 0x45F) cp -= 0x50;
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace Game
