/*
 * Turns the fill settings into geometry: a cut-down screen rectangle for straight fills and a
 * start angle with a signed sweep for radial ones. Radial fills keep the whole rectangle.
 */
#include "platform/ui/Image.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

ui::Rect Image::FilledScreenRect() const {
    RectTransform* rt = Rect();
    if (!rt) return {};
    ui::Rect r = rt->ScreenRect();
    if (type != ImageType::Filled) return r;
    if (fillMethod == FillMethod::Horizontal) {
        float w = r.width * FillAmount();
        // Origin 1 keeps the far edge fixed: width 200 at fill 0.25 shows the last 50.
        return fillOrigin == 1 ? ui::Rect(r.xMax() - w, r.y, w, r.height)
                               : ui::Rect(r.x, r.y, w, r.height);
    }
    if (fillMethod == FillMethod::Vertical) {
        float h = r.height * FillAmount();
        return fillOrigin == 1 ? ui::Rect(r.x, r.yMax() - h, r.width, h)
                               : ui::Rect(r.x, r.y, r.width, h);
    }
    return r;
}

Image::Sector Image::RadialSector() const {
    if (type != ImageType::Filled) return {};
    static constexpr float kStart[] = {270, 0, 90, 180};  // bottom, right, top, left
    // Clamping keeps an authored origin inside the table.
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    float span = fillMethod == FillMethod::Radial90    ? 90.0f
                 : fillMethod == FillMethod::Radial180 ? 180.0f
                                                       : 360.0f;
    float sweep = span * FillAmount();
    // Radial360 from the bottom, half filled clockwise, gives start 270 and sweep -180.
    return {start, fillClockwise ? -sweep : sweep};
}

}  // namespace engine::ui
