#pragma once
// How a localised text is cased. Case changes work on Unicode characters (UTF-8), so Cyrillic,
// Greek and accented Latin letters change too.

#include <string>
#include <string_view>

namespace Tollvane {

enum class CaseType : int { Normal = 0, Uppercase = 1, Capitalize = 2, Lowercase = 3 };

std::string ToUpperText(std::string_view text);
std::string ToLowerText(std::string_view text);
// Capitalize: the first character upper-cased, the rest unchanged; a text of fewer than two
// characters is upper-cased whole.
std::string ApplyCase(std::string_view text, CaseType type);

}  // namespace Tollvane
