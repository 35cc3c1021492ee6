#pragma once
// A picture the renderer draws into: 32-bit colour (0xAARRGGBB, top row first) and a depth
// buffer. Cameras render into one when it is their target; the frame itself is one too, so a
// frame renders the same with a window, under a virtual display and with no display at all.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class RenderTexture {
public:
    RenderTexture() = default;
    RenderTexture(int width, int height) { Resize(width, height); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Sizes below one pixel are raised to one. Contents are cleared.
    void Resize(int width, int height);

    uint32_t* Pixels() { return color_.data(); }
    const uint32_t* Pixels() const { return color_.data(); }
    // Depth as 1 / view distance: 0 is infinitely far, larger is nearer.
    float* Depth() { return depth_.data(); }

    void Clear(Color c);
    void ClearDepth();

    // A pixel in screen coordinates (origin lower-left, y up, as Camera::WorldToScreenPoint
    // gives); outside the picture reads clear.
    Color ReadPixel(int x, int y) const;
    uint32_t ReadRaw(int x, int y) const;
    // Writes a PNG; false (with a warning logged) when it cannot be written.
    bool SavePng(const std::string& path) const;
    // Bumped by every render into it, so a consumer can tell a picture is fresh.
    uint64_t Version() const { return version_; }
    void MarkRendered() { ++version_; }
    // Unique to each sizing of a picture, so a copy kept elsewhere (a GPU texture) can tell
    // a new picture at the same address from the one it holds.
    uint64_t Serial() const { return serial_; }

    static uint32_t Pack(Color c);
    static Color Unpack(uint32_t p) {
        constexpr float k = 1.0f / 255.0f;
        return {static_cast<float>((p >> 16) & 255) * k, static_cast<float>((p >> 8) & 255) * k,
                static_cast<float>(p & 255) * k, static_cast<float>(p >> 24) * k};
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> color_;
    std::vector<float> depth_;
    uint64_t version_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace engine
