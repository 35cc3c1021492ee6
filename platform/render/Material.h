#pragma once
// Surface settings a renderer draws with: a base colour and named properties. The renderer
// honours "_BaseColor" (also read as "_Color"), "_EmissionColor", "_Dissolve" (0 solid, 1 gone;
// a noisy cut with a glowing edge in "_DissolveEdgeColor") and "_Visibility" (0 invisible, 1
// opaque; multiplies the base colour's alpha). Any other name is kept for the game to read back
// ("_Mask", "_MaskSize" and the like), so a property written is always a property read.
//
// Authored as an asset (content file of the fields below) or made in code. Materials are shared:
// renderers that name the same asset draw with the same object, so a colour written to it shows
// on all of them. Renderer::GetMaterial() gives a renderer its own copy.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/templates/Assets.h"

namespace engine {

class Material : public Asset {
public:
    // Authored fields.
    Color color = Color::White();
    Color emission = Color::Black();
    float dissolve = 0;
    float visibility = 1;
    Color dissolveEdgeColor{1.0f, 0.55f, 0.15f, 1};
    // Lit by the scene's lights, or drawn in its own colour.
    bool unlit = false;
    // Particles and glows add to what is behind them.
    bool additive = false;

    Material() = default;
    explicit Material(Color baseColor) : color(baseColor) {}
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    bool HasProperty(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // 0 for a property never set.
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    // Black for a property never set.
    Color GetColor(std::string_view name) const;
    // Textures by name (a sprite or a registered render texture).
    void SetTexture(std::string_view name, std::string textureName);
    std::string GetTexture(std::string_view name) const;

    // Alpha the renderer draws with: base alpha times visibility.
    float Alpha() const { return Mathf::Clamp01(color.a) * Mathf::Clamp01(visibility); }
    bool IsTransparent() const { return additive || Alpha() < 0.999f; }

    static void Register();

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::string, std::less<>> textures_;
};

}  // namespace engine
