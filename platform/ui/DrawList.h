#pragma once
// What the renderer draws of the UI, in order (back to front): every visible image and text of
// the root canvases, canvases by ascending sorting order, each tree parent before children.

#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace engine::ui {

class Graphic;
class Image;
class Text;

struct DrawItem {
    // Exactly one of these is set.
    const Image* image = nullptr;
    const Text* text = nullptr;
    // Screen pixels, lower-left origin and y up (Screen.h); flip for a top-left surface.
    Rect screenRect;
    // Draw only inside this rectangle when hasClip.
    bool hasClip = false;
    Rect clip;
    // The graphic's colour with the canvas groups' alpha and its control's tint applied.
    Color color;
    // Degrees counter-clockwise about the rectangle's pivot.
    float rotation = 0;
    Vector2 pivot;
    // Screen pixels per element unit (text layout and font sizes are in element units).
    Vector2 scale{1, 1};
    int sortingOrder = 0;
};

// Rebuilds the layouts, then fills out (cleared first). Fully transparent items are left out.
void CollectDrawList(std::vector<DrawItem>& out);

}  // namespace engine::ui
