/*
 * Turns a label's text into positioned lines. Runs splits it by colour, Build breaks the runs into
 * lines with font measurements, LayoutFor keeps the last two results, and Layout copies one of
 * them and shifts its lines to the alignment. The caches are mutable and filled from const calls;
 * the text and look fields are public, so each lookup compares them with the stored key instead of
 * relying on setters.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

// Keeps a stack of colours with baseColor at the bottom; a valid opening tag pushes and a closing
// tag pops. On a white base, a, a red tag, b, a closing tag and c give white a, red b, white c. A
// colour left open runs to the end of the text.
std::vector<TextRun> ParseColorTags(std::string_view text, Color baseColor) {
    std::vector<TextRun> out;
    std::vector<Color> stack{baseColor};
    std::string cur;
    auto flush = [&] {
        if (cur.empty()) return;
        if (!out.empty() && out.back().color == stack.back())
            out.back().text += cur;
        else
            out.push_back({cur, stack.back()});
        cur.clear();
    };
    constexpr std::string_view open = "<color=", close = "</color>";
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            if (text.substr(i, open.size()) == open) {
                size_t end = text.find('>', i + open.size());
                if (end != std::string_view::npos) {
                    std::string value(text.substr(i + open.size(), end - i - open.size()));
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                        value = value.substr(1, value.size() - 2);
                    Color c;
                    if (Color::TryParseHtml(value.c_str(), c)) {
                        // Text collected so far belongs to the old colour, so it is written out
                        // before the stack changes.
                        flush();
                        stack.push_back(c);
                        i = end + 1;
                        continue;
                    }
                }
            } else if (text.substr(i, close.size()) == close && stack.size() > 1) {
                flush();
                stack.pop_back();
                i += close.size();
                continue;
            }
        }
        // Opening tags that did not parse, and a closing tag with only baseColor left, end up here
        // and are shown as text.
        cur += text[i++];
    }
    flush();
    return out;
}

const std::string& Text::FontName() const {
    return font.empty() ? Fonts::DefaultFont() : font;
}

std::vector<TextRun> Text::Runs() const {
    if (!richText)
        return text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text, color}};
    return ParseColorTags(text, color);
}

namespace {

// One paragraph as plain bytes with the colour of each byte, so lines can be cut anywhere.
struct Paragraph {
    std::string plain;
    std::vector<Color> colors;
};

std::vector<Paragraph> SplitParagraphs(const std::vector<TextRun>& runs) {
    // There is one paragraph more than there are newlines; a trailing newline leaves an empty one,
    // which Build turns into a blank line.
    std::vector<Paragraph> out(1);
    for (const TextRun& r : runs)
        for (char ch : r.text) {
            if (ch == '\n') {
                out.emplace_back();
                continue;
            }
            out.back().plain += ch;
            out.back().colors.push_back(r.color);
        }
    return out;
}

// Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte character moves i by 2 and is not cut
// in half.
size_t NextCodepoint(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

}  // namespace

// Widths of zero or less become 0 and share one entry. A field that affects the layout must be in
// both this key and Matches, or stale lines are returned.
Text::LayoutKey Text::KeyFor(float width) const {
    return {text, FontName(), fontSize, width > 0 ? width : 0, richText, lineSpacing, color};
}

bool Text::Matches(const LayoutKey& key, float width) const {
    return key.fontSize == fontSize && key.width == (width > 0 ? width : 0) &&
           key.richText == richText && key.lineSpacing == lineSpacing && key.color == color &&
           key.text == text && key.font == FontName();
}

const TextLayout& Text::LayoutFor(float width) const {
    for (CachedLayout& c : cache_)
        if (c.valid && Matches(c.key, width)) return c.layout;
    CachedLayout& slot = cache_[nextSlot_];
    nextSlot_ ^= 1;
    slot.valid = true;
    slot.key = KeyFor(width);
    Build(width, slot.layout);
    return slot.layout;
}

void Text::Build(float width, TextLayout& layout) const {
    layout = TextLayout();
    const std::string& fontName = FontName();
    layout.lineHeight = static_cast<float>(Fonts::LineHeight(fontName, fontSize));
    layout.ascent = static_cast<float>(Fonts::Ascent(fontName, fontSize));
    const float skip = static_cast<float>(Fonts::LineSkip(fontName, fontSize)) * lineSpacing;
    std::vector<TextRun> runs = Runs();
    // Empty text still reports line height and ascent, with no lines and zero size.
    if (runs.empty()) return;
    const bool wrap = width > 0;

    for (const Paragraph& p : SplitParagraphs(runs)) {
        const std::string& s = p.plain;
        const size_t n = s.size();
        auto measure = [&](size_t a, size_t b) {
            return static_cast<float>(
                Fonts::Measure(fontName, fontSize, std::string_view(s).substr(a, b - a)).width);
        };
        auto emit = [&](size_t a, size_t b) {
            while (b > a && s[b - 1] == ' ') --b;  // trailing spaces take no room at a wrap
            TextLayout::Line line;
            for (size_t i = a; i < b; ++i) {
                if (line.runs.empty() || !(line.runs.back().color == p.colors[i]))
                    line.runs.push_back({std::string(), p.colors[i]});
                line.runs.back().text += s[i];
            }
            line.width = measure(a, b);
            layout.lines.push_back(std::move(line));
        };
        if (!wrap || n == 0) {
            emit(0, n);
            continue;
        }
        size_t start = 0;
        while (start < n) {
            // Takes as many whole words as fit; best is the end of the last one. Each try measures
            // from the line's start, so the spaces between words count.
            size_t best = start;
            for (size_t e = start; e < n;) {
                size_t w = e;
                while (w < n && s[w] == ' ') ++w;
                while (w < n && s[w] != ' ') ++w;
                // Half a unit of slack keeps a rounding error in the width from pushing the last
                // word down.
                if (measure(start, w) > width + 0.5f) break;
                best = e = w;
            }
            if (best == start) {
                // A word wider than the line is cut between characters, at least one per line.
                best = NextCodepoint(s, start);
                for (size_t c = best; c < n && s[c] != ' ';) {
                    size_t next = NextCodepoint(s, c);
                    if (measure(start, next) > width + 0.5f) break;
                    best = c = next;
                }
            }
            emit(start, best);
            start = best;
            while (start < n && s[start] == ' ') ++start;
        }
    }
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        layout.lines[i].y = static_cast<float>(i) * skip;
        layout.size.x = std::max(layout.size.x, layout.lines[i].width);
    }
    // At least one line exists here, as every paragraph emits one. Three lines of height 40 with
    // skip 50 give 40 + 2 * 50 = 140.
    layout.size.y = layout.lineHeight + static_cast<float>(layout.lines.size() - 1) * skip;
}

float Text::PreferredWidth() const {
    return LayoutFor(0).size.x;
}

float Text::PreferredHeight() const {
    RectTransform* rt = Rect();
    float width = horizontalOverflow == HorizontalWrapMode::Wrap && rt ? rt->Width() : 0.0f;
    return LayoutFor(width).size.y;
}

const TextLayout& Text::Layout() const {
    RectTransform* rt = Rect();
    ui::Rect r = rt ? rt->GetRect() : ui::Rect();
    float width = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : 0.0f;
    if (aligned_.valid && Matches(aligned_.key, width) && alignedRect_ == r.Size() &&
        alignedAnchor_ == alignment)
        return aligned_.layout;
    // Works on a copy, because the offsets below would otherwise pile up in the shared cache
    // entry.
    aligned_.layout = LayoutFor(width);
    aligned_.key = KeyFor(width);
    aligned_.valid = true;
    alignedRect_ = r.Size();
    alignedAnchor_ = alignment;
    TextLayout& layout = aligned_.layout;
    int a = static_cast<int>(alignment);
    float hx = static_cast<float>(a % 3) * 0.5f;
    float vy = static_cast<float>(a / 3) * 0.5f;
    float top = (r.height - layout.size.y) * vy;
    for (auto& line : layout.lines) {
        line.x = (r.width - line.width) * hx;
        line.y += top;
    }
    return layout;
}

}  // namespace engine::ui
