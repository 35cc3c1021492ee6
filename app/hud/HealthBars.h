#pragma once
// Health bars over units as the battle screens draw them: a dark back with a coloured fill, its
// bottom centre at a screen point. The bars are made once, as many as the screen may need, and
// handed out again every frame:
//
//   bars.Begin();
//   for each unit on screen: bars.Show(screenPoint, health fraction, colour, width);
//   bars.End();   // the bars not shown this frame are hidden

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace hud {

class HealthBars {
public:
    static constexpr float kHeight = 20;

    // count bars under parent (a full-screen element of a canvas).
    void Build(engine::GameObject& parent, int count, engine::Color back);
    void Begin() { used = 0; }
    // False when every bar is taken.
    bool Show(engine::Vector2 screenPoint, float fill, engine::Color color, float width);
    void End();
    size_t Count() const { return bars.size(); }

private:
    struct Bar {
        engine::Handle<engine::ui::RectTransform> rect;
        engine::Handle<engine::ui::Image> fill;
    };
    std::vector<Bar> bars;
    size_t used = 0;
};

}  // namespace hud
