#pragma once
// Content files by path. Paths are relative to the content root and use '/'; a path with
// "..", a leading '/' or a backslash is refused, so content can never name a file outside it.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace engine {

// A content file that is missing or malformed; the message names the file and what is wrong.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws one ContentError listing every fault of the named file ("name: a; b"); nothing when
// there is none.
void ThrowContentFaults(const std::string& name, const std::vector<std::string>& faults);

class Resources {
public:
    // The folder content is read from. Defaults to STICKFIRE_CONTENT_DIR from the environment,
    // then "content" beside the executable, then the source tree's content folder.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    static bool IsSafePath(const std::string& path);
    // Finds "path" itself or with one of the extensions .json, .txt, .tsv, .grid.
    static std::optional<std::filesystem::path> Find(const std::string& path);
    static bool Exists(const std::string& path) { return Find(path).has_value(); }

    // Throws ContentError when the file is missing or (for JSON) does not parse.
    static std::string LoadText(const std::string& path);
    static Json LoadJson(const std::string& path);
    // Parses text named `what` in messages; any fault (bad syntax, a number beyond a double,
    // nesting deeper than MaxJsonDepth, which would exhaust the stack) is a ContentError.
    static Json ParseJson(const std::string& text, const std::string& what);
    static std::optional<std::string> TryLoadText(const std::string& path);

    // Every content file below a folder (paths relative to the root, sorted).
    static std::vector<std::string> List(const std::string& folder, const std::string& extension);

    // The asset path of a type's full name: "Data.Items.ItemCreator" -> "Data/Items/ItemCreator".
    static std::string AssetPathOfType(std::string fullName);
};

}  // namespace engine
