/*
 * Fills the static lighting values from the "lighting" section of parsed JSON, or puts them back
 * to their defaults. Load writes only the fields present, so a partial section layers over
 * whatever was set before. Each value is stored as soon as it passes its check, so a ContentError
 * leaves the fields handled earlier already changed.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Resources.h"

namespace engine {

namespace {

Color ReadColor(const Json& j, const std::string& file, const char* field) {
    Color c;
    if (j.is_string() && Color::TryParseHtml(j.get<std::string>().c_str(), c)) return c;
    throw ContentError(file + ": lighting." + field + " must be a colour \"#RRGGBB\"");
}

float ReadFloat(const Json& j, const std::string& file, const char* field) {
    if (!j.is_number()) throw ContentError(file + ": lighting." + field + " must be a number");
    return j.get<float>();
}

}  // namespace

void RenderSettings::Load(const Json& json, const std::string& fileName) {
    if (!json.contains("lighting")) return;
    const Json& l = json["lighting"];
    if (!l.is_object()) throw ContentError(fileName + ": lighting must be an object");
    struct C {
        const char* name;
        Color* out;
    } colors[] = {{"ambientSky", &ambientSky},
                  {"ambientGround", &ambientGround},
                  {"fogColor", &fogColor},
                  {"skyTop", &skyTop},
                  {"skyBottom", &skyBottom}};
    // The table's name is both the JSON key and the field named in the error, so a new colour
    // needs just one more row.
    for (auto& c : colors)
        if (l.contains(c.name)) *c.out = ReadColor(l[c.name], fileName, c.name);
    if (l.contains("fogStart")) fogStart = ReadFloat(l["fogStart"], fileName, "fogStart");
    if (l.contains("fogEnd")) fogEnd = ReadFloat(l["fogEnd"], fileName, "fogEnd");
    // Out-of-range numbers are clamped, not refused: 1.5 is stored as 1.
    if (l.contains("vignette"))
        vignette = Mathf::Clamp01(ReadFloat(l["vignette"], fileName, "vignette"));
    if (l.contains("fog")) {
        if (!l["fog"].is_boolean())
            throw ContentError(fileName + ": lighting.fog must be true or false");
        fog = l["fog"].get<bool>();
    }
    if (l.contains("lightDirection")) {
        const Json& d = l["lightDirection"];
        // The size test runs first so that d[0] to d[2] exist when their types are checked.
        if (!d.is_array() || d.size() != 3 || !d[0].is_number() || !d[1].is_number() ||
            !d[2].is_number())
            throw ContentError(fileName + ": lighting.lightDirection must be [x, y, z]");
        defaultLightDirection = {d[0].get<float>(), d[1].get<float>(), d[2].get<float>()};
    }
}

// These numbers repeat the header's initialisers; change both together, or a reset will differ
// from a fresh start.
void RenderSettings::Reset() {
    ambientSky = {0.52f, 0.56f, 0.66f, 1};
    ambientGround = {0.30f, 0.27f, 0.26f, 1};
    defaultLightDirection = {0.35f, -0.85f, 0.4f};
    fog = true;
    fogColor = {0.16f, 0.18f, 0.24f, 1};
    fogStart = 18;
    fogEnd = 60;
    skyTop = {0.10f, 0.12f, 0.20f, 1};
    skyBottom = {0.22f, 0.24f, 0.32f, 1};
    vignette = 0;
}

}  // namespace engine
