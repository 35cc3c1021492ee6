/*
 * Blurs a picture by shrinking it, smearing it with a small kernel along rows and then along
 * columns, and stretching the result to the destination. Blur drives that chain through pooled
 * textures, while Pass runs a single step between two textures the caller supplies. Pixels are
 * packed 32-bit words, mostly handled two channels at a time in 16-bit lanes, which is why weights
 * are kept to a total of 256. The pool and the column tables of Scale are members without locking,
 * so one filter serves one call at a time.
 */
#include "platform/render/BlurFilter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/detail/Raster.h"

namespace engine {

namespace {

// Seven taps of a gaussian-like kernel; they sum to one.
constexpr std::array<float, 7> kKernel = {0.0205f, 0.0855f, 0.232f, 0.324f,
                                          0.232f,  0.0855f, 0.0205f};
// Selects bytes 0 and 2 of a pixel and leaves eight empty bits above each. A byte times a weight
// of up to 256 plus the rounding half is at most 255 * 256 + 128 = 65408, so a lane cannot carry
// into its neighbour.
constexpr uint32_t kLanes = 0x00FF00FFu;
constexpr uint32_t kRound = 0x00800080u;

// f runs from 0 (all a) to 256 (all b); a larger value would wrap g. With channel values 10 and 20
// and f = 64 the sum is 10 * 192 + 20 * 64 + 128 = 3328, which gives 13.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = ((a & kLanes) * g + (b & kLanes) * f + kRound) >> 8;
    // Left unshifted: the wanted high byte of each lane already lies where alpha and green belong,
    // so masking with ~kLanes is enough.
    const uint32_t ag = (((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f + kRound);
    return (rb & kLanes) | (ag & ~kLanes);
}

}  // namespace

// Hands out the first idle texture of exactly this size, with whatever pixels its last user left,
// and grows the pool when there is none. The pool owns textures through pointers, so references
// given out earlier stay valid when the vector reallocates.
RenderTexture& BlurFilter::GetTemporary(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    for (Pooled& p : pool_)
        if (!p.inUse && p.texture->Width() == width && p.texture->Height() == height) {
            p.inUse = true;
            return *p.texture;
        }
    pool_.push_back({std::make_unique<RenderTexture>(width, height), true});
    return *pool_.back().texture;
}

// Only clears the flag: the texture stays allocated until a later request of the same size takes
// it. A texture from outside the pool matches no entry and is ignored.
void BlurFilter::ReleaseTemporary(RenderTexture& texture) {
    for (Pooled& p : pool_)
        if (p.texture.get() == &texture) p.inUse = false;
}

void BlurFilter::Downsample(const RenderTexture& source, RenderTexture& destination) {
    const int sw = source.Width(), sh = source.Height();
    const int dw = destination.Width(), dh = destination.Height();
    if (sw <= 0 || sh <= 0) {
        destination.Clear(Color{0, 0, 0, 0});
        return;
    }
    const uint32_t* src = source.Pixels();
    uint32_t* dst = destination.Pixels();
    // The usual case: an exact square of 2^k pixels per output pixel, summed two channels at a
    // time in 16-bit lanes (4^4 * 255 still fits).
    int k = 0;
    while (k <= 4 && (dw << k) < sw) ++k;
    // For 1920 to 480 the loop stops at k = 2, and the height must then shrink by the same 4. An
    // odd width such as 101 halved to 50 misses the equality and takes the general path, as do
    // factors of 32 and 64, whose sums would overflow a lane.
    if (k <= 4 && (dw << k) == sw && (dh << k) == sh) {
        const int f = 1 << k;
        const uint32_t round = (1u << (2 * k)) >> 1;
        const uint32_t roundLanes = round | round << 16;
        detail::ForBands(dh, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                uint32_t* out = dst + static_cast<size_t>(y) * static_cast<size_t>(dw);
                const uint32_t* top = src + static_cast<size_t>(y << k) * static_cast<size_t>(sw);
                for (int x = 0; x < dw; ++x) {
                    uint32_t rb = roundLanes, ag = roundLanes;
                    for (int dy = 0; dy < f; ++dy) {
                        const uint32_t* row = top + static_cast<size_t>(dy) * static_cast<size_t>(sw) +
                                              static_cast<size_t>(x << k);
                        for (int dx = 0; dx < f; ++dx) {
                            rb += row[dx] & kLanes;
                            ag += (row[dx] >> 8) & kLanes;
                        }
                    }
                    out[x] = ((rb >> (2 * k)) & kLanes) | (((ag >> (2 * k)) & kLanes) << 8);
                }
            }
        });
        return;
    }
    detail::ForBands(dh, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            // Boxes meet without gaps when shrinking: 5 rows into 2 give 0..2 and 2..5, ends
            // excluded. The 64-bit product keeps large sizes from overflowing.
            const int sy0 = static_cast<int>(static_cast<int64_t>(y) * sh / dh);
            // When the destination is taller than the source a span can come out empty; the
            // minimum of one row keeps n above zero.
            const int sy1 = std::max(sy0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * sh / dh));
            for (int x = 0; x < dw; ++x) {
                const int sx0 = static_cast<int>(static_cast<int64_t>(x) * sw / dw);
                const int sx1 =
                    std::max(sx0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * sw / dw));
                uint32_t a = 0, r = 0, g = 0, b = 0;
                for (int sy = sy0; sy < sy1; ++sy) {
                    const uint32_t* row = src + static_cast<size_t>(sy) * static_cast<size_t>(sw);
                    for (int sx = sx0; sx < sx1; ++sx) {
                        const uint32_t p = row[sx];
                        a += p >> 24;
                        r += (p >> 16) & 255;
                        g += (p >> 8) & 255;
                        b += p & 255;
                    }
                }
                const uint32_t n = static_cast<uint32_t>((sy1 - sy0) * (sx1 - sx0));
                const uint32_t half = n / 2;
                dst[static_cast<size_t>(y) * static_cast<size_t>(dw) + static_cast<size_t>(x)] =
                    ((a + half) / n) << 24 | ((r + half) / n) << 16 | ((g + half) / n) << 8 |
                    ((b + half) / n);
            }
        }
    });
}

// Turns the spacing into one table of whole-pixel offsets and integer weights, then applies it
// along rows or columns. Source and destination must be different textures, because pixels already
// written would otherwise be read back as input.
void BlurFilter::Convolve(const RenderTexture& source, RenderTexture& destination, bool alongX,
                          float spacing) {
    if (destination.Width() != source.Width() || destination.Height() != source.Height())
        destination.Resize(source.Width(), source.Height());
    // Converting a non-finite float to int is undefined, so such a spacing becomes 0, which
    // collapses the taps onto offset 0 and makes the pass a plain copy.
    if (!std::isfinite(spacing)) spacing = 0;
    // The kernel is symmetric, so the sign makes no difference; the cap keeps offsets within 3 *
    // 4096 = 12288 pixels.
    spacing = std::min(std::fabs(spacing), 4096.0f);

    // Each kernel tap falls between two pixels: split it, merge equal offsets, and quantise to
    // weights out of 256 that sum to exactly 256 (so brightness is kept and lanes cannot spill).
    std::array<int, 14> offsets{};
    std::array<float, 14> weights{};
    int n = 0;
    for (int k = 0; k < 7; ++k) {
        // With spacing 1.5 the first tap sits at -4.5 and gives half its weight to -5 and half to
        // -4, while the next sits at -3 and needs one entry.
        const float pos = static_cast<float>(k - 3) * spacing;
        const float fl = std::floor(pos);
        const float f = pos - fl;
        const int o = static_cast<int>(fl);
        for (int part = 0; part < 2; ++part) {
            const int off = o + part;
            const float w = kKernel[static_cast<size_t>(k)] * (part ? f : 1 - f);
            if (w <= 0) continue;
            if (n > 0 && offsets[static_cast<size_t>(n - 1)] == off) {
                weights[static_cast<size_t>(n - 1)] += w;
            } else {
                offsets[static_cast<size_t>(n)] = off;
                weights[static_cast<size_t>(n)] = w;
                ++n;
            }
        }
    }
    std::array<uint32_t, 14> iw{};
    int sum = 0, biggest = 0;
    for (int i = 0; i < n; ++i) {
        iw[static_cast<size_t>(i)] = static_cast<uint32_t>(std::lround(weights[static_cast<size_t>(i)] * 256));
        sum += static_cast<int>(iw[static_cast<size_t>(i)]);
        if (iw[static_cast<size_t>(i)] > iw[static_cast<size_t>(biggest)]) biggest = i;
    }
    // The heaviest tap absorbs the rounding error, where it shows least. At spacing 1 the rounded
    // weights are 5, 22, 59, 83, 59, 22, 5, which add up to 255, so the centre becomes 84.
    iw[static_cast<size_t>(biggest)] =
        static_cast<uint32_t>(static_cast<int>(iw[static_cast<size_t>(biggest)]) + 256 - sum);

    const int w = source.Width(), h = source.Height();
    const uint32_t* src = source.Pixels();
    uint32_t* dst = destination.Pixels();
    const int minOff = offsets[0], maxOff = offsets[static_cast<size_t>(n - 1)];
    detail::ForBands(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint32_t* out = dst + static_cast<size_t>(y) * static_cast<size_t>(w);
            if (alongX) {
                const uint32_t* row = src + static_cast<size_t>(y) * static_cast<size_t>(w);
                for (int x = 0; x < w; ++x) {
                    uint32_t rb = kRound, ag = kRound;
                    // Away from the sides no tap can leave the row, so clamping is spent only on
                    // edge pixels, which repeat the border pixel.
                    if (x + minOff >= 0 && x + maxOff < w) {
                        for (int t = 0; t < n; ++t) {
                            const uint32_t p = row[x + offsets[static_cast<size_t>(t)]];
                            rb += (p & kLanes) * iw[static_cast<size_t>(t)];
                            ag += ((p >> 8) & kLanes) * iw[static_cast<size_t>(t)];
                        }
                    } else {
                        for (int t = 0; t < n; ++t) {
                            const int sx = std::clamp(x + offsets[static_cast<size_t>(t)], 0, w - 1);
                            const uint32_t p = row[sx];
                            rb += (p & kLanes) * iw[static_cast<size_t>(t)];
                            ag += ((p >> 8) & kLanes) * iw[static_cast<size_t>(t)];
                        }
                    }
                    out[x] = ((rb >> 8) & kLanes) | (ag & ~kLanes);
                }
            } else {
                std::array<const uint32_t*, 14> rows{};
                for (int t = 0; t < n; ++t)
                    rows[static_cast<size_t>(t)] =
                        src + static_cast<size_t>(std::clamp(y + offsets[static_cast<size_t>(t)], 0, h - 1)) *
                                  static_cast<size_t>(w);
                for (int x = 0; x < w; ++x) {
                    uint32_t rb = kRound, ag = kRound;
                    for (int t = 0; t < n; ++t) {
                        const uint32_t p = rows[static_cast<size_t>(t)][x];
                        rb += (p & kLanes) * iw[static_cast<size_t>(t)];
                        ag += ((p >> 8) & kLanes) * iw[static_cast<size_t>(t)];
                    }
                    out[x] = ((rb >> 8) & kLanes) | (ag & ~kLanes);
                }
            }
        }
    });
}

void BlurFilter::Scale(const RenderTexture& source, RenderTexture& destination) {
    const int sw = source.Width(), sh = source.Height();
    const int dw = destination.Width(), dh = destination.Height();
    if (sw <= 0 || sh <= 0) {
        destination.Clear(Color{0, 0, 0, 0});
        return;
    }
    if (sw == dw && sh == dh) {
        std::copy(source.Pixels(), source.Pixels() + static_cast<size_t>(sw) * static_cast<size_t>(sh),
                  destination.Pixels());
        return;
    }
    scaleX0_.resize(static_cast<size_t>(dw));
    scaleFx_.resize(static_cast<size_t>(dw));
    for (int x = 0; x < dw; ++x) {
        // Maps pixel centre to pixel centre. From 2 columns to 4, column 1 lands at 1.5 * 2 / 4 -
        // 0.5 = 0.25, so x0 = 0 with weight 64; column 0 would land at -0.25 and is held at 0.
        const float sx = std::max(0.0f, (static_cast<float>(x) + 0.5f) * static_cast<float>(sw) /
                                                static_cast<float>(dw) -
                                            0.5f);
        const int x0 = std::min(static_cast<int>(sx), sw - 1);
        scaleX0_[static_cast<size_t>(x)] = x0;
        // The last source column has no right neighbour; weight 0 also makes the row loop below
        // use x0 twice instead of reading past the row.
        scaleFx_[static_cast<size_t>(x)] =
            x0 + 1 < sw ? static_cast<uint32_t>((sx - static_cast<float>(x0)) * 256) : 0;
    }
    const uint32_t* src = source.Pixels();
    uint32_t* dst = destination.Pixels();
    detail::ForBands(dh, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const float sy = std::max(0.0f, (static_cast<float>(y) + 0.5f) * static_cast<float>(sh) /
                                                    static_cast<float>(dh) -
                                                0.5f);
            const int r0 = std::min(static_cast<int>(sy), sh - 1);
            const int r1 = std::min(r0 + 1, sh - 1);
            const uint32_t fy = static_cast<uint32_t>((sy - static_cast<float>(r0)) * 256);
            const uint32_t* a = src + static_cast<size_t>(r0) * static_cast<size_t>(sw);
            const uint32_t* b = src + static_cast<size_t>(r1) * static_cast<size_t>(sw);
            uint32_t* out = dst + static_cast<size_t>(y) * static_cast<size_t>(dw);
            for (int x = 0; x < dw; ++x) {
                const int x0 = scaleX0_[static_cast<size_t>(x)];
                const uint32_t fx = scaleFx_[static_cast<size_t>(x)];
                const int x1 = fx ? x0 + 1 : x0;
                out[x] = Lerp(Lerp(a[x0], a[x1], fx), Lerp(b[x0], b[x1], fx), fy);
            }
        }
    });
}

// A destination that has a size keeps it for pass 0, while Convolve resizes it to the source. An
// empty one takes the source size, where pass 0 amounts to a copy.
void BlurFilter::Pass(const RenderTexture& source, RenderTexture& destination, int pass,
                      float spacing) {
    if (destination.Width() <= 0 || destination.Height() <= 0)
        destination.Resize(source.Width(), source.Height());
    if (pass == 1 || pass == 2)
        Convolve(source, destination, pass == 1, spacing);
    else
        Downsample(source, destination);
    destination.MarkRendered();
}

// The source pixels are read only by the first Downsample and the destination is written only by
// the final Scale, so both may be the same texture.
void BlurFilter::Blur(const RenderTexture& source, RenderTexture& destination,
                      const BlurSettings& s) {
    if (destination.Width() <= 0 || destination.Height() <= 0)
        destination.Resize(source.Width(), source.Height());
    const int ds = std::clamp(s.downsample, 0, MaxDownsample);
    const float b = 1.0f / static_cast<float>(1 << ds);
    const float size = std::isfinite(s.blurSize) ? s.blurSize : 0.0f;
    const int iterations = std::clamp(s.iterations, 0, 64);

    RenderTexture* rt = &GetTemporary(source.Width() >> ds, source.Height() >> ds);
    Downsample(source, *rt);
    for (int i = 0; i < iterations; ++i) {
        // blurSize is in source pixels, so b converts it to the shrunken picture: 4.5 at
        // downsample 1 gives spacings 2.25, then 3.25.
        const float spacing = size * b + static_cast<float>(i);
        RenderTexture& across = GetTemporary(rt->Width(), rt->Height());
        Convolve(*rt, across, true, spacing);
        // Releasing before the next request lets down reuse this very texture, so two textures
        // serve any number of iterations. rt is still read for its size, which works because a
        // release frees nothing.
        ReleaseTemporary(*rt);
        RenderTexture& down = GetTemporary(rt->Width(), rt->Height());
        Convolve(across, down, false, spacing);
        ReleaseTemporary(across);
        rt = &down;
    }
    Scale(*rt, destination);
    ReleaseTemporary(*rt);
    destination.MarkRendered();
}

}  // namespace engine
