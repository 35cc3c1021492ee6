#pragma once
// Size of the drawing surface in pixels. Screen coordinates have their origin at the lower-left
// corner with y up, the way a camera projects; the window layer flips its top-left events.
// Headless runs keep a phone-portrait size unless a test sets another.

namespace engine {

class Screen {
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;

    static int Width() { return width_; }
    static int Height() { return height_; }
    // Sizes below one pixel are raised to one, so nothing divides by zero.
    static void SetSize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }
    static void Reset() { SetSize(DefaultWidth, DefaultHeight); }

private:
    static inline int width_ = DefaultWidth;
    static inline int height_ = DefaultHeight;
};

}  // namespace engine
