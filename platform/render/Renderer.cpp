#include "platform/render/Renderer.h"

namespace engine {

Renderer::~Renderer() {
    Unlist();
}

Material& Renderer::GetMaterial() {
    if (!sharedMaterial) {
        sharedMaterial = std::make_shared<Material>();
    } else if (!instanced_) {
        sharedMaterial = sharedMaterial->Clone();
    }
    instanced_ = true;
    return *sharedMaterial;
}

void Renderer::OnEnable() {
    if (liveIndex_ != SIZE_MAX) return;
    liveIndex_ = live_.size();
    live_.push_back(this);
}

void Renderer::OnDisable() {
    Unlist();
}

void Renderer::Unlist() {
    if (liveIndex_ == SIZE_MAX) return;
    Renderer* last = live_.back();
    live_[liveIndex_] = last;
    last->liveIndex_ = liveIndex_;
    live_.pop_back();
    liveIndex_ = SIZE_MAX;
}

}  // namespace engine
