/*
 * Builds canvases and child elements with a RectTransform already attached, so RectOf finds one on
 * whatever these two functions return.
 */
#include "platform/ui/Elements.h"

#include <stdexcept>

namespace engine::ui {

GameObject& CreateCanvas(std::string name, int sortingOrder) {
    GameObject& g = GameObject::Create(std::move(name));
    g.AddComponent<RectTransform>();
    g.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return g;
}

GameObject& CreateElement(std::string name, GameObject& parent) {
    GameObject& g = GameObject::Create(std::move(name), &parent.GetTransform());
    g.AddComponent<RectTransform>();
    return g;
}

RectTransform& RectOf(GameObject& element) {
    RectTransform* rt = element.GetComponent<RectTransform>();
    // Throws and names the element, since a function that returns a reference has no way to say
    // there is none.
    if (!rt) throw std::logic_error("\"" + element.Name() + "\" has no RectTransform");
    return *rt;
}

}  // namespace engine::ui
