/*
 * Keeps a time-ordered list of recent positions: Sample drops the expired ones from the front and
 * appends the current one at the back, and WidthAt turns a point's age into a ribbon width.
 */
#include "platform/animation/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/scene/Transform.h"

namespace engine {

TrailRenderer::~TrailRenderer() {
    live_.Remove(this, liveSlot_);
}

void TrailRenderer::OnEnable() {
    points_.clear();
    live_.Add(this, liveSlot_);
}

void TrailRenderer::OnDisable() {
    live_.Remove(this, liveSlot_);
}

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? points_[static_cast<size_t>(index)].position
                                                 : Vector3{};
}

float TrailRenderer::WidthAt(const Point& p) const {
    float age = static_cast<float>(engine::Time::GameTime() - p.born);
    return Mathf::Lerp(startWidth, endWidth, time > 0 ? age / time : 1.0f);
}

// Points are added in time order, so the first one still young enough marks the end of the expired
// run. Expiry comes before the emitting check, so a trail that stops emitting still fades out.
void TrailRenderer::Sample() {
    const double now = engine::Time::GameTime();
    auto expired = std::find_if(points_.begin(), points_.end(),
                                [&](const Point& p) { return now - p.born < time; });
    points_.erase(points_.begin(), expired);
    if (!emitting) return;
    Vector3 here = GetTransform().Position();
    if (points_.empty() ||
        Vector3::Distance(points_.back().position, here) >= std::max(0.0f, minVertexDistance))
        points_.push_back({here, now});
}

}  // namespace engine
