#pragma once
// A polyline the renderer draws (aim lines, beams): points, width and colour from start to end.
// The enabled lines are listed in creation order for the renderer.

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"

namespace engine {

class LineRenderer : public Component {
public:
    const char* TypeName() const override { return "LineRenderer"; }
    ~LineRenderer() override;

    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();
    bool useWorldSpace = true;
    bool loop = false;

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count) {
        positions_.resize(count < 0 ? 0 : static_cast<size_t>(count));
    }
    // Out-of-range indices are ignored (a read gives the origin).
    void SetPosition(int index, Vector3 p) {
        if (index >= 0 && index < PositionCount()) positions_[static_cast<size_t>(index)] = p;
    }
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < PositionCount() ? positions_[static_cast<size_t>(index)]
                                                     : Vector3{};
    }
    void SetPositions(const std::vector<Vector3>& points) { positions_ = points; }
    const std::vector<Vector3>& Positions() const { return positions_; }
    // t is 0 at the first point and 1 at the last.
    float WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t); }
    Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

    static const std::vector<LineRenderer*>& Live() { return live_.Items(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline LiveList<LineRenderer, LiveOrder::Created> live_;
    LiveList<LineRenderer, LiveOrder::Created>::Slot liveSlot_;
    std::vector<Vector3> positions_;
};

}  // namespace engine
