#pragma once
// The scene's sun: a directional light shining along its transform's forward. The first enabled
// light is used; with none the renderer lights from RenderSettings' default direction.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"

namespace engine {

class Light final : public Component {
public:
    const char* TypeName() const override { return "Light"; }
    ~Light() override;
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;

    static Light* Main() { return live_.First(); }
    static void Register();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline LiveList<Light> live_;
    LiveList<Light>::Slot liveSlot_;
};

}  // namespace engine
