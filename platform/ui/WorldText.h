#pragma once
// A label standing at a point of the 3D scene (its transform's position), drawn over the world
// facing the camera at a fixed size on screen.

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"
#include "platform/ui/Text.h"

namespace engine::ui {

class WorldText final : public Component {
public:
    const char* TypeName() const override { return "WorldText"; }

    std::string text;
    std::string font;  // empty: the table's default
    // Screen pixels.
    int fontSize = 32;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Added to the transform's position.
    Vector3 worldOffset;

    Vector3 WorldPosition() const;
    std::vector<TextRun> Runs() const { return ParseColorTags(text, color); }

    ~WorldText() override;
    // The labels on active objects, in creation order, so the painter never searches the scenes.
    static const std::vector<WorldText*>& Live() { return live_.Items(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline LiveList<WorldText, LiveOrder::Created> live_;
    LiveList<WorldText, LiveOrder::Created>::Slot liveSlot_;
};

}  // namespace engine::ui
