#pragma once
// Pictures UI images name in their `sprite` field. The table in content/engine/render.json
// ("sprites") gives each a PNG file in the content folder or a generated shape (a rounded
// rectangle or a circle, drawn smooth at load), with the nine-slice border for sliced images.
// Render textures are registered under a name too, so an image can show what a camera renders
// (item, chest, hero and map pictures).

#include <memory>
#include <string>

#include "platform/core/Json.h"
#include "platform/render/RenderTexture.h"

namespace engine {

struct Sprite {
    std::shared_ptr<RenderTexture> texture;
    // Nine-slice border in the sprite's pixels: left, bottom, right, top.
    int border[4] = {0, 0, 0, 0};
    // Pixels of the sprite per canvas unit of border (a larger value makes the corners smaller).
    float pixelsPerUnit = 1;
};

class Sprites {
public:
    // Reads the "sprites" table; throws ContentError naming the file, the sprite and the field.
    static void Load(const Json& json, const std::string& fileName);
    // Null for an unknown name (the image is then drawn as a plain rectangle).
    static const Sprite* Find(const std::string& name);
    static void RegisterTexture(const std::string& name, std::shared_ptr<RenderTexture> texture);
    static void Remove(const std::string& name);
    static void Clear();
};

}  // namespace engine
