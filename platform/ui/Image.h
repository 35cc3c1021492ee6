#pragma once
// A sprite (by name) or a plain colour, optionally shown in part by a fill amount.

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace engine::ui {

enum class ImageType : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : int {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
};
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top,
// 3 left (where the filled sector starts).
enum class FillOrigin : int { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image final : public Graphic {
public:
    const char* TypeName() const override { return "Image"; }

    // Empty: a plain rectangle in the colour.
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Authored values outside [0, 1] read as clamped.
    float FillAmount() const { return Mathf::Clamp01(fillAmount_); }
    void SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

    // The visible part of the screen rectangle for the straight fills (the whole rectangle
    // unless the image is Filled horizontally or vertically).
    ui::Rect FilledScreenRect() const;
    // The visible sector of a radial fill, in degrees counter-clockwise from the screen's right:
    // it starts at startDegrees and sweeps sweepDegrees (negative when clockwise).
    struct Sector {
        float startDegrees = 0;
        float sweepDegrees = 360;
    };
    Sector RadialSector() const;

    static void Register();

private:
    float fillAmount_ = 1;
};

}  // namespace engine::ui
