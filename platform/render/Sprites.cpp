/*
 * Keeps a process-wide table of named pictures for the UI, filled from JSON or by registering
 * render textures. Load checks each entry, gets its texture from LoadPng or RoundedRect, reads the
 * optional slicing fields and then stores the result under the entry's key. Bad content raises
 * ContentError with the place in the file, and sprites stored before the error stay in the table.
 * Find hands out pointers into the table, so they last only as long as their entries.
 */
#include "platform/render/Sprites.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/core/Resources.h"

namespace engine {

namespace {

// Created on first use, so other static objects can reach it during start-up whatever the order of
// initialisation.
std::unordered_map<std::string, Sprite>& Table() {
    static std::unordered_map<std::string, Sprite> table;
    return table;
}

// Coverage of a pixel by a rounded rectangle, smoothed over one pixel.
std::shared_ptr<RenderTexture> RoundedRect(int w, int h, float radius, float outline) {
    // Works from the signed distance to the shape's edge, negative inside. For 64 x 64 with radius
    // 12, the corner pixel has qx = qy = 11.5, so dist is 16.26 - 12 = 4.26 and alpha is 0; the
    // pixel halfway down the left edge has dist -0.5 and alpha 1.
    auto tex = std::make_shared<RenderTexture>(w, h);
    uint32_t* px = tex->Pixels();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            float qx = std::fabs(fx - w * 0.5f) - (w * 0.5f - radius);
            float qy = std::fabs(fy - h * 0.5f) - (h * 0.5f - radius);
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            float dist = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
            float a = Mathf::Clamp01(0.5f - dist);
            // With an outline of 4, a pixel 3 inside the edge keeps shade 1 and one 10 inside gets
            // 0.82. Without an outline the whole shape is white.
            float shade = 1.0f;
            // An outlined sprite is lighter at its rim, so tinted panels get a soft frame.
            if (outline > 0) shade = dist > -outline ? 1.0f : 0.82f;
            px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                RenderTexture::Pack({shade, shade, shade, a});
        }
    }
    return tex;
}

std::shared_ptr<RenderTexture> LoadPng(const std::string& file, const std::string& where) {
    auto path = Resources::Find(file);
    if (!path)
        throw ContentError(where + ": file \"" + file + "\" not found in the content folder");
    SDL_Surface* loaded = IMG_Load(path->string().c_str());
    if (!loaded)
        throw ContentError(where + ": file \"" + file + "\" is not a picture: " + IMG_GetError());
    // The row copy below counts on four bytes a pixel, so whatever format the file had is
    // converted first. The loaded surface is freed before the result is checked, so a failed
    // conversion does not leak it.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) throw ContentError(where + ": file \"" + file + "\" could not be converted");
    auto tex = std::make_shared<RenderTexture>(s->w, s->h);
    SDL_LockSurface(s);
    // Copied row by row because a surface's pitch may include padding, while the texture's rows
    // follow each other without gaps.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(tex->Pixels() + static_cast<size_t>(y) * static_cast<size_t>(s->w),
                    static_cast<const uint8_t*>(s->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    static_cast<size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return tex;
}

int ReadInt(const Json& j, const std::string& where, const char* field, int lo, int hi) {
    // The type is tested first, so that a text or a fraction gives this message and not the JSON
    // library's own error. Both limits are allowed values.
    if (!j.is_number_integer() || j.get<int>() < lo || j.get<int>() > hi)
        throw ContentError(where + ": " + field + " must be a whole number from " +
                           std::to_string(lo) + " to " + std::to_string(hi));
    return j.get<int>();
}

}  // namespace

// A document without a "sprites" key leaves the table as it is.
void Sprites::Load(const Json& json, const std::string& fileName) {
    if (!json.contains("sprites")) return;
    const Json& table = json["sprites"];
    if (!table.is_object()) throw ContentError(fileName + ": sprites must be an object");
    for (auto it = table.begin(); it != table.end(); ++it) {
        const std::string where = fileName + ": sprite \"" + it.key() + "\"";
        const Json& e = it.value();
        if (!e.is_object()) throw ContentError(where + " must be an object");
        Sprite s;
        // When an entry has both a file and a generate kind, the file wins.
        if (e.contains("file")) {
            if (!e["file"].is_string()) throw ContentError(where + ": file must be a text");
            s.texture = LoadPng(e["file"].get<std::string>(), where);
        } else if (e.contains("generate")) {
            // A kind that is not text becomes an empty string, which matches neither shape and
            // ends in the error below.
            std::string kind = e["generate"].is_string() ? e["generate"].get<std::string>() : "";
            int w = e.contains("width") ? ReadInt(e["width"], where, "width", 1, 1024) : 64;
            int h = e.contains("height") ? ReadInt(e["height"], where, "height", 1, 1024) : w;
            if (kind == "roundedRect") {
                // A given radius may reach half the shorter side: 40 x 20 allows up to 10.
                int radius = e.contains("radius")
                                 ? ReadInt(e["radius"], where, "radius", 0, std::min(w, h) / 2)
                                 : 12;
                int outline =
                    e.contains("outline") ? ReadInt(e["outline"], where, "outline", 0, 64) : 0;
                s.texture =
                    RoundedRect(w, h, static_cast<float>(radius), static_cast<float>(outline));
            } else if (kind == "circle") {
                // Half the shorter side as radius makes a true circle only when the sides are
                // equal; 64 x 32 gives a bar with round ends.
                s.texture = RoundedRect(w, h, static_cast<float>(std::min(w, h)) * 0.5f, 0);
            } else {
                throw ContentError(where + ": generate must be \"roundedRect\" or \"circle\"");
            }
        } else {
            throw ContentError(where + ": needs a file or a generate kind");
        }
        // Read after the texture exists, because its longer side is the upper limit for the
        // border.
        if (e.contains("border")) {
            const Json& b = e["border"];
            if (!b.is_array() || b.size() != 4)
                throw ContentError(where + ": border must be [left, bottom, right, top]");
            for (size_t i = 0; i < 4; ++i)
                s.border[i] = ReadInt(b[i], where, "border", 0,
                                      std::max(s.texture->Width(), s.texture->Height()));
        }
        if (e.contains("pixelsPerUnit")) {
            if (!e["pixelsPerUnit"].is_number() || e["pixelsPerUnit"].get<float>() <= 0)
                throw ContentError(where + ": pixelsPerUnit must be a number above 0");
            s.pixelsPerUnit = e["pixelsPerUnit"].get<float>();
        }
        // Stored only once all its fields have passed, so a bad entry does not replace an earlier
        // sprite of the same name; a good one does.
        Table()[it.key()] = std::move(s);
    }
}

// The pointer stays valid while other names are added, since unordered_map does not move its
// elements, but not after Remove or Clear drops the entry. Registering the same name again changes
// the sprite it points to.
const Sprite* Sprites::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& t = Table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

// Replaces the whole entry, so a border or scale loaded earlier under this name goes back to the
// defaults.
void Sprites::RegisterTexture(const std::string& name, std::shared_ptr<RenderTexture> texture) {
    Sprite s;
    s.texture = std::move(texture);
    Table()[name] = std::move(s);
}

void Sprites::Remove(const std::string& name) {
    Table().erase(name);
}

// Textures that other owners still share live on; only the table's references are dropped.
void Sprites::Clear() {
    Table().clear();
}

}  // namespace engine
