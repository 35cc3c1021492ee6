/*
 * Keeps one process-wide cache of the font table, the opened fonts and the errors already logged,
 * and answers text measurements from it. A query loads the default table if none was tried, then
 * opens the font on first use for each name and size. When no font can be had, measurements fall
 * back to arithmetic on the size, so callers still get usable numbers. The cache has no locking.
 */
#include "platform/ui/Fonts.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace engine::ui {

namespace {

// Owns the TTF_Font handles in open, where a null entry records a failed attempt. Fonts must be
// closed before TTF_Quit, which Close does in that order.
struct FontCache {
    bool tableLoaded = false;
    bool ttfReady = false;
    std::string defaultFont = "Regular";
    std::map<std::string, std::string> files;
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    std::set<std::string> reported;

    ~FontCache() { Close(); }
    void Close() {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
        open.clear();
        if (ttfReady) TTF_Quit();
        ttfReady = false;
    }
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

// A table that fails to load is logged and not thrown on, so measuring goes on with whatever names
// the cache holds.
void EnsureTable() {
    if (Cache().tableLoaded) return;
    try {
        Fonts::LoadTable();
    } catch (const ContentError& e) {
        Log::Error(e.what());
    }
}

TTF_Font* Open(const std::string& name, int size) {
    EnsureTable();
    FontCache& c = Cache();
    // Sizes below 1 share the entry for size 1.
    if (size < 1) size = 1;
    auto key = std::make_pair(name, size);
    if (auto it = c.open.find(key); it != c.open.end()) return it->second;
    TTF_Font* font = nullptr;
    // The library starts on the first uncached request, and again after Close has shut it down.
    if (!c.ttfReady && TTF_Init() == 0) c.ttfReady = true;
    auto file = c.files.find(name);
    if (!c.ttfReady) {
        if (c.reported.insert("").second)
            Log::Error(std::string("font library failed to start: ") + TTF_GetError());
    } else if (file == c.files.end()) {
        // Errors are remembered by name alone, so a bad font asked for at several sizes is logged
        // once.
        if (c.reported.insert(name).second)
            Log::Error("font \"" + name + "\" is not in " + Fonts::DefaultTablePath);
    } else {
        font = TTF_OpenFont(file->second.c_str(), size);
        if (!font && c.reported.insert(name).second)
            Log::Error("font \"" + name + "\" could not be opened from " + file->second + ": " +
                       TTF_GetError());
    }
    // Failures are stored too, which sends later calls straight to the estimate without touching
    // the disk again.
    c.open[key] = font;
    return font;
}

// Rough metrics for a missing font, so that layout still gives sizes that grow with the text.
int CountCodepoints(std::string_view s) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" counts as
    // one.
    for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
    return n;
}

}  // namespace

void Fonts::LoadTable(const std::string& path) {
    FontCache& c = Cache();
    c.tableLoaded = true;  // a bad table is reported once, not on every measure
    Json json = Resources::LoadJson(path);
    auto fail = [&](const std::string& entry, const std::string& what) {
        throw ContentError(path + ": " + entry + ": " + what);
    };
    if (!json.is_object() || !json.contains("fonts") || !json["fonts"].is_object())
        fail("fonts", "missing or not an object");
    // Entries are gathered aside and moved into the cache after the last check, so a throw leaves
    // the earlier table and its open fonts in use.
    std::map<std::string, std::string> files;
    for (auto it = json["fonts"].begin(); it != json["fonts"].end(); ++it) {
        const std::string entry = "fonts." + it.key();
        if (!it->is_object() || !it->contains("file") || !(*it)["file"].is_string())
            fail(entry + ".file", "expected a file name");
        std::string file = (*it)["file"].get<std::string>();
        std::filesystem::path p(file);
        std::string ext = p.extension().string();
        if (ext != ".ttf" && ext != ".otf") fail(entry + ".file", "not a .ttf or .otf file");
        // An absolute path is stored without a look at the disk; a missing file then shows up in
        // Open.
        if (p.is_relative()) {
            // Fonts shipped with the content are named relative to it.
            auto found = Resources::Find(file);
            if (!found) fail(entry + ".file", "\"" + file + "\" not found in the content folder");
            file = found->string();
        }
        files[it.key()] = file;
    }
    std::string def = json.value("default", std::string("Regular"));
    if (!files.count(def)) fail("default", "names no font of the table");
    // Cached handles may belong to files the new table no longer names, so they are closed and
    // errors may be reported afresh.
    for (auto& [key, font] : c.open)
        if (font) TTF_CloseFont(font);
    c.open.clear();
    c.reported.clear();
    c.files = std::move(files);
    c.defaultFont = def;
}

// The reference points into the cache, so a later LoadTable changes the text behind it.
const std::string& Fonts::DefaultFont() {
    EnsureTable();
    return Cache().defaultFont;
}

std::string Fonts::FilePath(const std::string& font) {
    EnsureTable();
    auto it = Cache().files.find(font);
    return it == Cache().files.end() ? std::string() : it->second;
}

TextExtent Fonts::Measure(const std::string& font, int size, std::string_view utf8) {
    // Empty text has no width but keeps a full line's height.
    if (utf8.empty()) return {0, LineHeight(font, size)};
    if (TTF_Font* f = Open(font, size)) {
        // SDL_ttf wants a terminated string, which a string_view does not promise.
        std::string s(utf8);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0) return {w, h};
    }
    // The estimate is 0.55 of the size per codepoint: 5 codepoints at size 20 give 55. Multiplying
    // first keeps the integer division from dropping the fraction.
    return {CountCodepoints(utf8) * size * 55 / 100, LineHeight(font, size)};
}

int Fonts::LineSkip(const std::string& font, int size) {
    if (TTF_Font* f = Open(font, size)) return TTF_FontLineSkip(f);
    return size * 6 / 5;
}

int Fonts::LineHeight(const std::string& font, int size) {
    if (TTF_Font* f = Open(font, size)) return TTF_FontHeight(f);
    return size * 6 / 5;
}

int Fonts::Ascent(const std::string& font, int size) {
    if (TTF_Font* f = Open(font, size)) return TTF_FontAscent(f);
    return size;
}

// The table and the logged names stay, so the next measurement reopens its font without reloading
// the table.
void Fonts::CloseAll() {
    FontCache& c = Cache();
    c.Close();
}

}  // namespace engine::ui
