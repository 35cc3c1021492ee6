#include "platform/render/UiPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Sprites.h"
#include "platform/render/detail/Lanes.h"
#include "platform/render/detail/Raster.h"
#include "platform/render/detail/UiWork.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"

namespace engine {

namespace {

// [SECTION] fonts and the text cache

struct FontKey {
    std::string file;
    int size;
    // Sizes are compared first because that is a plain integer test; file names are compared only
    // between entries of one size.
    bool operator<(const FontKey& o) const {
        return size != o.size ? size < o.size : file < o.file;
    }
};

// Holds one entry per file and size. A null value marks a font that failed to open, so code that
// walks the table must test the handle before using it.
std::map<FontKey, TTF_Font*>& FontTable() {
    static std::map<FontKey, TTF_Font*> fonts;
    return fonts;
}

// Texts are looked up by views, so a draw of a cached text builds no key string.
struct TextKeyView {
    // The views borrow the caller's strings, so this form serves for a lookup only; the table
    // stores TextKey, which owns its copies.
    std::string_view font;
    int size;
    std::string_view text;
    bool operator==(const TextKeyView&) const = default;
};
struct TextKey {
    std::string font;
    int size;
    std::string text;
    TextKeyView View() const { return {font, size, text}; }
};
// With is_transparent in both the hasher and the equality, find accepts a TextKeyView without
// building a TextKey. This holds only while both key forms hash alike, which is why the TextKey
// overload goes through View.
struct TextKeyHash {
    using is_transparent = void;
    size_t operator()(const TextKeyView& k) const {
        const size_t f = std::hash<std::string_view>{}(k.font);
        const size_t t = std::hash<std::string_view>{}(k.text);
        // Multiplying before the xor keeps the parts from cancelling: with a bare xor, a text
        // spelled like its font name would always contribute zero.
        return (f * 31 + static_cast<size_t>(k.size)) * 1000003u ^ t;
    }
    size_t operator()(const TextKey& k) const { return (*this)(k.View()); }
};
struct TextKeyEqual {
    using is_transparent = void;
    static TextKeyView View(const TextKeyView& k) { return k; }
    static TextKeyView View(const TextKey& k) { return k.View(); }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return View(a) == View(b);
    }
};

struct CachedText;
using TextTable = std::unordered_map<TextKey, CachedText, TextKeyHash, TextKeyEqual>;
// Declared ahead of the entry type's definition because OpenFont has to construct the table;
// returning a reference works while CachedText is still incomplete.
TextTable& TextCache();

// True while the painter holds its one TTF_Init, so Shutdown gives back exactly one TTF_Quit and a
// later OpenFont can start the library again.
bool g_ttfHeld = false;

// Returns the font at this size, opening it on the first request. An empty name means the default
// font, and a name without a file falls back to the default font's file; the key uses the resolved
// file, so several names can share one handle. The result is null when the library does not start,
// which is tried again on the next call, or when the file cannot be opened, which is remembered.
// The table owns the handle, so callers must not close it.
TTF_Font* OpenFont(const std::string& name, int size) {
    // A reference of the painter's own: the font library stays up while its fonts are open,
    // whoever else starts and stops it.
    if (!g_ttfHeld) {
        if (TTF_Init() != 0) return nullptr;
        g_ttfHeld = true;
    }
    // Fonts live for the process; closing them at exit keeps leak checkers quiet.
    // The tables are made first so that this handler runs before their destructors.
    static const bool closeAtExit = [] {
        FontTable();
        TextCache();
        // Registered once per process, even if Shutdown runs earlier and fonts are opened again.
        // If nothing was reopened, the run at exit finds empty tables and a cleared flag and has
        // nothing to release.
        return std::atexit([] { UiPainter::Shutdown(); }) == 0;
    }();
    (void)closeAtExit;
    std::string file = ui::Fonts::FilePath(name.empty() ? ui::Fonts::DefaultFont() : name);
    if (file.empty()) file = ui::Fonts::FilePath(ui::Fonts::DefaultFont());
    FontKey key{file, size};
    auto& fonts = FontTable();
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), size);
    if (!f) Log::Error("font " + file + " could not be opened: " + TTF_GetError());
    fonts[key] = f;  // a failure is remembered too, so it is logged once
    return f;
}

struct CachedText {
    RenderTexture picture;
    // Frame number of the latest request for this text; PruneTextCache measures idle time from it.
    int64_t lastUsed = 0;
};

TextTable& TextCache() {
    static TextTable cache;
    return cache;
}

// Up to this many entries nothing is dropped, however old. Above it only idle entries go, so the
// cache can stay larger while its texts are in use.
constexpr size_t kCacheSoftLimit = 768;
constexpr int64_t kKeepFrames = 120;

// Returns the picture of a text, rendering it on a miss, and stamps it with the current frame.
// Glyphs are rendered white and coloured by the blit's tint, so one picture serves every colour
// and colour is not part of the key. The pointer holds as long as the entry does, since an
// unordered_map does not move its elements when it grows. Empty text, a size of zero or less, or a
// failed font or render gives null, and a failed render is tried again next time.
const RenderTexture* TextPicture(const std::string& font, int size, std::string_view text) {
    if (text.empty() || size <= 0) return nullptr;
    auto& cache = TextCache();
    auto it = cache.find(TextKeyView{font, size, text});
    if (it == cache.end()) {
        TTF_Font* f = OpenFont(font, size);
        if (!f) return nullptr;
        // SDL_ttf wants a zero-terminated string, which a view does not promise.
        std::string s(text);
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return nullptr;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!argb) return nullptr;
        CachedText entry;
        entry.picture.Resize(argb->w, argb->h);
        SDL_LockSurface(argb);
        // Copied row by row because a surface's pitch may exceed w * 4, while the picture's rows
        // are packed without gaps.
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(
                entry.picture.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(argb->w),
                static_cast<const uint8_t*>(argb->pixels) +
                    static_cast<size_t>(y) * static_cast<size_t>(argb->pitch),
                static_cast<size_t>(argb->w) * 4);
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        it = cache.emplace(TextKey{font, size, std::string(text)}, std::move(entry)).first;
    }
    it->second.lastUsed = Time::FrameCount();
    return &it->second.picture;
}

// Dropping an entry frees pixels that a queued piece may still point at, so this must run after
// the drawing. At frame 500 an entry last used at 380 is kept, being exactly 120 frames old, and
// one from 379 goes.
void PruneTextCache() {
    auto& cache = TextCache();
    if (cache.size() <= kCacheSoftLimit) return;
    int64_t now = Time::FrameCount();
    std::erase_if(cache, [now](const auto& kv) { return now - kv.second.lastUsed > kKeepFrames; });
}

// [SECTION] pixel drawing (top-left origin)

using Clip = detail::UiClip;

// The picture the interface is drawn on: its size, and its pixels unless only recorded.
struct Surface {
    // Null when the pieces are only recorded, so drawing functions measure from w and h and pass
    // this pointer on without reading through it.
    RenderTexture* picture;
    int w, h;
    int Width() const { return w; }
    int Height() const { return h; }
};

// Blends a colour over a pixel taken as opaque. Channels come in on a scale of 0 to 255 and alpha
// on 0 to 1; results are clamped, then truncated, so 255 at alpha 0.5 over 100 gives 177.5 and is
// stored as 177. The alpha byte is always written as 255.
inline void BlendPixel(uint32_t& dst, float r, float g, float b, float a) {
    if (a <= 0.002f) return;
    float dr = static_cast<float>((dst >> 16) & 255), dg = static_cast<float>((dst >> 8) & 255);
    float db = static_cast<float>(dst & 255);
    auto c = [](float v) { return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    dst =
        0xFF000000u | c(dr + (r - dr) * a) << 16 | c(dg + (g - dg) * a) << 8 | c(db + (b - db) * a);
}

// A rectangle in screen pixels (lower-left origin) as surface pixels (top-left origin).
using Box = detail::UiBox;
// The rectangle's top edge becomes the box's y. On a surface 100 high, a rectangle with y 10 and
// height 20 ends at 30 and so gets y 70.
Box ToSurface(const ui::Rect& r, int height) {
    return {r.x, static_cast<float>(height) - r.yMax(), r.width, r.height};
}

// Widens the item's clip outwards to whole pixels and cuts it to the surface, which is what lets
// the pixel loops index without bounds checks of their own. A clip wholly outside comes out with
// its start past its end, and the loops then draw nothing.
Clip ClipOf(const Surface& t, const ui::DrawItem* item) {
    Clip c{0, 0, t.Width(), t.Height()};
    if (item && item->hasClip) {
        Box b = ToSurface(item->clip, t.Height());
        c.x0 = std::max(c.x0, static_cast<int>(std::floor(b.x)));
        c.y0 = std::max(c.y0, static_cast<int>(std::floor(b.y)));
        c.x1 = std::min(c.x1, static_cast<int>(std::ceil(b.x + b.w)));
        c.y1 = std::min(c.y1, static_cast<int>(std::ceil(b.y + b.h)));
    }
    return c;
}

// Pixels whose centres fall in the box, inside the clip.
template <class F>
void ForPixels(RenderTexture& t, Box b, const Clip& clip, F&& f) {
    // The ceiling of an edge minus one half is the first pixel whose centre lies on or past that
    // edge, and the same formula gives the exclusive end. A box from 2.5 to 5.5 covers columns 2,
    // 3 and 4. Boxes that share an edge value therefore neither overlap nor leave a gap.
    int x0 = std::max(clip.x0, static_cast<int>(std::ceil(b.x - 0.5f)));
    int y0 = std::max(clip.y0, static_cast<int>(std::ceil(b.y - 0.5f)));
    int x1 = std::min(clip.x1, static_cast<int>(std::ceil(b.x + b.w - 0.5f)));
    int y1 = std::min(clip.y1, static_cast<int>(std::ceil(b.y + b.h - 0.5f)));
    uint32_t* px = t.Pixels();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            f(x, y,
              px[static_cast<size_t>(y) * static_cast<size_t>(t.Width()) + static_cast<size_t>(x)]);
}

// Bilinear blend of four texels: a b on the upper row, c d below.
inline Color MixQuad(Color a, Color b, Color c, Color d, float tu, float tv) {
    auto mix = [](Color m, Color n, float t) {
        return Color{m.r + (n.r - m.r) * t, m.g + (n.g - m.g) * t, m.b + (n.b - m.b) * t,
                     m.a + (n.a - m.a) * t};
    };
    return mix(mix(a, b, tu), mix(c, d, tu), tv);
}

// Pixel work is queued while the frame's items are walked, then run over bands of rows at
// once; each band runs every piece in order, so the picture is the one a single pass draws.
// A piece is plain data in a reused list, so queueing allocates nothing.
using PixelWork = detail::UiPiece;
// The list that Queue appends to while Record runs. When it is null, Queue draws the piece at once
// over all rows, which needs a real target picture.
std::vector<PixelWork>* g_queue = nullptr;

void RunWork(const PixelWork& w, int y0, int y1);

void Queue(const PixelWork& work) {
    if (g_queue) {
        g_queue->push_back(work);
    } else {
        RunWork(work, 0, std::numeric_limits<int>::max());
    }
}

// A piece that does not reach the band ends up with y0 at or past y1, and the pixel loops skip it.
Clip WithinRows(Clip c, int y0, int y1) {
    c.y0 = std::max(c.y0, y0);
    c.y1 = std::min(c.y1, y1);
    return c;
}

// Positions are in texels with centres at one half, hence the shift: u 3.5 reads texel 3 alone,
// and u 4.0 mixes texels 3 and 4 evenly. Past an edge both neighbours clamp to the same texel, so
// the weight no longer matters.
Color Sample(const RenderTexture& s, float u, float v) {
    // Bilinear, clamped at the edges.
    u -= 0.5f;
    v -= 0.5f;
    int w = s.Width(), h = s.Height();
    float fu = std::floor(u), fv = std::floor(v);
    int x0 = std::clamp(static_cast<int>(fu), 0, w - 1),
        x1 = std::clamp(static_cast<int>(fu) + 1, 0, w - 1);
    int y0 = std::clamp(static_cast<int>(fv), 0, h - 1),
        y1 = std::clamp(static_cast<int>(fv) + 1, 0, h - 1);
    float tu = u - fu, tv = v - fv;
    const uint32_t* p = s.Pixels();
    auto at = [&](int x, int y) {
        return RenderTexture::Unpack(
            p[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]);
    };
    return MixQuad(at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1), tu, tv);
}

// Where a column (or row) of the destination samples the source: the two texels either side
// and the weight of the second, as Sample finds them.
struct Tap {
    int i0, i1;
    float t;
    int nearest;  // the texel under the point, for an unscaled copy
};

// [SECTION] four pixels at once, with the float operations of the one-pixel code above

namespace lanes = detail::lanes;
using lanes::F4;
using lanes::I4;
using lanes::U4;

// Channels of four packed pixels as Unpack gives them.
struct Unpacked4 {
    F4 r, g, b, a;
};
inline Unpacked4 Unpack4(U4 p) {
    const F4 k = lanes::Splat(1.0f / 255.0f);
    return {lanes::Byte(p, 16) * k, lanes::Byte(p, 8) * k, lanes::Byte(p, 0) * k,
            lanes::Byte(p, 24) * k};
}
inline F4 Mix4(F4 m, F4 n, F4 t) {
    return m + (n - m) * t;
}
inline U4 Gather(const uint32_t* line, int i0, int i1, int i2, int i3) {
    return U4{line[i0], line[i1], line[i2], line[i3]};
}

// BlendPixel on four pixels, those in `live` only.
inline void Blend4(uint32_t* p, I4 live, F4 r, F4 g, F4 b, F4 a) {
    live &= ~(a <= lanes::Splat(0.002f));
    if (!lanes::Any(live)) return;
    const U4 dst = lanes::Load<U4>(p);
    const F4 dr = lanes::Byte(dst, 16), dg = lanes::Byte(dst, 8), db = lanes::Byte(dst, 0);
    const U4 out = lanes::Pack(dr + (r - dr) * a, dg + (g - dg) * a, db + (b - db) * a);
    lanes::Store(p, lanes::Select(live, out, dst));
}

inline float MixChannel(float m, float n, float t) {
    return m + (n - m) * t;
}

// Two texels mixed and premultiplied by the tint as put() and put4() below do it; a clear pair
// comes out clear, as the loops pass over it.
struct Tinted {
    float r, g, b, a;
};
inline Tinted TintedMix(uint32_t p, uint32_t q, float t, const Color& tint) {
    if (((p | q) >> 24) == 0) return {0, 0, 0, 0};
    const Color m = RenderTexture::Unpack(p), n = RenderTexture::Unpack(q);
    const Color c{MixChannel(m.r, n.r, t), MixChannel(m.g, n.g, t), MixChannel(m.b, n.b, t),
                  MixChannel(m.a, n.a, t)};
    return {c.r * tint.r * 255.0f, c.g * tint.g * 255.0f, c.b * tint.b * 255.0f, c.a * tint.a};
}

// Pixels [x0, x1) of a row blended with one colour.
inline void BlendSpan(uint32_t* out, int x0, int x1, const Tinted& c) {
    if (c.a <= 0.002f) return;
    const I4 all{-1, -1, -1, -1};
    int x = x0;
    for (; x + 4 <= x1; x += 4)
        Blend4(out + x, all, lanes::Splat(c.r), lanes::Splat(c.g), lanes::Splat(c.b),
               lanes::Splat(c.a));
    for (; x < x1; ++x) BlendPixel(out[x], c.r, c.g, c.b, c.a);
}

// A stretched blit over the texels [tx0, tx1] x [ty0, ty1] when each of their columns is of
// one colour (false, with nothing drawn, when not): every destination column then gets one
// colour, mixed by the same operations as the bilinear loops below.
bool BlitColumnsOfOneColour(uint32_t* px, size_t stride, const uint32_t* sp, size_t sstride,
                            const Tap* cols, int x0, int y0, int x1, int y1, int tx0, int ty0,
                            int tx1, int ty1, Color tint) {
    auto texel = [&](int x, int y) {
        return sp[static_cast<size_t>(y) * sstride + static_cast<size_t>(x)];
    };
    for (int ty = ty0 + 1; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx)
            if (texel(tx, ty) != texel(tx, ty0)) return false;
    // Each column's colour, laid out four columns to a group of channels.
    thread_local std::vector<F4> across;
    const size_t n = static_cast<size_t>(x1 - x0);
    across.resize((n + 3) / 4 * 4);
    for (size_t i = 0; i < n; ++i) {
        const Tap& cx = cols[i];
        const Tinted c = TintedMix(texel(cx.i0, ty0), texel(cx.i1, ty0), cx.t, tint);
        F4* group = across.data() + i / 4 * 4;
        group[0][i % 4] = c.r;
        group[1][i % 4] = c.g;
        group[2][i % 4] = c.b;
        group[3][i % 4] = c.a;
    }
    const I4 all{-1, -1, -1, -1};
    for (int y = y0; y < y1; ++y) {
        uint32_t* out = px + static_cast<size_t>(y) * stride;
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            const F4* group = across.data() + i;
            Blend4(out + x0 + static_cast<int>(i), all, group[0], group[1], group[2], group[3]);
        }
        for (; i < n; ++i) {
            const F4* group = across.data() + i / 4 * 4;
            BlendPixel(out[static_cast<size_t>(x0) + i], group[0][i % 4], group[1][i % 4],
                       group[2][i % 4], group[3][i % 4]);
        }
    }
    return true;
}

// Destination columns [x0, x1) of a stretched blit. A flat run only mixes texel columns equal
// to each other and to those of the rest of the run (the straight middle of a stretched bar or
// panel edge): mixing equal texels leaves them as they are, so the run gets one colour a row,
// that of its source column `col` mixed down.
struct ColumnRun {
    int x0, x1;
    bool flat;
    int col;
};

// The runs of a blit reading the texels [tx0, tx1] x [ty0, ty1]; empty when too little of it
// is flat to be worth the split.
void FindColumnRuns(std::vector<ColumnRun>& runs, const uint32_t* sp, size_t sstride,
                    const Tap* cols, int x0, int x1, int tx0, int ty0, int tx1, int ty1) {
    runs.clear();
    // A number per source column, shared by neighbours equal over the rows read.
    thread_local std::vector<int> kind;
    kind.resize(static_cast<size_t>(tx1 - tx0 + 1));
    int k = 0;
    kind[0] = 0;
    for (int tx = tx0 + 1; tx <= tx1; ++tx) {
        bool same = true;
        for (int ty = ty0; ty <= ty1 && same; ++ty) {
            const uint32_t* line = sp + static_cast<size_t>(ty) * sstride;
            same = line[tx] == line[tx - 1];
        }
        kind[static_cast<size_t>(tx - tx0)] = same ? k : ++k;
    }
    auto kindOf = [&](int tx) { return kind[static_cast<size_t>(tx - tx0)]; };
    int flatPixels = 0;
    for (int x = x0; x < x1; ++x) {
        const Tap& cx = cols[x - x0];
        const bool flat = kindOf(cx.i0) == kindOf(cx.i1);
        if (!runs.empty() && runs.back().flat == flat &&
            (!flat || kindOf(runs.back().col) == kindOf(cx.i0))) {
            runs.back().x1 = x + 1;
        } else {
            runs.push_back({x, x + 1, flat, cx.i0});
        }
        flatPixels += flat;
    }
    constexpr int kFewestFlatPixels = 16;
    if (flatPixels < kFewestFlatPixels) runs.clear();
}

void BlitNow(RenderTexture& t, const RenderTexture& src, Box s, Box d, Color tint,
             const Clip& clip) {
    if (d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0) return;
    const bool exact = std::fabs(s.w - d.w) < 0.01f && std::fabs(s.h - d.h) < 0.01f;
    int x0 = std::max(clip.x0, static_cast<int>(std::ceil(d.x - 0.5f)));
    int y0 = std::max(clip.y0, static_cast<int>(std::ceil(d.y - 0.5f)));
    int x1 = std::min(clip.x1, static_cast<int>(std::ceil(d.x + d.w - 0.5f)));
    int y1 = std::min(clip.y1, static_cast<int>(std::ceil(d.y + d.h - 0.5f)));
    if (x0 >= x1 || y0 >= y1) return;
    const int sw = src.Width(), sh = src.Height();
    // The source position depends on the column alone and on the row alone.
    auto tap = [](float u, int size) {
        int nearest = std::clamp(static_cast<int>(u), 0, size - 1);
        u -= 0.5f;
        float fu = std::floor(u);
        int i = static_cast<int>(fu);
        return Tap{std::clamp(i, 0, size - 1), std::clamp(i + 1, 0, size - 1), u - fu, nearest};
    };
    thread_local std::vector<Tap> cols, rows;
    cols.resize(static_cast<size_t>(x1 - x0));
    rows.resize(static_cast<size_t>(y1 - y0));
    for (int x = x0; x < x1; ++x)
        cols[static_cast<size_t>(x - x0)] =
            tap(s.x + (static_cast<float>(x) + 0.5f - d.x) / d.w * s.w, sw);
    for (int y = y0; y < y1; ++y)
        rows[static_cast<size_t>(y - y0)] =
            tap(s.y + (static_cast<float>(y) + 0.5f - d.y) / d.h * s.h, sh);
    const uint32_t* sp = src.Pixels();
    uint32_t* px = t.Pixels();
    const size_t stride = static_cast<size_t>(t.Width()), sstride = static_cast<size_t>(sw);
    auto put = [&](uint32_t& dst, const Color& c) {
        BlendPixel(dst, c.r * tint.r * 255.0f, c.g * tint.g * 255.0f, c.b * tint.b * 255.0f,
                   c.a * tint.a);
    };
    const F4 tr = lanes::Splat(tint.r), tg = lanes::Splat(tint.g), tb = lanes::Splat(tint.b),
             ta = lanes::Splat(tint.a), k255 = lanes::Splat(255.0f);
    auto put4 = [&](uint32_t* p, I4 live, const Unpacked4& c) {
        Blend4(p, live, c.r * tr * k255, c.g * tg * k255, c.b * tb * k255, c.a * ta);
    };
    // Stretched panels and bars mostly sample a patch of one colour: every tap then mixes equal
    // texels, which gives that colour exactly, so it is blended as a fill.
    const bool shortcuts = detail::PixelShortcuts();
    thread_local std::vector<ColumnRun> runs;
    runs.clear();
    if (shortcuts) {
        const Tap &c0 = cols.front(), &c1 = cols.back(), &r0 = rows.front(), &r1 = rows.back();
        const int tx0 = std::min(c0.i0, c0.nearest), tx1 = std::max(c1.i1, c1.nearest);
        const int ty0 = std::min(r0.i0, r0.nearest), ty1 = std::max(r1.i1, r1.nearest);
        constexpr int kMostTexelsScanned = 4096;
        if ((tx1 - tx0 + 1) * (ty1 - ty0 + 1) <= kMostTexelsScanned) {
            const uint32_t texel = sp[static_cast<size_t>(ty0) * sstride + static_cast<size_t>(tx0)];
            bool uniform = true;
            for (int ty = ty0; ty <= ty1 && uniform; ++ty) {
                const uint32_t* line = sp + static_cast<size_t>(ty) * sstride;
                for (int tx = tx0; tx <= tx1; ++tx)
                    if (line[tx] != texel) {
                        uniform = false;
                        break;
                    }
            }
            if (uniform) {
                if ((texel >> 24) == 0) return;  // clear all round
                const Color c = RenderTexture::Unpack(texel);
                const float r = c.r * tint.r * 255.0f, g = c.g * tint.g * 255.0f,
                            b = c.b * tint.b * 255.0f, a = c.a * tint.a;
                if (a <= 0.002f) return;
                const I4 all{-1, -1, -1, -1};
                for (int y = y0; y < y1; ++y) {
                    uint32_t* out = px + static_cast<size_t>(y) * stride;
                    int x = x0;
                    for (; x + 4 <= x1; x += 4)
                        Blend4(out + x, all, lanes::Splat(r), lanes::Splat(g), lanes::Splat(b),
                               lanes::Splat(a));
                    for (; x < x1; ++x) BlendPixel(out[x], r, g, b, a);
                }
                return;
            }
            // The edges of a sliced panel are stretched along patches whose columns (or rows)
            // are each of one colour.
            if (!exact && BlitColumnsOfOneColour(px, stride, sp, sstride, cols.data(), x0, y0,
                                                 x1, y1, tx0, ty0, tx1, ty1, tint))
                return;
            if (!exact) FindColumnRuns(runs, sp, sstride, cols.data(), x0, x1, tx0, ty0, tx1, ty1);
        }
    }
    const Tap* col = cols.data();  // col[i]: column x0 + i
    // One pixel of a stretched row, mixed from the rows `top` and `bottom`.
    auto mixOne = [&](uint32_t* out, const uint32_t* top, const uint32_t* bottom, float tv,
                      int x) {
        const Tap& cx = col[x - x0];
        uint32_t pa = top[cx.i0], pb = top[cx.i1], pc = bottom[cx.i0], pd = bottom[cx.i1];
        if (((pa | pb | pc | pd) >> 24) == 0) return;  // clear all round
        Color c;
        if (pa == pb && pa == pc && pa == pd) {
            c = RenderTexture::Unpack(pa);
        } else {
            c = MixQuad(RenderTexture::Unpack(pa), RenderTexture::Unpack(pb),
                        RenderTexture::Unpack(pc), RenderTexture::Unpack(pd), cx.t, tv);
        }
        put(out[x], c);
    };
    // The four pixels from x on, the same way in lanes.
    auto mixFour = [&](uint32_t* out, const uint32_t* top, const uint32_t* bottom, F4 tv, int x) {
        const Tap* c4 = col + (x - x0);
        const Tap &c0 = c4[0], &c1 = c4[1], &c2 = c4[2], &c3 = c4[3];
        const U4 pa = Gather(top, c0.i0, c1.i0, c2.i0, c3.i0);
        const U4 pb = Gather(top, c0.i1, c1.i1, c2.i1, c3.i1);
        const U4 pc = Gather(bottom, c0.i0, c1.i0, c2.i0, c3.i0);
        const U4 pd = Gather(bottom, c0.i1, c1.i1, c2.i1, c3.i1);
        const I4 live = reinterpret_cast<I4>((pa | pb | pc | pd) >> 24) != I4{0, 0, 0, 0};
        if (!lanes::Any(live)) return;
        // Equal texels mix to themselves, so the one-pixel shortcut for them is the same.
        const F4 tu{c0.t, c1.t, c2.t, c3.t};
        const Unpacked4 a = Unpack4(pa), b = Unpack4(pb), c = Unpack4(pc), e = Unpack4(pd);
        put4(out + x, live,
             {Mix4(Mix4(a.r, b.r, tu), Mix4(c.r, e.r, tu), tv),
              Mix4(Mix4(a.g, b.g, tu), Mix4(c.g, e.g, tu), tv),
              Mix4(Mix4(a.b, b.b, tu), Mix4(c.b, e.b, tu), tv),
              Mix4(Mix4(a.a, b.a, tu), Mix4(c.a, e.a, tu), tv)});
    };
    for (int y = y0; y < y1; ++y) {
        const Tap& ry = rows[static_cast<size_t>(y - y0)];
        uint32_t* out = px + static_cast<size_t>(y) * stride;
        int xv = x0;  // the first pixel left to the one-pixel loops
        if (shortcuts && exact) {
            const uint32_t* line = sp + static_cast<size_t>(ry.nearest) * sstride;
            for (; xv + 4 <= x1; xv += 4) {
                const Tap* c = col + (xv - x0);
                const U4 texel = Gather(line, c[0].nearest, c[1].nearest, c[2].nearest, c[3].nearest);
                const I4 live = reinterpret_cast<I4>(texel >> 24) != I4{0, 0, 0, 0};
                if (!lanes::Any(live)) continue;
                put4(out + xv, live, Unpack4(texel));
            }
        } else if (shortcuts) {
            const uint32_t* top = sp + static_cast<size_t>(ry.i0) * sstride;
            const uint32_t* bottom = sp + static_cast<size_t>(ry.i1) * sstride;
            const F4 tv = lanes::Splat(ry.t);
            if (!runs.empty()) {
                for (const ColumnRun& run : runs) {
                    if (run.flat) {
                        BlendSpan(out, run.x0, run.x1,
                                  TintedMix(top[run.col], bottom[run.col], ry.t, tint));
                        continue;
                    }
                    int x = run.x0;
                    for (; x + 4 <= run.x1; x += 4) mixFour(out, top, bottom, tv, x);
                    for (; x < run.x1; ++x) mixOne(out, top, bottom, ry.t, x);
                }
                continue;
            }
            for (; xv + 4 <= x1; xv += 4) mixFour(out, top, bottom, tv, xv);
        }
        if (exact) {
            const uint32_t* line = sp + static_cast<size_t>(ry.nearest) * sstride;
            for (int x = xv; x < x1; ++x) {
                uint32_t texel = line[cols[static_cast<size_t>(x - x0)].nearest];
                if ((texel >> 24) == 0) continue;  // nothing to blend
                put(out[x], RenderTexture::Unpack(texel));
            }
            continue;
        }
        const uint32_t* top = sp + static_cast<size_t>(ry.i0) * sstride;
        const uint32_t* bottom = sp + static_cast<size_t>(ry.i1) * sstride;
        for (int x = xv; x < x1; ++x) mixOne(out, top, bottom, ry.t, x);
    }
}

void FillNow(RenderTexture& t, Box b, Color c, const Clip& clip) {
    if (c.a <= 0.002f) return;  // BlendPixel would leave every pixel
    const float r = c.r * 255.0f, g = c.g * 255.0f, bl = c.b * 255.0f;
    int x0 = std::max(clip.x0, static_cast<int>(std::ceil(b.x - 0.5f)));
    int y0 = std::max(clip.y0, static_cast<int>(std::ceil(b.y - 0.5f)));
    int x1 = std::min(clip.x1, static_cast<int>(std::ceil(b.x + b.w - 0.5f)));
    int y1 = std::min(clip.y1, static_cast<int>(std::ceil(b.y + b.h - 0.5f)));
    const I4 all{-1, -1, -1, -1};
    const int laneEnd = detail::PixelShortcuts() ? x1 : x0;
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = t.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(t.Width());
        int x = x0;
        for (; x + 4 <= laneEnd; x += 4)
            Blend4(row + x, all, lanes::Splat(r), lanes::Splat(g), lanes::Splat(bl),
                   lanes::Splat(c.a));
        for (; x < x1; ++x) BlendPixel(row[x], r, g, bl, c.a);
    }
}

// The part of `full` inside the sector of a radial fill, sampling the sprite's picture if any.
void RadialNow(RenderTexture& t, const RenderTexture* picture, Box full, ui::Image::Sector sector,
               Color tint, const Clip& clip) {
    const float cx = full.x + full.w * 0.5f, cy = full.y + full.h * 0.5f;
    ForPixels(t, full, clip, [&](int x, int y, uint32_t& dst) {
        // Rows grow downwards, so subtracting the row from cy makes angles run counter-clockwise
        // from the right: a pixel straight above the centre is at 90 degrees.
        float ang =
            std::atan2(cy - (static_cast<float>(y) + 0.5f), static_cast<float>(x) + 0.5f - cx) *
            Mathf::Rad2Deg;
        // The distance in degrees from the start, measured in the direction of the sweep and
        // wrapped to one turn. With start 90 and sweep -90, a pixel at 45 gives 45 and is drawn,
        // while one at 135 gives -45, wrapped to 315, and is skipped.
        float rel = sector.sweepDegrees >= 0 ? Mathf::Repeat(ang - sector.startDegrees, 360.0f)
                                             : Mathf::Repeat(sector.startDegrees - ang, 360.0f);
        if (rel > std::fabs(sector.sweepDegrees)) return;
        Color c = tint;
        if (picture) {
            Color s = Sample(*picture,
                             (static_cast<float>(x) + 0.5f - full.x) / full.w * picture->Width(),
                             (static_cast<float>(y) + 0.5f - full.y) / full.h * picture->Height());
            c = {s.r * tint.r, s.g * tint.g, s.b * tint.b, s.a * tint.a};
        }
        BlendPixel(dst, c.r * 255.0f, c.g * 255.0f, c.b * 255.0f, c.a);
    });
}

// Draws the rows of one piece from y0 up to, not including, y1. Several bands may run the same
// piece at once, so the piece is only read, and the row limits are what keep bands off each
// other's pixels.
void RunWork(const PixelWork& w, int y0, int y1) {
    const Clip clip = WithinRows(w.clip, y0, y1);
    switch (w.kind) {
        case PixelWork::Kind::Blit:
            BlitNow(*w.target, *w.source, w.from, w.to, w.tint, clip);
            break;
        case PixelWork::Kind::Fill:
            FillNow(*w.target, w.to, w.tint, clip);
            break;
        case PixelWork::Kind::Radial:
            RadialNow(*w.target, w.source, w.to, w.sector, w.tint, clip);
            break;
    }
}

// Draws part of a picture (src in its pixels, top-left origin) stretched over dst, tinted.
void Blit(Surface& t, const RenderTexture& src, Box s, Box d, Color tint, const Clip& clip) {
    // The piece keeps the address of src, so the picture must live until the queue has been run,
    // not just until this call returns.
    Queue({PixelWork::Kind::Blit, t.picture, &src, s, d, tint, clip, {}});
}

void FillBox(Surface& t, Box b, Color c, const Clip& clip) {
    Queue({PixelWork::Kind::Fill, t.picture, nullptr, {}, b, c, clip, {}});
}

// [SECTION] images

Color StateTint(const ui::Image& image, Color c) {
    // A pressed button darkens, a disabled one greys out.
    for (const auto& comp : image.GetGameObject().Components()) {
        auto* sel = dynamic_cast<const ui::Selectable*>(comp.get());
        if (!sel) continue;
        // A selectable that names another graphic as its target leaves this image alone; one that
        // names none applies to the image beside it. The disabled look is tested before the
        // pressed one and wins.
        if (sel->targetGraphic.Get() != &image && sel->targetGraphic.Get() != nullptr) continue;
        if (!sel->IsInteractable()) return {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a * 0.8f};
        if (sel->IsPressed()) return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
    }
    return c;
}

// Cuts the sprite into a grid of three by three along its borders. Corners keep their scaled
// border size, edges stretch along one axis and the middle along both.
void DrawSliced(Surface& t, const Sprite& sp, Box d, Color tint, Vector2 scale,
                const Clip& clip) {
    const RenderTexture& src = *sp.texture;
    float sw = static_cast<float>(src.Width()), sh = static_cast<float>(src.Height());
    // Borders are stored in the order left, bottom, right, top. Surface rows start at the top, so
    // the top border comes first in sy and dy.
    float l = static_cast<float>(sp.border[0]), b = static_cast<float>(sp.border[1]);
    float r = static_cast<float>(sp.border[2]), tp = static_cast<float>(sp.border[3]);
    float k = 1.0f / sp.pixelsPerUnit;
    // Border sizes on the surface: 16 texels at 2 pixels per unit and scale 1.5 become 12. Two
    // such borders in a box 18 wide need 24, so fx is 0.75 and each shrinks to 9, leaving no
    // middle.
    float dl = l * k * scale.x, dr = r * k * scale.x, db = b * k * scale.y, dt = tp * k * scale.y;
    // Corners shrink together when the rectangle is smaller than its borders.
    float fx = dl + dr > d.w && dl + dr > 0 ? d.w / (dl + dr) : 1.0f;
    float fy = db + dt > d.h && db + dt > 0 ? d.h / (db + dt) : 1.0f;
    dl *= fx;
    dr *= fx;
    db *= fy;
    dt *= fy;
    float sx[4] = {0, l, sw - r, sw}, sy[4] = {0, tp, sh - b, sh};
    float dx[4] = {d.x, d.x + dl, d.x + d.w - dr, d.x + d.w};
    float dy[4] = {d.y, d.y + dt, d.y + d.h - db, d.y + d.h};
    // Neighbouring cells use the same edge values, so they meet without a seam. A cell of zero
    // width or height, as a missing border gives, is dropped by BlitNow.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Blit(t, src, {sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]},
                 {dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]}, tint, clip);
}

// Chooses between a radial fill, a plain coloured box when the sprite is not found, nine slices,
// and a stretched picture. The radial case comes first because it works on the full rectangle and
// copes with a missing sprite by itself.
void DrawImage(Surface& t, const ui::DrawItem& item) {
    const ui::Image& image = *item.image;
    Color tint = StateTint(image, item.color);
    Clip clip = ClipOf(t, &item);
    const Sprite* sp = Sprites::Find(image.sprite);
    Box full = ToSurface(item.screenRect, t.Height());
    const bool radial = image.type == ui::ImageType::Filled &&
                        image.fillMethod != ui::FillMethod::Horizontal &&
                        image.fillMethod != ui::FillMethod::Vertical;
    if (radial) {
        ui::Image::Sector sector = image.RadialSector();
        // Without this an empty fill could still draw the pixels lying exactly on the start angle,
        // since their distance of 0 does not exceed a sweep of 0.
        if (std::fabs(sector.sweepDegrees) < 1e-3f) return;
        Queue({PixelWork::Kind::Radial,
               t.picture,
               sp ? sp->texture.get() : nullptr,
               {},
               full,
               tint,
               clip,
               sector});
        return;
    }
    Box d =
        ToSurface(image.type == ui::ImageType::Filled ? image.FilledScreenRect() : item.screenRect,
                  t.Height());
    if (!sp) {
        FillBox(t, d, tint, clip);
        return;
    }
    if (image.type == ui::ImageType::Sliced &&
        (sp->border[0] || sp->border[1] || sp->border[2] || sp->border[3])) {
        DrawSliced(t, *sp, d, tint, item.scale, clip);
        return;
    }
    // A straight fill shows the matching part of the sprite rather than squeezing all of it.
    float sw = static_cast<float>(sp->texture->Width()),
          sh = static_cast<float>(sp->texture->Height());
    Box s{0, 0, sw, sh};
    // When d is the left 50 of a rectangle 200 wide, a sprite of 64 texels gives s.w 16: the first
    // quarter of the sprite at its usual scale. Without a fill d equals full and s is the whole
    // sprite.
    if (full.w > 0 && full.h > 0) {
        s.x = (d.x - full.x) / full.w * sw;
        s.y = (d.y - full.y) / full.h * sh;
        s.w = d.w / full.w * sw;
        s.h = d.h / full.h * sh;
    }
    // Fits the largest box with the sprite's proportions into d and centres it. A 64 by 32 sprite
    // in a 100 by 100 box gets k 1.5625, so it is drawn 100 by 50 with 25 free above and below.
    if (image.preserveAspect && sw > 0 && sh > 0 && d.w > 0 && d.h > 0) {
        float k = std::min(d.w / sw, d.h / sh);
        float w = sw * k, h = sh * k;
        d = {d.x + (d.w - w) * 0.5f, d.y + (d.h - h) * 0.5f, w, h};
    }
    Blit(t, *sp->texture, s, d, tint, clip);
}

// [SECTION] texts

void DrawRun(Surface& t, const std::string& font, int px, std::string_view text, float x,
             float top, Color c, const Clip& clip, float& advance) {
    const RenderTexture* pic = TextPicture(font, px, text);
    // Set before the early return, so a run without a picture takes up no width in its line.
    advance = 0;
    if (!pic) return;
    advance = static_cast<float>(pic->Width());
    // Whole-pixel positions with equal sizes put BlitNow on its unfiltered path. The caller's x
    // stays unrounded, so the rounding does not add up along a line.
    float rx = std::round(x), ry = std::round(top);
    Blit(t, *pic, {0, 0, static_cast<float>(pic->Width()), static_cast<float>(pic->Height())},
         {rx, ry, static_cast<float>(pic->Width()), static_cast<float>(pic->Height())}, c, clip);
}

void DrawText(Surface& t, const ui::DrawItem& item) {
    const ui::Text& text = *item.text;
    if (text.text.empty()) return;
    Clip clip = ClipOf(t, &item);
    // Runs carry their own colours, so only the ratio of the item's alpha to the text's own is
    // applied to them: 0.4 over 0.8 scales each run's alpha by 0.5. A text whose own alpha is near
    // zero gets 0, which avoids the division and hides its runs.
    float groupAlpha = text.color.a > 1e-4f ? item.color.a / text.color.a : 0.0f;
    // Glyphs are rendered at their final size rather than stretched afterwards. The lower bound of
    // 1 matters because TextPicture refuses a size of 0.
    int px = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * item.scale.y)));
    const std::string& font = text.FontName();
    const ui::TextLayout& layout = text.Layout();
    Box r = ToSurface(item.screenRect, t.Height());
    for (const auto& line : layout.lines) {
        float x = r.x + line.x * item.scale.x;
        float top = r.y + line.y * item.scale.y;
        for (const ui::TextRun& run : line.runs) {
            Color c = run.color;
            c.a *= groupAlpha;
            float adv = 0;
            DrawRun(t, font, px, run.text, x, top, c, clip, adv);
            x += adv;
        }
    }
}

// Draws each label at its projected point with its font size in pixels, whatever the distance.
// Every run is measured before the first is drawn, because alignment needs the total width. Points
// at or before the near plane are skipped.
void DrawWorldTexts(Surface& t, const Camera& cam) {
    Clip clip{0, 0, t.Width(), t.Height()};
    for (const ui::WorldText* wt : ui::WorldText::Live()) {
        if (wt->text.empty() || wt->color.a <= 0.002f) continue;
        Vector3 s = cam.WorldToScreenPoint(wt->WorldPosition());
        if (s.z <= cam.nearClipPlane) continue;
        // Text without a tag is one run in the label's colour; only tags need parsing.
        struct RunView {
            std::string_view text;
            Color color;
        };
        // Reused across labels and frames to save allocations. The views in runs point into the
        // label's text or into parsed, so neither may change until this label has been drawn.
        static std::vector<ui::TextRun> parsed;
        static std::vector<RunView> runs;
        static std::vector<float> widths;
        runs.clear();
        widths.clear();
        if (wt->text.find('<') == std::string::npos) {
            runs.push_back({wt->text, wt->color});
        } else {
            parsed = wt->Runs();
            for (const ui::TextRun& run : parsed) runs.push_back({run.text, run.color});
        }
        int px = std::max(1, wt->fontSize);
        float width = 0, height = 0;
        for (const auto& run : runs) {
            const RenderTexture* pic = TextPicture(wt->font, px, run.text);
            widths.push_back(pic ? static_cast<float>(pic->Width()) : 0.0f);
            width += widths.back();
            if (pic) height = std::max(height, static_cast<float>(pic->Height()));
        }
        // The alignment counts row by row, three columns to a row. Value 5 is row 1, column 2: a
        // label 80 wide and 20 high then starts 80 left of the point and 10 above it.
        int col = static_cast<int>(wt->alignment) % 3, row = static_cast<int>(wt->alignment) / 3;
        float x = static_cast<float>(s.x) - width * 0.5f * static_cast<float>(col);
        // Upper anchors hang below the point, lower ones stand above it.
        float top = static_cast<float>(t.Height()) - s.y -
                    (row == 0   ? 0.0f
                     : row == 1 ? height * 0.5f
                                : height);
        for (size_t i = 0; i < runs.size(); ++i) {
            float adv = 0;
            // A dark copy one pixel down keeps labels readable on any floor.
            Color shadow{0, 0, 0, runs[i].color.a * 0.6f};
            DrawRun(t, wt->font, px, runs[i].text, x + 1, top + 2, shadow, clip, adv);
            DrawRun(t, wt->font, px, runs[i].text, x, top, runs[i].color, clip, adv);
            x += widths[i];
        }
    }
}

}  // namespace

// Fills the list in draw order, labels first so that canvases cover them, and draws no pixel
// itself. The guard object resets g_queue on every way out, exceptions included, so Queue cannot
// be left writing to a list that is gone. With a null target the pieces carry no picture to draw
// on and cannot go through RunWork.
void UiPainter::Record(int width, int height, const Camera* worldCamera,
                       std::vector<detail::UiPiece>& pieces, RenderTexture* target) {
    pieces.clear();
    struct Queueing {
        explicit Queueing(std::vector<PixelWork>& q) { g_queue = &q; }
        ~Queueing() { g_queue = nullptr; }
    } queueing(pieces);
    Surface surface{target, width, height};
    if (worldCamera && Engine::TryGet()) DrawWorldTexts(surface, *worldCamera);
    static std::vector<ui::DrawItem> items;
    ui::CollectDrawList(items);
    for (const ui::DrawItem& item : items) {
        if (item.image) {
            DrawImage(surface, item);
        } else if (item.text) {
            DrawText(surface, item);
        }
    }
}

void UiPainter::PaintRows(const std::vector<detail::UiPiece>& pieces, int y0, int y1) {
    for (const PixelWork& work : pieces) RunWork(work, y0, y1);
}

// Belongs after the last recorded piece has been drawn: Record does not prune, and Paint does so
// by itself.
void UiPainter::EndFrame() {
    PruneTextCache();
}

// Measures by rendering through the text cache, so a later draw of the same text, font and size
// reuses the picture. Empty text or a size of zero or less also gives zeros.
void UiPainter::RenderedSize(const std::string& font, int pixelSize, std::string_view utf8,
                             int& width, int& height) {
    const RenderTexture* pic = TextPicture(font, pixelSize, utf8);
    width = pic ? pic->Width() : 0;
    height = pic ? pic->Height() : 0;
}

size_t UiPainter::CachedTexts() {
    return TextCache().size();
}

// Fonts are closed before TTF_Quit, since their handles are not valid once the library is down.
// Clearing the cache frees the text pictures, so pieces recorded earlier must not be drawn after
// this. The painter can be used again: the next text starts the library afresh.
void UiPainter::Shutdown() {
    TextCache().clear();
    for (auto& [key, f] : FontTable())
        if (f) TTF_CloseFont(f);
    FontTable().clear();
    if (g_ttfHeld) TTF_Quit();
    g_ttfHeld = false;
}

}  // namespace engine
