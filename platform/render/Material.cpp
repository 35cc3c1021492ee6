/*
 * Maps property names to storage: a few built-in names read and write plain member fields, and
 * other names go to separate maps for floats, colours and texture names. Setters and getters test
 * the same built-in names, so a value set by name shows in the field and the reverse. A built-in
 * name added to a setter must also go into its getter and HasProperty.
 */
#include "platform/render/Material.h"

#include "platform/templates/Registry.h"

namespace engine {

namespace {
bool IsBaseColor(std::string_view n) {
    return n == "_BaseColor" || n == "_Color";
}
}  // namespace

bool Material::HasProperty(std::string_view name) const {
    // Built-in names count as present even if never set; others only once a setter has stored
    // them.
    if (IsBaseColor(name) || name == "_EmissionColor" || name == "_Dissolve" ||
        name == "_Visibility" || name == "_DissolveEdgeColor")
        return true;
    return floats_.find(name) != floats_.end() || colors_.find(name) != colors_.end() ||
           textures_.find(name) != textures_.end();
}

void Material::SetFloat(std::string_view name, float value) {
    if (name == "_Dissolve") {
        dissolve = value;
    } else if (name == "_Visibility") {
        visibility = value;
    } else if (auto it = floats_.find(name); it != floats_.end()) {
        it->second = value;
    } else {
        // The key string is built only for a new name; later sets overwrite in place.
        floats_.emplace(std::string(name), value);
    }
}

float Material::GetFloat(std::string_view name) const {
    if (name == "_Dissolve") return dissolve;
    if (name == "_Visibility") return visibility;
    auto it = floats_.find(name);
    // An unset name reads as 0, so only HasProperty tells it from a stored 0.
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(std::string_view name, Color value) {
    // Both base names share one field: after setting "_Color", "_BaseColor" reads the same value.
    if (IsBaseColor(name)) {
        color = value;
    } else if (name == "_EmissionColor") {
        emission = value;
    } else if (name == "_DissolveEdgeColor") {
        dissolveEdgeColor = value;
    } else if (auto it = colors_.find(name); it != colors_.end()) {
        it->second = value;
    } else {
        colors_.emplace(std::string(name), value);
    }
}

Color Material::GetColor(std::string_view name) const {
    if (IsBaseColor(name)) return color;
    if (name == "_EmissionColor") return emission;
    if (name == "_DissolveEdgeColor") return dissolveEdgeColor;
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::Black() : it->second;
}

void Material::SetTexture(std::string_view name, std::string textureName) {
    if (auto it = textures_.find(name); it != textures_.end()) {
        it->second = std::move(textureName);
    } else {
        textures_.emplace(std::string(name), std::move(textureName));
    }
}

std::string Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? std::string() : it->second;
}

// Only the member fields are registered here, not values held in the maps.
void Material::Register() {
    Registry::Type<Material>("Material")
        .Field("color", &Material::color)
        .Field("emission", &Material::emission)
        .Field("dissolve", &Material::dissolve)
        .Field("visibility", &Material::visibility)
        .Field("dissolveEdgeColor", &Material::dissolveEdgeColor)
        .Field("unlit", &Material::unlit)
        .Field("additive", &Material::additive);
}

}  // namespace engine
