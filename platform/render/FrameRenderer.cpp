#include "platform/render/FrameRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sprites.h"
#include "platform/render/UiPainter.h"
#include "platform/render/detail/Raster.h"
#include "platform/render/detail/UiWork.h"
#include "platform/templates/Registry.h"

namespace engine {

namespace {

// The fall-off of the vignette, kept for one size and strength.
struct Vignette {
    // In 1/256 steps, with 256 leaving a pixel unchanged, a value a byte could not hold.
    std::vector<uint16_t> factors;
    int fw = 0, fh = 0;
    // Render asks only for strengths above 0, so -1 forces the first build.
    float fs = -1;
};

// The fall-off for a picture of this size and strength, worked out again only when they change.
void PrepareVignette(Vignette& v, int w, int h, float strength) {
    if (w == v.fw && h == v.fh && strength == v.fs) return;
    v.factors.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / w * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / h * 2 - 1;
            float r2 = (dx * dx + dy * dy) * 0.5f;
            float k = 1.0f - strength * r2 * r2 * 1.6f;
            v.factors[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<uint16_t>(Mathf::Clamp01(k) * 256.0f);
        }
    v.fw = w;
    v.fh = h;
    v.fs = strength;
}

// Multiplies the rows [y0, y1) by the prepared fall-off towards the corners.
void VignetteRows(const Vignette& v, RenderTexture& t, int y0, int y1) {
    uint32_t* px = t.Pixels();
    const uint16_t* fk = v.factors.data();
    const size_t w = static_cast<size_t>(t.Width());
    const size_t end = static_cast<size_t>(y1) * w;
    for (size_t i = static_cast<size_t>(y0) * w; i < end; ++i) {
        uint32_t p = px[i], k = fk[i];
        uint32_t r = (((p >> 16) & 255) * k) >> 8, g = (((p >> 8) & 255) * k) >> 8,
                 b = ((p & 255) * k) >> 8;
        px[i] = (p & 0xFF000000u) | r << 16 | g << 8 | b;
    }
}

// Where each column (or row) of the larger picture samples the smaller one: the two source
// texels either side and the weight of the second in 1/256.
struct ScaleTap {
    int i0, i1;
    uint32_t w;
};

struct Upscaler {
    std::vector<ScaleTap> cols, rows;
    // The columns' weights as 16-bit lanes, four (one per channel) for each column: the second
    // texel's, then the first's.
    std::vector<uint16_t> colW, colIW;
    int sw = 0, sh = 0, dw = 0, dh = 0;
};

// Lines up pixel centres. From 2 to 4, entry 1 has u = 0.25 and takes texels 0 and 1 with w = 64;
// entry 0 has u = -0.25, and clamping puts both of its texels on 0, so its weight no longer
// matters. The source size must be at least 1, or the clamp range is inverted.
void Taps(std::vector<ScaleTap>& taps, int from, int to) {
    taps.resize(static_cast<size_t>(to));
    const float k = static_cast<float>(from) / static_cast<float>(to);
    for (int i = 0; i < to; ++i) {
        float u = (static_cast<float>(i) + 0.5f) * k - 0.5f;
        float fu = std::floor(u);
        int i0 = static_cast<int>(fu);
        uint32_t w = static_cast<uint32_t>(std::lround((u - fu) * 256.0f));
        taps[static_cast<size_t>(i)] = {std::clamp(i0, 0, from - 1), std::clamp(i0 + 1, 0, from - 1),
                                        std::min(w, 256u)};
    }
}

inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t iw = 256 - w;
    uint32_t rb = (((a & 0xFF00FFu) * iw + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    uint32_t g = (((a & 0xFF00u) * iw + (b & 0xFF00u) * w) >> 8) & 0xFF00u;
    return rb | g;
}

#if defined(__SSE2__)
// Mix on four pixels in 16-bit lanes: each channel is (a * (256 - w) + b * w) >> 8 as above
// (at most 255 * 256, so nothing carries), with w per pixel from two lanes of weights. The
// alpha byte comes out mixed too; every caller sets it afterwards.
inline __m128i Mix4(__m128i a, __m128i b, __m128i wLo, __m128i iwLo, __m128i wHi, __m128i iwHi) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), iwLo),
                                                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wLo)),
                                      8);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), iwHi),
                                                    _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wHi)),
                                      8);
    return _mm_packus_epi16(lo, hi);
}
#endif

// The taps for scaling `src` to `dst`, worked out again only when a size changes.
void PrepareUpscale(Upscaler& u, const RenderTexture& src, const RenderTexture& dst) {
    const int sw = src.Width(), sh = src.Height(), dw = dst.Width(), dh = dst.Height();
    if (u.sw == sw && u.sh == sh && u.dw == dw && u.dh == dh) return;
    Taps(u.cols, sw, dw);
    Taps(u.rows, sh, dh);
    u.colW.resize(static_cast<size_t>(dw) * 4);
    u.colIW.resize(static_cast<size_t>(dw) * 4);
    for (size_t x = 0; x < static_cast<size_t>(dw); ++x)
        for (size_t c = 0; c < 4; ++c) {
            u.colW[x * 4 + c] = static_cast<uint16_t>(u.cols[x].w);
            u.colIW[x * 4 + c] = static_cast<uint16_t>(256 - u.cols[x].w);
        }
    u.sw = sw;
    u.sh = sh;
    u.dw = dw;
    u.dh = dh;
}

// Bilinear, in 8-bit fixed point, for the destination rows [y0, y1). Source rows are scaled
// across once and kept while the destination rows between them are blended, as neighbouring
// rows share them.
void UpscaleRows(const Upscaler& u, const RenderTexture& src, RenderTexture& dst, int y0, int y1) {
    const int sw = src.Width(), dw = dst.Width();
    const uint32_t* sp = src.Pixels();
    uint32_t* dp = dst.Pixels();
    const ScaleTap* cols = u.cols.data();
    const ScaleTap* rows = u.rows.data();
    thread_local std::vector<uint32_t> across[2];
    int held[2] = {-1, -1};
    for (auto& row : across) row.resize(static_cast<size_t>(dw));
    // The buffer holding source row sy scaled across, filled into one not holding `keep`.
    auto scaled = [&](int sy, int keep) -> const uint32_t* {
        for (int i = 0; i < 2; ++i)
            if (held[i] == sy) return across[i].data();
        const int slot = held[0] == keep ? 1 : 0;
        const uint32_t* line = sp + static_cast<size_t>(sy) * static_cast<size_t>(sw);
        uint32_t* out = across[slot].data();
        int x = 0;
        const bool shortcuts = detail::PixelShortcuts();
#if defined(__SSE2__)
        const uint16_t* w = u.colW.data();
        const uint16_t* iw = u.colIW.data();
        auto lanes = [](const uint16_t* p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        };
        for (; shortcuts && x + 4 <= dw; x += 4) {
            const ScaleTap* c = cols + x;
            const __m128i a = _mm_setr_epi32(static_cast<int>(line[c[0].i0]), static_cast<int>(line[c[1].i0]),
                                             static_cast<int>(line[c[2].i0]), static_cast<int>(line[c[3].i0]));
            const __m128i b = _mm_setr_epi32(static_cast<int>(line[c[0].i1]), static_cast<int>(line[c[1].i1]),
                                             static_cast<int>(line[c[2].i1]), static_cast<int>(line[c[3].i1]));
            const size_t k = static_cast<size_t>(x) * 4;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             Mix4(a, b, lanes(w + k), lanes(iw + k), lanes(w + k + 8),
                                  lanes(iw + k + 8)));
        }
#endif
        for (; x < dw; ++x) out[x] = Mix(line[cols[x].i0], line[cols[x].i1], cols[x].w);
        held[slot] = sy;
        return out;
    };
    for (int y = y0; y < y1; ++y) {
        const ScaleTap& ry = rows[y];
        const uint32_t* upper = scaled(ry.i0, ry.i1);
        const uint32_t* lower = scaled(ry.i1, ry.i0);
        uint32_t* out = dp + static_cast<size_t>(y) * static_cast<size_t>(dw);
        int x = 0;
#if defined(__SSE2__)
        const bool shortcuts = detail::PixelShortcuts();
        const __m128i w = _mm_set1_epi16(static_cast<short>(ry.w));
        const __m128i iw = _mm_set1_epi16(static_cast<short>(256 - ry.w));
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; shortcuts && x + 4 <= dw; x += 4) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_or_si128(Mix4(a, b, w, iw, w, iw), opaque));
        }
#endif
        for (; x < dw; ++x) out[x] = 0xFF000000u | Mix(upper[x], lower[x], ry.w);
    }
}

}  // namespace

// Limits the shorter side to cap and scales the other by the same factor: 1080 by 1920 with cap
// 720 becomes 720 by 1280. A cap of 0 or less means no limit, and neither result drops below 1.
void FrameRenderer::ViewSizeFor(int screenW, int screenH, int cap, int& viewW, int& viewH) {
    viewW = std::max(1, screenW);
    viewH = std::max(1, screenH);
    const int shortSide = std::min(viewW, viewH);
    if (cap <= 0 || shortSide <= cap) return;
    const double k = static_cast<double>(cap) / static_cast<double>(shortSide);
    viewW = std::max(1, static_cast<int>(std::lround(viewW * k)));
    viewH = std::max(1, static_cast<int>(std::lround(viewH * k)));
    // Rounding must not lift the short side over the cap.
    if (screenW <= screenH)
        viewW = std::min(viewW, cap);
    else
        viewH = std::min(viewH, cap);
}

void FrameRenderer::RegisterTypes() {
    // Each on its own: other areas register Material alone, and that must not hide the rest.
    if (!Registry::Find<Material>()) Material::Register();
    if (!Registry::Find<MeshRenderer>()) MeshRenderer::Register();
    if (!Registry::Find<Camera>()) Camera::Register();
    if (!Registry::Find<Light>()) Light::Register();
}

void FrameRenderer::Setup() {
    RegisterTypes();
    if (Resources::Exists(RenderSettings::DefaultPath)) {
        Json j = Resources::LoadJson(RenderSettings::DefaultPath);
        RenderSettings::Load(j, RenderSettings::DefaultPath);
        Sprites::Load(j, RenderSettings::DefaultPath);
    }
}

struct FrameRenderer::State {
    SceneRenderer scene;
    std::vector<Camera*> targets;
    Vignette vignette;
    RenderTexture view;  // the screen camera's picture when drawn smaller than the screen
    Upscaler upscaler;
    std::vector<detail::UiPiece> ui;
};

FrameRenderer::FrameRenderer() : state_(std::make_unique<State>()) {}
// Defaulted here because destroying the owned State needs its full definition.
FrameRenderer::~FrameRenderer() = default;

RenderStats FrameRenderer::RenderFrame(RenderTexture& screen) {
    thread_local FrameRenderer renderer;
    return renderer.Render(screen);
}

RenderStats FrameRenderer::Render(RenderTexture& screen) {
    if (drawing_) {
        FrameRenderer inner;
        return inner.Render(screen);
    }
    drawing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{drawing_};
    std::vector<Camera*>& targets = state_->targets;
    targets.clear();
    for (Camera* c : Camera::Live())
        if (c->targetTexture) targets.push_back(c);
    // By depth, equal depths in list order: an insertion sort, as a stable sort would need
    // scratch memory and there are only a few of them.
    for (size_t i = 1; i < targets.size(); ++i)
        for (size_t j = i; j > 0 && targets[j]->depth < targets[j - 1]->depth; --j)
            std::swap(targets[j], targets[j - 1]);
    RenderStats total;
    for (Camera* c : targets) {
        RenderStats s = state_->scene.Render(*c, *c->targetTexture);
        total.objects += s.objects;
        total.triangles += s.triangles;
    }
    Camera* main = Camera::Main();
    ViewSizeFor(screen.Width(), screen.Height(), viewCap_, viewW_, viewH_);
    // The interface is recorded before the view is filled so each band of the screen can be
    // finished in one go: filled (or scaled up), darkened at the corners and painted over while
    // it is in the cache of the thread doing it. It is recorded on this thread while the band
    // threads record the scene's objects; the two read nothing the other writes.
    std::vector<detail::UiPiece>& ui = state_->ui;
    auto recordUi = [&] { UiPainter::Record(screen.Width(), screen.Height(), main, ui, &screen); };
    const detail::FunctionRef<void()> recordUiAlongside(recordUi);
    auto paintUi = [&](int y0, int y1) { UiPainter::PaintRows(ui, y0, y1); };
    if (main) {
        const bool scaled = viewW_ != screen.Width() || viewH_ != screen.Height();
        RenderTexture& view = scaled ? state_->view : screen;
        if (scaled && (view.Width() != viewW_ || view.Height() != viewH_)) view.Resize(viewW_, viewH_);
        const float vignette = RenderSettings::vignette;
        if (vignette > 0) PrepareVignette(state_->vignette, view.Width(), view.Height(), vignette);
        auto finish = [&](int y0, int y1) {
            if (vignette > 0) VignetteRows(state_->vignette, view, y0, y1);
            if (!scaled) paintUi(y0, y1);
        };
        RenderStats s = state_->scene.Render(*main, view, finish, &recordUiAlongside);
        total.objects += s.objects;
        total.triangles += s.triangles;
        // The screen's own depth is left as it was: nothing drawn after the view tests it.
        if (scaled) {
            PrepareUpscale(state_->upscaler, view, screen);
            detail::ForBands(screen.Height(), [&](int y0, int y1) {
                UpscaleRows(state_->upscaler, view, screen, y0, y1);
                paintUi(y0, y1);
            });
        }
    } else {
        recordUi();
        screen.Clear(Color::Black());
        screen.ClearDepth();
        detail::ForBands(screen.Height(), paintUi);
    }
    ui.clear();
    // Text pictures the pieces read stay cached until now.
    UiPainter::EndFrame();
    screen.MarkRendered();
    return total;
}

// Draws a fresh frame into its own texture rather than reading back what is displayed.
bool FrameRenderer::SaveScreenshot(const std::string& path) {
    RenderTexture screen(Screen::Width(), Screen::Height());
    RenderFrame(screen);
    if (!screen.SavePng(path)) return false;
    Log::Info("screenshot written to " + path);
    return true;
}

}  // namespace engine
