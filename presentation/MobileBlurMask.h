#pragma once
// A full-screen effect: a blurred copy of the picture blended over it through a mask (white
// where there is no mask). OnRenderImage is called with the camera's picture after it renders.

#include <memory>
#include <string>

#include "platform/render/BlurFilter.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Behaviour.h"
#include "platform/templates/Registry.h"

namespace Tollvane {

class MobileBlurMask : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    int KernelSize = 2;
    float BlurAmount = 2;
    int FilterHeight = 1;
    int FilterWidth = 1;
    std::shared_ptr<engine::Material> material;
    // A sprite name; empty: blur everywhere.
    std::string maskTexture;

    void OnRenderImage(const engine::RenderTexture& source, engine::RenderTexture& destination);

    // The temporary's size along one axis: the screen divided by the filter, at least 1 (a
    // filter of 0 or -1 asked for a size of 0 or below).
    static int TemporarySize(int screen, int filter);
    // KernelSize - 2, never below pass 0.
    static int PassFor(int kernelSize);
    int LastTemporaryWidth() const { return lastWidth_; }
    int LastTemporaryHeight() const { return lastHeight_; }

    static void Register();

private:
    static int screenWidth_, screenHeight_;
    engine::BlurFilter filter_;
    int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace Tollvane
