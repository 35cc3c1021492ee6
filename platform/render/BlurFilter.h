#pragma once
// The background blur, in three passes over RenderTextures:
//   pass 0  downsample: each pixel is the mean of a 2^downsample square of the source
//   pass 1  blur along x, pass 2 along y: seven taps spaced by the "_Parameter" offset
// Blur() runs pass 0 once and passes 1 and 2 `iterations` times, widening the spacing by one
// pixel per iteration, then scales the result into the destination. Temporaries come from a
// pool kept by the filter, so a warm filter blurs without allocating. Rows are filled on the
// rasteriser's band threads; the picture does not depend on their number.

#include <memory>
#include <vector>

#include "platform/render/RenderTexture.h"

namespace engine {

struct BlurSettings {
    int downsample = 1;
    float blurSize = 4.5f;
    int iterations = 2;
};

class BlurFilter {
public:
    // The largest downsample honoured: a 2^6 square already averages 4096 pixels.
    static constexpr int MaxDownsample = 6;

    void Blur(const RenderTexture& source, RenderTexture& destination, const BlurSettings& s);

    // One pass from source into destination at the destination's size. spacing is the tap
    // offset of passes 1 and 2 in destination pixels. Pass numbers outside 0..2 read as 0.
    void Pass(const RenderTexture& source, RenderTexture& destination, int pass, float spacing);

    // Bilinear copy at the destination's size.
    void Scale(const RenderTexture& source, RenderTexture& destination);

    // Pooled pictures; sizes below one pixel are raised to one.
    RenderTexture& GetTemporary(int width, int height);
    void ReleaseTemporary(RenderTexture& texture);
    int PooledCount() const { return static_cast<int>(pool_.size()); }

private:
    struct Pooled {
        std::unique_ptr<RenderTexture> texture;
        bool inUse = false;
    };
    void Downsample(const RenderTexture& source, RenderTexture& destination);
    void Convolve(const RenderTexture& source, RenderTexture& destination, bool alongX,
                  float spacing);

    std::vector<Pooled> pool_;
    // Integer taps of a pass: offsets and weights out of 256.
    std::vector<int> tapOffsets_;
    std::vector<uint32_t> tapWeights_;
    // Source columns and weights of a scale, per destination column.
    std::vector<int> scaleX0_;
    std::vector<uint32_t> scaleFx_;
};

}  // namespace engine
