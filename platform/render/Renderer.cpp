/*
 * Keeps enabled renderers in the shared live list and gives a renderer its own material on
 * request.
 */
#include "platform/render/Renderer.h"

namespace engine {

Renderer::~Renderer() {
    live_.Remove(this, liveSlot_);
}

Material& Renderer::GetMaterial() {
    if (!sharedMaterial) {
        // A material created here is already private, so it needs no clone.
        sharedMaterial = std::make_shared<Material>();
    } else if (!instanced_) {
        sharedMaterial = sharedMaterial->Clone();
    }
    instanced_ = true;
    return *sharedMaterial;
}

void Renderer::OnEnable() {
    live_.Add(this, liveSlot_);
}

void Renderer::OnDisable() {
    live_.Remove(this, liveSlot_);
}

}  // namespace engine
