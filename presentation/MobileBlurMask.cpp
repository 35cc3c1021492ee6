/*
 * Blurs the source picture in reduced temporary textures, scales the result into the destination,
 * then mixes the sharp source back in by a mask. The filter lends the temporaries and runs the
 * passes, while the material receives the blur amount and texture names. Without a usable mask the
 * method ends early and the blur covers the whole picture.
 */
#include "presentation/MobileBlurMask.h"

#include <algorithm>

#include "platform/input/Screen.h"
#include "platform/render/Sprites.h"

namespace Tollvane {

int MobileBlurMask::screenWidth_ = 0;
int MobileBlurMask::screenHeight_ = 0;

int MobileBlurMask::TemporarySize(int screen, int filter) {
    // Integer division with a floor of 1, so a temporary has no empty side: 1080 / 4 gives 270,
    // and a filter of 0 gives 1.
    return std::max(1, filter == 0 ? 0 : screen / filter);
}

int MobileBlurMask::PassFor(int kernelSize) {
    // Kernel sizes up to 2 give 0, 3 gives 1 and 4 gives 2; OnRenderImage caps larger results at
    // 2.
    return std::max(0, kernelSize - 2);
}

void MobileBlurMask::OnRenderImage(const engine::RenderTexture& source,
                                   engine::RenderTexture& destination) {
    // 0 means not measured yet. The size is static, so the first image processed sets it for all
    // instances.
    if (screenWidth_ == 0) {
        screenWidth_ = engine::Screen::Width();
        screenHeight_ = engine::Screen::Height();
    }
    if (!material) material = std::make_shared<engine::Material>();
    material->SetFloat("_BlurAmount", BlurAmount);
    material->SetTexture("_MaskTex", maskTexture.empty() ? "white" : maskTexture);
    if (destination.Width() != source.Width() || destination.Height() != source.Height())
        destination.Resize(source.Width(), source.Height());

    lastWidth_ = TemporarySize(screenWidth_, FilterHeight);
    lastHeight_ = TemporarySize(screenHeight_, FilterWidth);
    // Pass 0 downsamples; pass 1 adds the blur along x, pass 2 along y as well.
    const int pass = std::min(PassFor(KernelSize), 2);
    engine::RenderTexture* blur = &filter_.GetTemporary(lastWidth_, lastHeight_);
    filter_.Pass(source, *blur, 0, 0);
    for (int p = 1; p <= pass; ++p) {
        engine::RenderTexture& next = filter_.GetTemporary(lastWidth_, lastHeight_);
        filter_.Pass(*blur, next, p, BlurAmount);
        // Released only after the pass has read it, so two temporaries are held at most.
        filter_.ReleaseTemporary(*blur);
        blur = &next;
    }
    material->SetTexture("_BlurTex", "MobileBlurMask");
    filter_.Scale(*blur, destination);
    filter_.ReleaseTemporary(*blur);

    // Blend: the mask's brightness times its alpha is how much of the blur shows.
    const engine::Sprite* mask = maskTexture.empty() ? nullptr : engine::Sprites::Find(maskTexture);
    const engine::RenderTexture* m = mask && mask->texture ? mask->texture.get() : nullptr;
    if (!m) return;
    const int w = destination.Width(), h = destination.Height();
    const uint32_t* src = source.Pixels();
    uint32_t* dst = destination.Pixels();
    for (int y = 0; y < h; ++y) {
        // Picks the nearest mask row, as the mask may have another size: row 512 of 1024 reads row
        // 128 of a 256-row mask. The product is 64-bit so that it cannot overflow int.
        const int my = static_cast<int>(static_cast<int64_t>(y) * m->Height() / h);
        for (int x = 0; x < w; ++x) {
            const int mx = static_cast<int>(static_cast<int64_t>(x) * m->Width() / w);
            const uint32_t mp = m->Pixels()[static_cast<size_t>(my) * static_cast<size_t>(m->Width()) +
                                            static_cast<size_t>(mx)];
            // The weights add up to 256, so the shift by 8 keeps the result in 0..255 and white
            // stays 255.
            const uint32_t lum = (((mp >> 16) & 255) * 77 + ((mp >> 8) & 255) * 150 + (mp & 255) * 29) >> 8;
            // Adding 127 rounds the division: brightness 255 with alpha 128 gives 128.
            const uint32_t f = (lum * (mp >> 24) + 127) / 255;  // 0..255
            // The resize above made both pictures the same size, so one index serves both.
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            const uint32_t a = src[i], b = dst[i];
            uint32_t out = 0;
            for (int s = 0; s < 32; s += 8) {
                const uint32_t ca = (a >> s) & 255, cb = (b >> s) & 255;
                // f = 0 keeps the source and 255 the blur, in all four channels: 200 and 100 with
                // f = 128 give (25400 + 12800 + 127) / 255 = 150.
                out |= ((ca * (255 - f) + cb * f + 127) / 255) << s;
            }
            dst[i] = out;
        }
    }
}

void MobileBlurMask::Register() {
    engine::Registry::Type<MobileBlurMask>("MobileBlurMask")
        .Field("KernelSize", &MobileBlurMask::KernelSize)
        .Field("BlurAmount", &MobileBlurMask::BlurAmount)
        .Field("FilterHeight", &MobileBlurMask::FilterHeight)
        .Field("FilterWidth", &MobileBlurMask::FilterWidth)
        .Field("material", &MobileBlurMask::material)
        .Field("maskTexture", &MobileBlurMask::maskTexture);
}

}  // namespace Tollvane
