/*
 * Keeps a colour and a depth buffer of equal size and converts float colours to packed pixels.
 * Resize allocates both, and the clears refill them without changing the size. Reads take
 * lower-left coordinates and flip them to the stored row order, while SavePng passes the rows on
 * as they lie.
 */
#include "platform/render/RenderTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>

#include "platform/core/Log.h"

namespace engine {

namespace {
// Clamping keeps the result within one byte, and adding 0.5 rounds to nearest: 0.5 gives 127.5,
// then 128.
uint32_t Channel(float v) {
    return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}
}  // namespace

uint32_t RenderTexture::Pack(Color c) {
    return Channel(c.a) << 24 | Channel(c.r) << 16 | Channel(c.g) << 8 | Channel(c.b);
}

void RenderTexture::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    color_.assign(n, 0);
    depth_.assign(n, 0.0f);
    // One counter serves all pictures; it hands out 1 first, so serial 0 means never sized.
    static std::atomic<uint64_t> serials{0};
    serial_ = ++serials;
}

void RenderTexture::Clear(Color c) {
    std::fill(color_.begin(), color_.end(), Pack(c));
}

void RenderTexture::ClearDepth() {
    std::fill(depth_.begin(), depth_.end(), 0.0f);
}

uint32_t RenderTexture::ReadRaw(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // With height 4, y = 0 reads stored row 3.
    return color_[static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) +
                  static_cast<size_t>(x)];
}

Color RenderTexture::ReadPixel(int x, int y) const {
    return Unpack(ReadRaw(x, y));
}

bool RenderTexture::SavePng(const std::string& path) const {
    // The surface borrows the vector's pixels, so freeing it leaves them intact.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(color_.data()), width_, height_,
                                           32, width_ * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Warning(std::string("picture not saved: ") + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Warning("picture not saved to " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
