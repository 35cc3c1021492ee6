#pragma once
// Templates: authored object trees in content/templates/<name>.json, and Instantiate.
//
// The JSON form of an object (a template file is one object, its root):
//   {
//     "name": "Slime",                      // default: the file name (children: "GameObject")
//     "active": true,                       // default true
//     "layer": 8, "tag": "Enemy",           // defaults 0 and ""
//     "position": [0, 0, 0],                // local; default zero
//     "rotation": [0, 90, 0],               // local Euler degrees; default zero
//     "scale": [1, 1, 1],                   // local; default one
//     "components": [
//       {"type": "Health", "enabled": true, "fields": {
//          "maxHealth": 100,
//          "tint": "#FF8800",
//          "bar": "Body/Bar",                              // object path from the root ("." is
//          "gun": {"object": "Body/Gun", "component": "Gun"}, //  the root itself); null for none
//          "bullet": "Bullets/Slime",                      // another template, by name
//          "preset": "Data/Enemies/SlimePreset"            // an asset, by content path
//       }}
//     ],
//     "children": [ {"name": "Body", ...} ],
//     "template": "Parts/Hat"               // optional: this object is a copy of that template,
//   }                                       //  renamed, moved and extended by the keys beside it
//
// Field values: true/false, numbers (whole ones for integers and enums), texts, [x, y] and
// [x, y, z] vectors, rotations as Euler degrees [x, y, z], colours as "#RRGGBB", "#RRGGBBAA" or
// [r, g, b(, a)], lists [...], registered structs {"field": value, ...}. A copy of another
// template ("template") may be renamed, moved, switched off and given more components and
// children; the fields of the components it brings cannot be changed from here.
//
// Every field value is checked when the template loads; a mistake throws TemplateError naming
// the file, the object path and the field. Fields left out keep the component's defaults.
// A copy is built whole under an inactive root, fields and references in place, before any
// Awake or OnEnable of it runs.

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Json.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Template.h"
#include "platform/templates/TemplateRef.h"

namespace engine {

class Templates {
public:
    // The template "name" (content/templates/<name>.json), loaded and checked once, then cached.
    // Throws TemplateError when it is missing or broken.
    static TemplateRef Get(const std::string& name);
    // As Get, but empty when there is no such file; a broken one is logged and gives empty.
    static TemplateRef TryGet(const std::string& name);
    static bool Exists(const std::string& name);
    // A template from JSON in hand (tools, tests); not cached. "file" names it in errors.
    static TemplateRef FromJson(const Json& json, const std::string& file);
    // Forgets every loaded template. References still held elsewhere read as broken afterwards.
    static void ClearCache();

    static std::string ContentPath(const std::string& name) { return "templates/" + name; }
};

// A live copy of a template under parent (a root of the creation scene when null), placed as the
// template's root says or at a world position and rotation.
GameObject& Instantiate(const TemplateRef& source, Transform* parent = nullptr);
GameObject& Instantiate(const TemplateRef& source, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
template <class T>
T& Instantiate(const TemplateOf<T>& source, Transform* parent = nullptr) {
    source.Root();  // throws before anything is built when the root has no T
    return *Instantiate(static_cast<const TemplateRef&>(source), parent).template GetComponent<T>();
}
template <class T>
T& Instantiate(const TemplateOf<T>& source, Vector3 position, Quaternion rotation,
               Transform* parent = nullptr) {
    source.Root();
    return *Instantiate(static_cast<const TemplateRef&>(source), position, rotation, parent)
                .template GetComponent<T>();
}

// A copy of a live object tree, made through the registered fields. References to objects inside
// the copied tree follow to the copy; references outside it are kept. The copy has the source's
// names. A component of an unregistered type on the source is a TemplateError (nothing is made).
GameObject& Instantiate(const GameObject& source, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& source, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
namespace detail {
// Copies the component's object tree; returns the copy of the component.
Component& InstantiateCopyOf(const Component& source, Transform* parent);
// Builds one authored object tree as a root of scene. The root is left inactive until the end,
// then takes its authored flag. rootOut sees the root as soon as it exists (before fields).
GameObject& BuildObjectTree(const Json& node, const std::string& file, Scene& scene,
                            const std::string& defaultName, Handle<GameObject>* rootOut = nullptr);
}  // namespace detail

// Copies the component's object and returns the copy's matching component.
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T& Instantiate(const T& source, Transform* parent = nullptr) {
    return dynamic_cast<T&>(detail::InstantiateCopyOf(source, parent));
}

}  // namespace engine
