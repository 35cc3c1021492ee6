/*
 * Renders a camera's view into one reusable texture on request. MakeTexture stores a callback and
 * raises a flag; the coroutine started in OnEnable checks the flag at the end of a frame and runs
 * Capture, which renders and then hands the texture to the callback. Instance attaches the
 * component on demand, and Awake and OnDestroy tie the shared sprite name to the object held in
 * the static handle.
 */
#include "presentation/CameraTextureGraber.h"

#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/scene/GameObject.h"

namespace Tollvane {

CameraTextureGraber* CameraTextureGraber::Instance() {
    if (instance_) return instance_.Get();
    if (engine::Camera* cam = engine::Camera::Main()) {
        engine::GameObject& go = cam->GetGameObject();
        auto* g = go.GetComponent<CameraTextureGraber>();
        instance_ = g ? g : &go.AddComponent<CameraTextureGraber>();
    } else {
        instance_ = &engine::GameObject::Create("CameraTextureGraber").AddComponent<CameraTextureGraber>();
    }
    return instance_.Get();
}

void CameraTextureGraber::Awake() {
    if (!instance_) instance_ = this;
    texture = std::make_shared<engine::RenderTexture>(engine::Screen::Width(), engine::Screen::Height());
    // Only the one instance names the shared sprite.
    if (instance_ == this) engine::Sprites::RegisterTexture(TextureName, texture);
}

void CameraTextureGraber::OnEnable() {
    StartRoutine(EndOfFrameLoop());
}

void CameraTextureGraber::OnDestroy() {
    // A duplicate component leaves both the handle and the sprite alone, since they belong to the
    // registered instance.
    if (instance_.RawUnchecked() == this) {
        instance_ = nullptr;
        engine::Sprites::Remove(TextureName);
    }
    texture.reset();
}

// One request is held at a time: a second call before the frame ends replaces the first callback,
// which then does not run.
void CameraTextureGraber::MakeTexture(Done done) {
    onDone = std::move(done);
    makeTexture = true;
}

engine::Routine CameraTextureGraber::EndOfFrameLoop() {
    while (true) {
        co_await engine::Wait::EndOfFrame();
        if (makeTexture) Capture();
    }
}

void CameraTextureGraber::Capture() {
    // Lowered before the callback runs, so a MakeTexture call made inside it raises the flag again
    // for a later frame end.
    makeTexture = false;
    if (texture->Width() != engine::Screen::Width() || texture->Height() != engine::Screen::Height())
        texture->Resize(engine::Screen::Width(), engine::Screen::Height());
    // The camera this sits on; the main one when it sits on its own object.
    engine::Camera* cam = GetGameObject().GetComponent<engine::Camera>();
    if (!cam) cam = engine::Camera::Main();
    if (cam) {
        if (!renderer_) renderer_ = std::make_shared<engine::SceneRenderer>();
        renderer_->Render(*cam, *texture);
    } else
        texture->Clear(engine::Color{0, 0, 0, 1});
    texture->MarkRendered();
    ++captures_;
    clearTexture = true;
    // Taken first: the callback may ask for the next capture.
    Done done = std::move(onDone);
    onDone = nullptr;
    if (done) done(texture);
}

void CameraTextureGraber::Register() {
    engine::Registry::Type<CameraTextureGraber>("CameraTextureGraber");
}

}  // namespace Tollvane
