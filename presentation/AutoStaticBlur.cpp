/*
 * Enabling the component asks the camera grabber for a picture; the callback blurs it into this
 * component's own texture, registers that as a sprite and restarts the fade from zero. Update()
 * then moves the alpha toward that of the canvas group. SetUp() has to run before a capture
 * arrives, because Blurred() writes into the texture made there.
 */
#include "presentation/AutoStaticBlur.h"

#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"
#include "presentation/CameraTextureGraber.h"

namespace Tollvane {

void AutoStaticBlur::SetUp() {
    if (initialized) return;
    initialized = true;
    if (!rawImage) {
        auto* image = GetGameObject().GetComponent<engine::ui::Image>();
        rawImage = image ? image : &GetGameObject().AddComponent<engine::ui::Image>();
    }
    currentColor = rawImage->color;
    // Passing true includes inactive parents. The image may sit elsewhere in the tree, so its
    // parents are tried second.
    auto* group = GetGameObject().GetComponentInParent<engine::ui::CanvasGroup>(true);
    if (!group) group = rawImage->GetGameObject().GetComponentInParent<engine::ui::CanvasGroup>(true);
    canvasGroup = group;
    renderTexture =
        std::make_shared<engine::RenderTexture>(engine::Screen::Width(), engine::Screen::Height());
    // Numbered names keep two instances from replacing each other's registered texture.
    static int serial = 0;
    textureName_ = "AutoStaticBlur/" + std::to_string(++serial);
}

void AutoStaticBlur::OnEnable() {
    UseBlur();
}

void AutoStaticBlur::UseBlur() {
    SetUp();
    CameraTextureGraber* grabber = CameraTextureGraber::Instance();
    if (!grabber) return;
    grabber->MakeTexture(
        [self = engine::Handle<AutoStaticBlur>(this)](const std::shared_ptr<engine::RenderTexture>& t) {
            if (self && t) self->Blurred(t);
        });
    if (backGround) {
        backGround->GetGameObject().SetActive(true);
        backGround->sprite = CameraTextureGraber::TextureName;
    }
}

void AutoStaticBlur::Blurred(const std::shared_ptr<engine::RenderTexture>& capture) {
    // The screen may have changed size since SetUp().
    if (renderTexture->Width() != capture->Width() || renderTexture->Height() != capture->Height())
        renderTexture->Resize(capture->Width(), capture->Height());
    blurMaterial.Blur(*capture, *renderTexture, {downsample, blurSize, blurIterations});
    ++blurs_;
    engine::Sprites::RegisterTexture(textureName_, renderTexture);
    rawImage->sprite = textureName_;
    currentColor.a = 0;
    rawImage->color = currentColor;
    shown_ = true;
}

void AutoStaticBlur::Update() {
    if (!canvasGroup || !shown_ || !rawImage) return;
    const float target = canvasGroup->Alpha();
    // Two per second makes a full fade half a second, in unscaled time so that it also runs while
    // the game is paused.
    const float step = 2 * engine::Time::UnscaledDeltaTime();
    const float a = currentColor.a;
    // Stops exactly at the target in both directions: 0.49 with a step of 0.03 toward 0.5 gives
    // 0.5.
    currentColor.a = a < target ? std::min(target, a + step) : std::max(target, a - step);
    rawImage->color = currentColor;
    if (currentColor.a >= 1 && backGround && backGround->GetGameObject().ActiveSelf())
        backGround->GetGameObject().SetActive(false);
}

void AutoStaticBlur::OnDestroy() {
    // The name is empty if the component was never enabled.
    if (!textureName_.empty()) engine::Sprites::Remove(textureName_);
}

void AutoStaticBlur::Register() {
    engine::Registry::Type<AutoStaticBlur>("AutoStaticBlur")
        .Field("downsample", &AutoStaticBlur::downsample)
        .Field("blurSize", &AutoStaticBlur::blurSize)
        .Field("blurIterations", &AutoStaticBlur::blurIterations)
        .Field("rawImage", &AutoStaticBlur::rawImage)
        .Field("backGround", &AutoStaticBlur::backGround);
}

}  // namespace Tollvane
