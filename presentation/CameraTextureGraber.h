#pragma once
// Captures what the main camera sees into one screen-size picture at the end of the frame in
// which a capture was asked for. The picture is registered as the sprite TextureName, so an
// image can show the last capture.

#include <functional>
#include <memory>

#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/templates/Registry.h"

namespace Tollvane {

class CameraTextureGraber : public engine::Behaviour {
public:
    SF_TYPE_NAME()
    using Done = std::function<void(const std::shared_ptr<engine::RenderTexture>&)>;
    static constexpr const char* TextureName = "CameraTextureGraber";

    std::shared_ptr<engine::RenderTexture> texture;
    bool makeTexture = false;
    bool clearTexture = false;
    Done onDone;

    // Attached to the main camera on first use (to an object of its own without one).
    static CameraTextureGraber* Instance();
    void MakeTexture(Done done);
    const std::shared_ptr<engine::RenderTexture>& Texture() const { return texture; }
    int Captures() const { return captures_; }

    static void Register();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine EndOfFrameLoop();
    void Capture();

    int captures_ = 0;
    // Its own renderer: a capture keeps no frame state shared with the screen's.
    std::shared_ptr<engine::SceneRenderer> renderer_;
    static inline engine::Handle<CameraTextureGraber> instance_;
};

}  // namespace Tollvane
