#pragma once
// A trail behind a moving object: its positions over the last `time` seconds of game time, for
// the renderer to draw as a ribbon thinning from startWidth (newest) to endWidth (oldest).
// The enabled trails are listed in creation order for the renderer.

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/LiveList.h"

namespace engine {

class TrailRenderer : public Behaviour {
public:
    const char* TypeName() const override { return "TrailRenderer"; }
    ~TrailRenderer() override;

    float time = 5;  // seconds a point lives
    float startWidth = 1, endWidth = 0;
    Color startColor = Color::White(), endColor = Color::White();
    float minVertexDistance = 0.1f;
    bool emitting = true;

    struct Point {
        Vector3 position;
        double born = 0;  // game time
    };
    void Clear() { points_.clear(); }
    int PositionCount() const { return static_cast<int>(points_.size()); }
    // Oldest first.
    const std::vector<Point>& Points() const { return points_; }
    Vector3 GetPosition(int index) const;
    // Width of a point by its age: startWidth when new, endWidth at `time`.
    float WidthAt(const Point& p) const;
    // Records the current position and drops expired points (LateUpdate calls it).
    void Sample();

    static const std::vector<TrailRenderer*>& Live() { return live_.Items(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { Sample(); }

private:
    static inline LiveList<TrailRenderer, LiveOrder::Created> live_;
    LiveList<TrailRenderer, LiveOrder::Created>::Slot liveSlot_;
    std::vector<Point> points_;
};

}  // namespace engine
