#pragma once
// Behind a menu panel: when the panel opens, the camera picture is captured once, blurred and
// shown, fading in with the panel's transparency group. The unblurred capture (backGround)
// covers the gap until the blur has faded in.

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/BlurFilter.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Tollvane {

class AutoStaticBlur : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    int downsample = 1;
    float blurSize = 4.5f;
    int blurIterations = 2;
    engine::Handle<engine::ui::Image> rawImage;
    engine::Handle<engine::ui::Image> backGround;
    // The three blur passes (the filter keeps its temporaries between openings).
    engine::BlurFilter blurMaterial;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    engine::Color currentColor = engine::Color::White();
    engine::Handle<engine::ui::CanvasGroup> canvasGroup;
    bool initialized = false;

    void UseBlur();
    // The sprite name rawImage shows the blur under.
    const std::string& TextureName() const { return textureName_; }
    int Blurs() const { return blurs_; }

    static void Register();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetUp();
    void Blurred(const std::shared_ptr<engine::RenderTexture>& capture);

    std::string textureName_;
    bool shown_ = false;
    int blurs_ = 0;
};

}  // namespace Tollvane
