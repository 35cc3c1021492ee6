#include "presentation/ShowFromMask.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace Tollvane {

void ShowFromMask::Awake() {
    SingletonBehaviour::Awake();
}

engine::Material& ShowFromMask::Mat() {
    if (!cutMaterial) cutMaterial = std::make_shared<engine::Material>();
    // A mask never animated yet starts open.
    if (!cutMaterial->HasProperty("_MaskSize")) cutMaterial->SetFloat("_MaskSize", hideSize);
    return *cutMaterial;
}

void ShowFromMask::Show(Action end) {
    onEnd = std::move(end);
    animation = Animation{};
    if (!cutMasks.empty())
        Mat().SetTexture("_Mask", cutMasks[static_cast<size_t>(
                                      engine::Random::Range(0, static_cast<int>(cutMasks.size())))]);
    GetGameObject().SetActive(true);
    Begin(true);
}

void ShowFromMask::Hide(Action end) {
    onEnd = std::move(end);
    animation = Animation{};
    GetGameObject().SetActive(true);
    Begin(false);
}

void ShowFromMask::Begin(bool closing) {
    const float d = showSize - hideSize;
    animation.running = true;
    animation.closing = closing;
    // The direction comes from the call, not from the sign of the sizes, so the mask closes and
    // opens whichever of the two sizes is larger.
    animation.speed = (closing ? 1.0f : -1.0f) / (showTime > 0 ? showTime : 1e-6f);
    if (d == 0) {
        Mat().SetFloat("_MaskSize", closing ? showSize : hideSize);
        if (cutImage) cutImage->color.a = closing ? 1.0f : 0.0f;
        End();
        return;
    }
    // In double: sizes near the float range would give an infinite span and a NaN progress,
    // and a NaN progress never reaches either end.
    const double p = (static_cast<double>(Mat().GetFloat("_MaskSize")) - hideSize) /
                     (static_cast<double>(showSize) - hideSize);
    animation.p = std::isfinite(p) ? engine::Mathf::Clamp01(static_cast<float>(p))
                                   : (closing ? 0.0f : 1.0f);
    if (showTime <= 0) {
        animation.p = closing ? 1.0f : 0.0f;
        SetProgress(animation.p);
        End();
    }
}

void ShowFromMask::SetProgress(float p) {
    const float e = showCurve.Evaluate(p);
    const double size =
        static_cast<double>(e) * (static_cast<double>(showSize) - hideSize) + hideSize;
    Mat().SetFloat("_MaskSize", std::isfinite(size)
                                    ? static_cast<float>(std::clamp<double>(size, -FLT_MAX, FLT_MAX))
                                    : hideSize);
    // The software picture has no mask shader: the cut darkens as it closes.
    if (cutImage) cutImage->color.a = engine::Mathf::Clamp01(e);
}

void ShowFromMask::Update() {
    if (!animation.running) return;
    animation.p = engine::Mathf::Clamp01(animation.p + animation.speed * engine::Time::UnscaledDeltaTime());
    SetProgress(animation.p);
    if ((animation.closing && animation.p >= 1) || (!animation.closing && animation.p <= 0)) End();
}

void ShowFromMask::End() {
    const bool closing = animation.closing;
    animation.running = false;
    Action end = onEnd;
    if (end) end();
    if (!closing && IsAlive() && !animation.running) GetGameObject().SetActive(false);
}

void ShowFromMask::Register() {
    engine::Registry::Type<AnimationCurve>("AnimationCurve").Field("keys", &AnimationCurve::keys);
    engine::Registry::Type<ShowFromMask>("ShowFromMask")
        .Field("cutImage", &ShowFromMask::cutImage)
        .Field("cutMaterial", &ShowFromMask::cutMaterial)
        .Field("cutMasks", &ShowFromMask::cutMasks)
        .Field("showSize", &ShowFromMask::showSize)
        .Field("hideSize", &ShowFromMask::hideSize)
        .Field("showTime", &ShowFromMask::showTime)
        .Field("showCurve", &ShowFromMask::showCurve);
}

}  // namespace Tollvane
