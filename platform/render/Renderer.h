#pragma once
// Something the camera draws with a material. The live, enabled renderers are kept in a list so
// a frame walks only those.

#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"

namespace engine {

class Renderer : public Component {
public:
    ~Renderer() override;
    // The material shared with every renderer that names it.
    std::shared_ptr<Material> sharedMaterial;
    // Radius of the soft round shadow drawn on the floor under the object (0: none).
    float shadowRadius = 0;

    // This renderer's own material: on first use a copy of the shared one is made, so writing
    // it changes this renderer alone.
    Material& GetMaterial();
    void SetMaterial(std::shared_ptr<Material> m) {
        sharedMaterial = std::move(m);
        instanced_ = false;
    }
    const Material* DrawMaterial() const { return sharedMaterial.get(); }

    static const std::vector<Renderer*>& Live() { return live_.Items(); }

protected:
    Renderer() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline LiveList<Renderer, LiveOrder::Any> live_;
    LiveList<Renderer, LiveOrder::Any>::Slot liveSlot_;
    bool instanced_ = false;
};

}  // namespace engine
