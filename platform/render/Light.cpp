/*
 * Enters a light in the shared live list on enable and takes it out on disable or destruction,
 * where Main() looks.
 */
#include "platform/render/Light.h"

#include "platform/templates/Registry.h"

namespace engine {

Light::~Light() {
    live_.Remove(this, liveSlot_);
}

void Light::OnEnable() {
    live_.Add(this, liveSlot_);
}

void Light::OnDisable() {
    live_.Remove(this, liveSlot_);
}

void Light::Register() {
    Registry::Type<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);
}

}  // namespace engine
