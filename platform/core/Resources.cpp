/*
 * Turns content-relative paths into files under one root folder and reads them as text or JSON.
 * Find refuses unsafe paths before it looks at the disk and then tries the known extensions;
 * TryLoadText reads what Find returns, LoadText turns a missing result into a ContentError, and
 * LoadJson parses what LoadText gives. The root is shared by the whole process and is worked out
 * on first use unless SetRoot ran before.
 */
#include "platform/core/Resources.h"

#include "platform/core/JsonDepth.h"

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

void ThrowContentFaults(const std::string& name, const std::vector<std::string>& faults) {
    if (faults.empty()) return;
    std::string text = name + ":";
    // Faults "a" and "b" for the name "x" build "x: a; b;", and the last semicolon is then
    // dropped.
    for (const auto& f : faults) text += " " + f + ";";
    text.pop_back();
    throw ContentError(text);
}
namespace fs = std::filesystem;

namespace {
fs::path& RootStorage() {
    static fs::path root;
    return root;
}

fs::path DefaultRoot() {
    if (const char* env = std::getenv("STICKFIRE_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the executable's folder, so a program in /a/b/bin tries /a/b/bin, /a/b and
        // /a, but not the file system root. Asking for "content/engine" keeps an unrelated folder
        // called "content" from being taken.
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
             dir = dir.parent_path()) {
            if (fs::is_directory(dir / "content" / "engine", ec)) return dir / "content";
        }
    }
    return STICKFIRE_SOURCE_CONTENT_DIR;
}
}  // namespace

void Resources::SetRoot(const fs::path& root) {
    RootStorage() = root;
}

const fs::path& Resources::Root() {
    // An empty path stands for "not set", so SetRoot with an empty path brings the default back on
    // the next call.
    if (RootStorage().empty()) RootStorage() = DefaultRoot();
    return RootStorage();
}

bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    // Whole path parts are compared, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

std::optional<fs::path> Resources::Find(const std::string& path) {
    if (!IsSafePath(path)) return std::nullopt;
    std::error_code ec;
    fs::path base = Root() / path;
    if (fs::is_regular_file(base, ec)) return base;
    // The exact name wins over these, and they are tried in this order. The extension is appended,
    // not replaced: "items.v2" becomes "items.v2.json".
    for (const char* ext : {".json", ".txt", ".tsv", ".grid"}) {
        fs::path p = base;
        p += ext;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::TryLoadText(const std::string& path) {
    auto file = Find(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Resources::LoadText(const std::string& path) {
    // Find would refuse the path too, but then the message would wrongly say that the file was not
    // found.
    if (!IsSafePath(path)) throw ContentError("content path \"" + path + "\" is not allowed");
    auto text = TryLoadText(path);
    if (!text)
        throw ContentError("content file \"" + path + "\" not found under " + Root().string());
    return *text;
}

Json Resources::LoadJson(const std::string& path) {
    return ParseJson(LoadText(path), "content file \"" + path + "\"");
}

Json Resources::ParseJson(const std::string& text, const std::string& what) {
    // Copying or printing a value recurses once per level.
    if (!JsonDepthWithin(text))
        throw ContentError(what + ": nested deeper than " + std::to_string(MaxJsonDepth) +
                           " levels");
    try {
        return Json::parse(text);
    } catch (const JsonError& e) {
        throw ContentError(what + ": " + e.what());
    }
}

std::vector<std::string> Resources::List(const std::string& folder, const std::string& extension) {
    std::vector<std::string> out;
    if (!folder.empty() && !IsSafePath(folder)) return out;
    std::error_code ec;
    // An empty folder means the whole root; IsSafePath refuses an empty path, hence the separate
    // case.
    fs::path dir = folder.empty() ? Root() : Root() / folder;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file()) continue;
        // The extension is compared with its dot, as in ".json"; an empty one lets every regular
        // file through.
        if (!extension.empty() && it->path().extension() != extension) continue;
        // Paths are relative to the root, not to the folder, so they can be handed straight back
        // to the loaders.
        out.push_back(fs::relative(it->path(), Root()).generic_string());
    }
    // Directory iteration has no defined order; sorting gives the same list on every machine.
    std::sort(out.begin(), out.end());
    return out;
}

std::string Resources::AssetPathOfType(std::string fullName) {
    std::replace(fullName.begin(), fullName.end(), '.', '/');
    return fullName;
}

}  // namespace engine
