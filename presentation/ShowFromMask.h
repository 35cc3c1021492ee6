#pragma once
// The full-screen transition mask: Show closes the screen before a scene change, Hide opens it
// after. It survives scene loads. Its material gets a mask picture in "_Mask" and the animated
// opening in "_MaskSize".

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "platform/render/Material.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"
#include "platform/ui/Image.h"
#include "presentation/AnimationCurve.h"

namespace Tollvane {

class ShowFromMask : public Default::SingletonBehaviour<ShowFromMask> {
public:
    SF_TYPE_NAME()
    using Action = std::function<void()>;

    engine::Handle<engine::ui::Image> cutImage;
    // The material drawn with the picture; made when none is authored.
    std::shared_ptr<engine::Material> cutMaterial;
    std::vector<std::string> cutMasks;
    float showSize = 0;
    float hideSize = 1;
    float showTime = 0.5f;
    AnimationCurve showCurve;
    Action onEnd;

    void Show(Action onEnd);
    void Hide(Action onEnd);

    bool IsAnimating() const { return animation.running; }
    float MaskSize() const { return cutMaterial ? cutMaterial->GetFloat("_MaskSize") : hideSize; }
    // What the content check refuses: sizes that leave nothing to animate.
    static bool SizesValid(float showSize, float hideSize) { return showSize != hideSize; }
    static void Register();

protected:
    void Awake() override;
    void Update() override;

private:
    struct Animation {
        bool running = false;
        bool closing = false;
        float p = 0;
        float speed = 0;
    };
    void Begin(bool closing);
    void End();
    void SetProgress(float p);
    engine::Material& Mat();

    Animation animation;
};

}  // namespace Tollvane
