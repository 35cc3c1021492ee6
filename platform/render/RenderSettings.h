#pragma once
// Scene-wide lighting: ambient light from the sky (surfaces facing up) blended to the ground
// (facing down), distance fog, and the sky gradient cameras clear to. Read from
// content/engine/render.json at start; a scene may change them.

#include <string>

#include "platform/core/Json.h"
#include "platform/core/Math.h"

namespace engine {

struct RenderSettings {
    static inline Color ambientSky{0.52f, 0.56f, 0.66f, 1};
    static inline Color ambientGround{0.30f, 0.27f, 0.26f, 1};
    static inline Vector3 defaultLightDirection{0.35f, -0.85f, 0.4f};
    static inline bool fog = true;
    static inline Color fogColor{0.16f, 0.18f, 0.24f, 1};
    static inline float fogStart = 18;
    static inline float fogEnd = 60;
    static inline Color skyTop{0.10f, 0.12f, 0.20f, 1};
    static inline Color skyBottom{0.22f, 0.24f, 0.32f, 1};
    // Darkening towards the screen's corners (0: none), for the screen camera only.
    static inline float vignette = 0;

    static constexpr const char* DefaultPath = "engine/render.json";
    // Reads the "lighting" section; throws ContentError naming the file and the field.
    static void Load(const Json& json, const std::string& fileName);
    static void Reset();
};

}  // namespace engine
