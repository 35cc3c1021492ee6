#pragma once
// Shared by the tests that compare the GL path with the software one: how far two pictures are
// apart, and a hidden GL context to draw with where one can be made.

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/render/GlContext.h"
#include "platform/render/RenderTexture.h"

namespace engine::testing {

// A pixel counts as different when a channel is off by more than this (of 255): far more than
// rounding, less than any colour a mistake in lighting, blending or order gives.
constexpr int kLargeChannelDifference = 24;
// Bounds for the two paths: the mean channel difference (of 255) and the share of different
// pixels. The pictures differ by a unit of rounding in blended pixels and where triangle edges
// cross pixel centres exactly (the two fill rules break ties apart): measured with Mesa about
// 0.55 and at most 0.05 %. A dissolve without its pattern, or a burning edge drawn black, gives
// 0.5 % or more.
constexpr double kMeanBound = 1.0;
constexpr double kShareBound = 0.001;

struct PictureDifference {
    double mean = 0;   // mean absolute channel difference over R, G and B
    double share = 0;  // share of pixels with a channel off by more than the large difference
    int largest = 0;
    std::string Describe() const {
        std::ostringstream s;
        s << "mean " << mean << ", share over " << kLargeChannelDifference << ": " << share
          << ", largest " << largest;
        return s.str();
    }
};

inline PictureDifference Compare(const RenderTexture& a, const RenderTexture& b) {
    PictureDifference d;
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        d.mean = d.share = 1e9;
        return d;
    }
    const size_t n = static_cast<size_t>(a.Width()) * static_cast<size_t>(a.Height());
    const uint32_t* pa = a.Pixels();
    const uint32_t* pb = b.Pixels();
    double sum = 0;
    size_t large = 0;
    for (size_t i = 0; i < n; ++i) {
        int most = 0;
        for (int shift : {16, 8, 0}) {
            const int ca = static_cast<int>((pa[i] >> shift) & 255);
            const int cb = static_cast<int>((pb[i] >> shift) & 255);
            const int diff = std::abs(ca - cb);
            sum += diff;
            most = std::max(most, diff);
        }
        large += most > kLargeChannelDifference;
        d.largest = std::max(d.largest, most);
    }
    d.mean = sum / (3.0 * static_cast<double>(n));
    d.share = static_cast<double>(large) / static_cast<double>(n);
    return d;
}

// A hidden window with a 3.3 core context, through the display when there is one, else through
// SDL's offscreen driver (which needs none where the system's GL offers it). Made once and kept
// for the whole test process: the system's GL driver is unloaded with its last context, and what
// it never frees would then be reported by the leak checker with no name to tell it apart from
// ours. Null, with the reason, where there is no GL.
inline GlContext* SharedTestGlContext(std::string& why) {
    static std::string reason;
    static GlContext* const context = [] {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        const bool shown = (display && *display) || (wayland && *wayland);
        if ((!driver || !*driver) && !shown) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return GlContext::Hidden(64, 64, reason).release();
    }();
    why = reason;
    if (context) context->MakeCurrent();
    return context;
}

}  // namespace engine::testing
