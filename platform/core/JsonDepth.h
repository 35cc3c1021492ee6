#pragma once
// The JSON library reads, copies, compares and writes nested values by recursion, so a hostile
// document nested a hundred thousand levels deep overflows the stack. Saves, exports and
// content are a few levels deep; anything read from outside is measured first and refused when
// it nests deeper than this.

#include <cstddef>
#include <string_view>

namespace engine {

constexpr int MaxJsonDepth = 128;

// True when no array or object in text lies deeper than maxDepth levels. Brackets inside
// strings do not count. Works on any text; what is not JSON is left to the parser.
inline bool JsonDepthWithin(std::string_view text, int maxDepth = MaxJsonDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace engine
