#pragma once
// A label. Rich text accepts <color=#RRGGBB> and <color=#RRGGBBAA> ... </color>, nested; any
// other '<' is shown as written. Sizes come from the real font metrics (Fonts.h).

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"

namespace engine::ui {

// Where text sits in its rectangle.
enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
enum class HorizontalWrapMode : int { Wrap = 0, Overflow = 1 };

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// Splits tagged text into runs of one colour each; runs never hold tags.
std::vector<TextRun> ParseColorTags(std::string_view text, Color baseColor);

// Text broken into lines, in the element's own units relative to its rectangle's upper-left
// corner (x to the right, y downwards to the top of each line).
struct TextLayout {
    struct Line {
        std::vector<TextRun> runs;
        float x = 0;
        float y = 0;
        float width = 0;
    };
    std::vector<Line> lines;
    float lineHeight = 0;
    float ascent = 0;
    Vector2 size;  // extent of all lines
};

class Text final : public Graphic {
public:
    const char* TypeName() const override { return "Text"; }
    Text() { raycastTarget = false; }

    std::string text;
    std::string font;  // empty: the table's default
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    bool richText = true;
    float lineSpacing = 1;

    const std::string& GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }
    const std::string& FontName() const;

    std::vector<TextRun> Runs() const;
    // Width of the widest line without wrapping; height of the lines when wrapped at the
    // current width (or unwrapped when the text overflows).
    float PreferredWidth() const;
    float PreferredHeight() const;
    // Lines placed inside the element's rectangle by the alignment.
    // Layouts are cached until the text, its look or its rectangle change, so drawing a still
    // label measures nothing; a returned reference holds until the next layout call.
    const TextLayout& Layout() const;
    // Lines for a given width (no limit when width <= 0), not yet aligned.
    const TextLayout& LayoutFor(float width) const;

private:
    struct LayoutKey {
        std::string text, font;
        int fontSize = 0;
        float width = 0;
        bool richText = false;
        float lineSpacing = 0;
        Color color;
        bool operator==(const LayoutKey&) const = default;
    };
    struct CachedLayout {
        bool valid = false;
        LayoutKey key;
        TextLayout layout;
    };
    LayoutKey KeyFor(float width) const;
    // Compares in place, so a cached layout is found without copying the text.
    bool Matches(const LayoutKey& key, float width) const;
    void Build(float width, TextLayout& out) const;
    // Two widths are in use at once: unwrapped (preferred width) and the rectangle's.
    mutable CachedLayout cache_[2];
    mutable int nextSlot_ = 0;
    mutable CachedLayout aligned_;
    mutable Vector2 alignedRect_;
    mutable TextAnchor alignedAnchor_ = TextAnchor::UpperLeft;
};

}  // namespace engine::ui
