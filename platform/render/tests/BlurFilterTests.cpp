// The blur filter: it smooths, spreads edges by the blur size, keeps brightness, and never
// depends on the number of band threads.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/render/BlurFilter.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/detail/Raster.h"

namespace {

using engine::BlurFilter;
using engine::BlurSettings;
using engine::RenderTexture;

uint32_t Grey(uint32_t v) {
    // The same value goes into all three colour channels with alpha 255, so the other helpers can
    // read brightness from the low byte alone.
    return 0xFF000000u | v << 16 | v << 8 | v;
}

// Left half black, right half white.
RenderTexture Edge(int w, int h) {
    RenderTexture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.Pixels()[y * w + x] = Grey(x < w / 2 ? 0 : 255);
    return t;
}

// The parity of the cell column plus the cell row picks the colour. With cell 4, pixel (3, 0)
// gives 0 + 0 and is black, and (4, 0) gives 1 + 0 and is white. The cell size must not be zero.
RenderTexture Checker(int w, int h, int cell) {
    RenderTexture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.Pixels()[y * w + x] = Grey(((x / cell + y / cell) & 1) ? 255 : 0);
    return t;
}

// Population variance of the low byte: the mean of the squares minus the square of the mean. An
// even black and white checker gives 32512.5 - 16256.25 = 16256.25, so the 5% limit used below is
// about 813.
double Variance(const RenderTexture& t) {
    double sum = 0, sq = 0;
    const int n = t.Width() * t.Height();
    for (int i = 0; i < n; ++i) {
        const double v = t.Pixels()[i] & 255;
        sum += v;
        sq += v * v;
    }
    return sq / n - (sum / n) * (sum / n);
}

double Mean(const RenderTexture& t) {
    double sum = 0;
    const int n = t.Width() * t.Height();
    for (int i = 0; i < n; ++i) sum += t.Pixels()[i] & 255;
    return sum / n;
}

// Pixels across the middle row between 10% and 90% of white.
int EdgeWidth(const RenderTexture& t) {
    int n = 0;
    const int y = t.Height() / 2;
    for (int x = 0; x < t.Width(); ++x) {
        const uint32_t v = t.Pixels()[y * t.Width() + x] & 255;
        if (v > 25 && v < 230) ++n;
    }
    return n;
}

TEST(BlurFilterTest, LowersVarianceAndKeepsBrightness) {
    BlurFilter filter;
    RenderTexture src = Checker(240, 320, 4), dst(240, 320);
    filter.Blur(src, dst, {});
    EXPECT_LT(Variance(dst), Variance(src) * 0.05);
    EXPECT_NEAR(Mean(dst), Mean(src), 2.0);
    EXPECT_EQ(dst.Pixels()[0] >> 24, 255u);  // opaque stays opaque
}

TEST(BlurFilterTest, SpreadsASharpEdgeByAboutTheBlurSize) {
    BlurFilter filter;
    RenderTexture src = Edge(400, 64);
    // A sharp edge has no in-between pixels, so the widths measured below come from the blur
    // alone.
    EXPECT_EQ(EdgeWidth(src), 0);
    int previous = 0;
    // Sizes run upwards so each width can be compared with the one before. For 4.5 the edge must
    // be at least 4 and at most 36 + 8 = 44 pixels wide.
    for (float size : {2.0f, 4.5f, 9.0f}) {
        RenderTexture dst(400, 64);
        filter.Blur(src, dst, {1, size, 2});
        const int width = EdgeWidth(dst);
        EXPECT_GE(width, static_cast<int>(size)) << size;
        EXPECT_LE(width, static_cast<int>(8 * size) + 8) << size;
        EXPECT_GT(width, previous) << size;
        previous = width;
        // Far from the edge the picture is untouched.
        EXPECT_EQ(dst.Pixels()[32 * 400 + 5] & 255, 0u);
        // Column 394 mirrors column 5 in a row of 400 pixels; row 32 is the middle row.
        EXPECT_EQ(dst.Pixels()[32 * 400 + 394] & 255, 255u);
    }
}

TEST(BlurFilterTest, SamePictureForAnyNumberOfBandThreads) {
    // 211 rows do not divide evenly by four, so equal bands are not possible.
    RenderTexture src = Checker(173, 211, 3);
    const int threads = engine::detail::RasterThreads();
    RenderTexture one(173, 211), many(173, 211);
    engine::detail::SetRasterThreads(1);
    BlurFilter().Blur(src, one, {});
    engine::detail::SetRasterThreads(4);
    BlurFilter().Blur(src, many, {});
    // The thread count is shared by the whole process. It is put back before the comparison,
    // because a failed ASSERT leaves the test at once.
    engine::detail::SetRasterThreads(threads);
    for (int i = 0; i < 173 * 211; ++i) ASSERT_EQ(one.Pixels()[i], many.Pixels()[i]) << i;
}

TEST(BlurFilterTest, HostileSettingsAndTinyPicturesDoNotCrash) {
    struct Case {
        int w, h;
        BlurSettings s;
    };
    const Case cases[] = {
        {1, 1, {}},
        {3, 2, {8, 4.5f, 2}},
        {64, 64, {-3, 4.5f, 2}},
        {64, 64, {40, 4.5f, 2}},
        {64, 64, {1, NAN, 2}},
        {64, 64, {1, -4.5f, 2}},
        {64, 64, {1, 1e30f, 2}},
        {64, 64, {1, 4.5f, -5}},
        {64, 64, {0, 0.0f, 3}},
    };
    for (const Case& c : cases) {
        BlurFilter filter;
        // The destination starts without a size, so Blur has to give it the source's size even
        // when the settings are out of range.
        RenderTexture src = Checker(c.w, c.h, 1), dst;
        filter.Blur(src, dst, c.s);
        EXPECT_EQ(dst.Width(), c.w);
        EXPECT_EQ(dst.Height(), c.h);
    }
}

TEST(BlurFilterTest, TemporariesAreReusedOnceWarm) {
    BlurFilter filter;
    RenderTexture src = Checker(120, 80, 2), dst(120, 80);
    filter.Blur(src, dst, {});
    // The first blur fills the pool. Two more of the same size must take their temporaries from
    // it, so the count stays put.
    const int pooled = filter.PooledCount();
    filter.Blur(src, dst, {});
    filter.Blur(src, dst, {});
    EXPECT_EQ(filter.PooledCount(), pooled);
    EXPECT_LE(pooled, 3);
}

}  // namespace
