#include "platform/render/Light.h"

#include <algorithm>

#include "platform/templates/Registry.h"

namespace engine {

Light::~Light() {
    Unlist();
}

void Light::OnEnable() {
    if (!listed_) live_.push_back(this);
    listed_ = true;
}

void Light::OnDisable() {
    Unlist();
}

void Light::Unlist() {
    if (!listed_) return;
    live_.erase(std::find(live_.begin(), live_.end(), this));
    listed_ = false;
}

void Light::Register() {
    Registry::Type<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);
}

}  // namespace engine
