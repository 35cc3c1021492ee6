#pragma once
// The one formatter for texts that come from content. Translations are format strings written
// by hand, so a stray brace or a placeholder past the arguments must show as written rather
// than throw or drop text.
//   "{0}"       the argument 0
//   "{0:P0}"    the argument 0 as given: the caller has formatted it (numeric specs such as
//               F1, N0, P0, D, G, or a picture of 0 # . , %); any other spec stays as written
//   "{{" "}}"   one brace
// A lone brace, "{x}", "{3}" with fewer arguments and "{0,5}" stay exactly as written.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace Tollvane {

class SafeFormat {
public:
    static std::string Format(std::string_view pattern, std::span<const std::string> args);
    static std::string Format(std::string_view pattern, std::initializer_list<std::string> args) {
        return Format(pattern, std::span<const std::string>(args.begin(), args.size()));
    }
    // Appends to out, so a caller with a reused buffer formats without allocating.
    static void AppendFormat(std::string& out, std::string_view pattern,
                             std::span<const std::string> args);
};

}  // namespace Tollvane
