#pragma once
// The root of a UI tree. A root canvas covers the screen; its scaler turns the authored reference
// resolution into the screen's pixels, so one layout fits a phone in portrait and a desktop window.
// Canvases draw in ascending sorting order, and the one drawn last is hit first.

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace engine::ui {

enum class CanvasScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas final : public Component {
public:
    const char* TypeName() const override { return "Canvas"; }

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    // 0 fits the width, 1 the height, between them a blend in log space.
    float matchWidthOrHeight = 0;
    // Used by ConstantPixelSize.
    float constantScaleFactor = 1;
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // Size in canvas units (the screen divided by the scale factor) for a root canvas.
    Vector2 Size() const;
    bool IsRoot() const;

    Vector2 ScreenToCanvas(Vector2 screenPoint) const { return screenPoint / ScaleFactor(); }
    Vector2 CanvasToScreen(Vector2 canvasPoint) const { return canvasPoint * ScaleFactor(); }

    // The live root canvases by ascending sorting order, ties in the order they were enabled.
    // Kept up to date as canvases come and go, so a frame needs no search of the scenes.
    static const std::vector<Canvas*>& RootsInDrawOrder();

    ~Canvas() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
