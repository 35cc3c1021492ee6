#pragma once
// Pooled effects that perks show: at a place, or riding on a unit.

#include "platform/core/Math.h"
#include "platform/templates/TemplateRef.h"

namespace engine {
class Component;
}

namespace Data::Perks::PerkEffects {

// At a world position, on its own (no parent). Nothing for an empty template.
void ShowAt(const engine::TemplateRef& effect, engine::Vector3 position);
// A child of the object at local position zero. Nothing for an empty template.
void ShowOn(const engine::TemplateRef& effect, engine::Component& on);

}  // namespace Data::Perks::PerkEffects
