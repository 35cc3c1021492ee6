/*
 * Projects points between world, screen and viewport with a pinhole model, and keeps the static
 * list of enabled cameras from which Main picks the one for the screen. Sizes come from the target
 * texture or the screen at each call, so results follow a resize.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/input/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Registry.h"

namespace engine {

// Keeps a dead pointer out of the static list even if the camera goes without OnDisable.
Camera::~Camera() {
    live_.Remove(this, liveSlot_);
}

void Camera::OnEnable() {
    live_.Add(this, liveSlot_);
}

void Camera::OnDisable() {
    live_.Remove(this, liveSlot_);
}

int Camera::PixelWidth() const {
    return targetTexture ? targetTexture->Width() : Screen::Width();
}
int Camera::PixelHeight() const {
    return targetTexture ? targetTexture->Height() : Screen::Height();
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& t = GetTransform();
    Vector3 v = Quaternion::Inverse(t.Rotation()) * (world - t.Position());
    float h = static_cast<float>(PixelHeight()), w = static_cast<float>(PixelWidth());
    // The focal length in pixels: a height of 600 and 60 degrees give 300 / tan(30) = about 520.
    float f = h * 0.5f / std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // Avoids dividing by zero in the camera's own plane; the returned z stays unchanged.
    float z = std::fabs(v.z) < 1e-6f ? 1e-6f : v.z;
    return {w * 0.5f + f * v.x / z, h * 0.5f + f * v.y / z, v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 s = WorldToScreenPoint(world);
    return {s.x / PixelWidth(), s.y / PixelHeight(), s.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Transform& t = GetTransform();
    float h = static_cast<float>(PixelHeight()), w = static_cast<float>(PixelWidth());
    float f = h * 0.5f / std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vector3 dir{(screen.x - w * 0.5f) / f, (screen.y - h * 0.5f) / f, 1};
    return {t.Position(), (t.Rotation() * dir).Normalized()};
}

// Returns null when no enabled camera lacks a target, which callers have to handle.
Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : live_.Items()) {
        if (c->targetTexture) continue;
        if (c->GetGameObject().Tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::Register() {
    Registry::Type<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth);
}

}  // namespace engine
