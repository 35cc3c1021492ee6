/*
 * Turns the authored JSON into a table of 32 layer names and a symmetric matrix of which layers
 * meet. Parsing reads the names first, because the ignore pairs may refer to layers by name, then
 * clears the matrix bits for each pair. The first bad entry throws, so a caller never receives
 * half-read settings.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/core/Resources.h"

namespace engine {

PhysicsSettings::PhysicsSettings() {
    layerNames[0] = "Default";
    collisionMask.fill(0xFFFFFFFFu);
}

// Writes both directions so the matrix stays symmetric: for layers 2 and 5 it changes bit 5 of row
// 2 and bit 2 of row 5. A layer outside 0..31 changes nothing.
void PhysicsSettings::SetCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    uint32_t ba = 1u << a, bb = 1u << b;
    if (collide) {
        collisionMask[a] |= bb;
        collisionMask[b] |= ba;
    } else {
        collisionMask[a] &= ~bb;
        collisionMask[b] &= ~ba;
    }
}

int PhysicsSettings::NameToLayer(const std::string& name) const {
    // Unnamed layers hold an empty string, so without this check an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (layerNames[i] == name) return i;
    return -1;
}

PhysicsSettings PhysicsSettings::Parse(const Json& json, const std::string& file) {
    auto fail = [&](const std::string& entry, const std::string& what) {
        throw ContentError(file + ": " + entry + ": " + what);
    };
    if (!json.is_object()) fail("(root)", "expected an object");
    PhysicsSettings s;
    // Drops the constructor's "Default", so the file can give that name to a layer without
    // tripping the duplicate check.
    s.layerNames.fill("");
    if (json.contains("layers")) {
        const Json& layers = json["layers"];
        if (!layers.is_object()) fail("layers", "expected an object of layer number to name");
        for (auto it = layers.begin(); it != layers.end(); ++it) {
            int layer = -1;
            try {
                size_t used = 0;
                layer = std::stoi(it.key(), &used);
                // stoi stops at the first character that is not part of the number: "3x" gives 3
                // with one of two characters used, and is rejected here.
                if (used != it.key().size()) layer = -1;
            } catch (const std::exception&) {
                // stoi throws on text without a number or with one too large for int; both become
                // the range error below.
                layer = -1;
            }
            if (layer < 0 || layer > 31) fail("layers." + it.key(), "layer number must be 0..31");
            if (!it.value().is_string() || it.value().get<std::string>().empty())
                fail("layers." + it.key(), "name must be a non-empty text");
            std::string name = it.value().get<std::string>();
            if (s.NameToLayer(name) >= 0)
                fail("layers." + it.key(), "name \"" + name + "\" is used twice");
            s.layerNames[layer] = name;
        }
    }
    if (s.layerNames[0].empty()) s.layerNames[0] = "Default";
    if (json.contains("ignore")) {
        const Json& ignore = json["ignore"];
        if (!ignore.is_array()) fail("ignore", "expected an array of layer pairs");
        for (size_t i = 0; i < ignore.size(); ++i) {
            std::string entry = "ignore[" + std::to_string(i) + "]";
            const Json& pair = ignore[i];
            if (!pair.is_array() || pair.size() != 2)
                fail(entry, "expected a pair [layerA, layerB]");
            int l[2];
            for (size_t k = 0; k < 2; ++k) {
                std::string field = entry + "[" + std::to_string(k) + "]";
                if (pair[k].is_number_integer()) {
                    l[k] = pair[k].get<int>();
                    if (l[k] < 0 || l[k] > 31) fail(field, "layer must be 0..31");
                } else if (pair[k].is_string()) {
                    l[k] = s.NameToLayer(pair[k].get<std::string>());
                    if (l[k] < 0)
                        fail(field, "no layer is named \"" + pair[k].get<std::string>() + "\"");
                } else {
                    fail(field, "expected a layer number or name");
                }
            }
            // The matrix starts with every layer meeting every other, so a pair only has to clear
            // its bits, and listing it twice does no harm.
            s.SetCollision(l[0], l[1], false);
        }
    }
    return s;
}

PhysicsSettings PhysicsSettings::Load() {
    return Parse(Resources::LoadJson(ContentPath), std::string(ContentPath) + ".json");
}

}  // namespace engine
