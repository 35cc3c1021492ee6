#pragma once
// The interface as pieces of pixel work, recorded in draw order while the draw list is walked:
// the software path runs them over bands of rows, the GL path draws them as quads.
// Internal to platform/render.

#include "platform/core/Math.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Image.h"

namespace engine::detail {

// A rectangle in picture pixels, top-left origin.
struct UiBox {
    float x, y, w, h;
};

// Pixels [x0, x1) x [y0, y1), top-left origin.
struct UiClip {
    int x0, y0, x1, y1;
};

struct UiPiece {
    enum class Kind { Blit, Fill, Radial };
    Kind kind;
    RenderTexture* target;        // none when only recorded
    const RenderTexture* source;  // Blit: the picture; Radial: the sprite's, or none
    UiBox from, to;               // Blit: source and destination; Fill and Radial: to
    Color tint;
    UiClip clip;
    ui::Image::Sector sector;  // Radial
};

}  // namespace engine::detail
