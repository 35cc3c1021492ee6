#pragma once
// A reference to an authored template (content/templates/<name>.json), as component and asset
// fields hold it. Two references are equal when they name the same loaded template, so pools can
// key their lists by template.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/scene/GameObject.h"
#include "platform/templates/TemplateError.h"

namespace engine {

class Template;

class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::shared_ptr<Template> t) : template_(std::move(t)) {}

    explicit operator bool() const { return template_ != nullptr; }
    // The template's name ("Enemies/Slime"); "" for an empty reference.
    const std::string& Name() const;
    // The object tree the template was built into. It belongs to no loaded scene, so it never
    // runs; read its components for tuning values and copy it with Instantiate. Throws
    // TemplateError for an empty reference or a template that failed to load.
    const GameObject& Prototype() const;
    // Whether Prototype() has a tree to give (false while a template naming itself is being
    // built, and for broken or empty references).
    bool HasPrototype() const;

    bool operator==(const TemplateRef& o) const { return template_ == o.template_; }
    bool operator<(const TemplateRef& o) const { return template_ < o.template_; }
    const std::shared_ptr<Template>& Get() const { return template_; }

private:
    std::shared_ptr<Template> template_;
};

// A template whose root carries a T; checked when the reference is read from content.
template <class T>
class TemplateOf : public TemplateRef {
public:
    TemplateOf() = default;
    explicit TemplateOf(TemplateRef r) : TemplateRef(std::move(r)) {}
    // The T on the template's root (for tuning values; never changed).
    const T& Root() const {
        const T* t = Prototype().template GetComponent<T>();
        if (!t)
            throw TemplateError("templates/" + Name() + ".json", "", "",
                                "the template's root has no " + std::string(typeid(T).name()));
        return *t;
    }
};

}  // namespace engine

template <>
struct std::hash<engine::TemplateRef> {
    size_t operator()(const engine::TemplateRef& r) const noexcept {
        return std::hash<const void*>()(r.Get().get());
    }
};
template <class T>
struct std::hash<engine::TemplateOf<T>> : std::hash<engine::TemplateRef> {};
