#pragma once
// A perspective camera at its transform, looking along its forward (+z). With a target texture
// it draws into that picture every frame; without one it draws the screen. The screen camera is
// the enabled one tagged "MainCamera", else the first enabled camera without a target.

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"

namespace engine {

enum class CameraClearFlags : int { SolidColor = 0, Sky = 1, Depth = 2, Nothing = 3 };

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
public:
    const char* TypeName() const override { return "Camera"; }
    ~Camera() override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // Layers drawn (bit per layer).
    int cullingMask = -1;
    // Cameras with targets render in ascending depth order.
    float depth = 0;
    std::shared_ptr<RenderTexture> targetTexture;

    // Pixel size of what the camera draws into: its target, or the screen.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const { return static_cast<float>(PixelWidth()) / PixelHeight(); }

    // Screen pixels (origin lower-left, y up) and, in z, the distance in front of the camera
    // (negative when the point is behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Ray ScreenPointToRay(Vector2 screen) const;

    static Camera* Main();
    static const std::vector<Camera*>& Live() { return live_.Items(); }
    static void Register();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline LiveList<Camera> live_;
    LiveList<Camera>::Slot liveSlot_;
};

}  // namespace engine
