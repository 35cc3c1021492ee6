#pragma once
// Font metrics for laying out text, from the font table content/engine/fonts.json. Works with
// no window: only the font library is started. Sizes are in canvas units (one unit per pixel of
// the font's nominal size).

#include <string>
#include <string_view>

namespace engine::ui {

struct TextExtent {
    int width = 0;
    int height = 0;
};

class Fonts {
public:
    static constexpr const char* DefaultTablePath = "engine/fonts.json";

    // Reads the table; throws ContentError naming the file, the font and the field. Loaded on
    // first use when never called.
    static void LoadTable(const std::string& path = DefaultTablePath);
    static const std::string& DefaultFont();
    // The font file of a name ("" when unknown).
    static std::string FilePath(const std::string& font);

    // Width and height of one line of UTF-8 text. An unknown or unreadable font logs an error
    // once and falls back to an estimate, so a missing file never stops the game.
    static TextExtent Measure(const std::string& font, int size, std::string_view utf8);
    // Distance between baselines of consecutive lines, and the height of one line.
    static int LineSkip(const std::string& font, int size);
    static int LineHeight(const std::string& font, int size);
    static int Ascent(const std::string& font, int size);

    // Closes every open font (tests, shutdown).
    static void CloseAll();
};

}  // namespace engine::ui
