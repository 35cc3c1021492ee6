#pragma once
// Small helpers shared by the whole game.

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Vector2Int.h"
#include "core/Vector3Int.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/templates/Templates.h"

namespace Tollvane::Helpers::Extensions {

// The non-negative remainder. A period of -1 (or 0, which has no remainder) gives 0.
int Mod(int value, int period);

// "Enemy(3)" with postfix "7" becomes "Enemy(7)"; with an empty postfix, "Enemy".
void SetNamePostfix(engine::GameObject& object, const std::string& postfix);
void SetNamePostfix(engine::Component& component, const std::string& postfix);
std::string WithNamePostfix(const std::string& name, const std::string& postfix);

// An element at a uniformly drawn index; a default value (none) for an empty list.
template <class T>
T GetRandom(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

template <class T>
void Shuffle(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        int j = engine::Random::Range(0, n);
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
}

// Rows of menu fields and buttons: the index-th active T under parent (parent included), cloning
// the first one under its own parent until there are enough. The cache is filled on first use.
template <class T>
T* GetChildOrClone(engine::Transform& parent, int index, std::optional<std::vector<T*>>& cache) {
    if (!cache) cache = parent.GetGameObject().GetComponentsInChildren<T>(false);
    std::vector<T*>& list = *cache;
    if (index < 0 || list.empty()) return nullptr;
    if (index < static_cast<int>(list.size())) return list[static_cast<size_t>(index)];
    T* first = list.front();
    engine::Transform* under = first->GetTransform().Parent();
    T* clone = nullptr;
    while (static_cast<int>(list.size()) <= index) {
        clone = &engine::Instantiate(*first, under);
        list.push_back(clone);
    }
    return clone;
}

// The T on the named child, or none when there is no such child.
template <class T>
T* Find(const engine::Transform& transform, std::string_view name) {
    engine::Transform* child = transform.Find(name);
    return child ? child->GetGameObject().GetComponent<T>() : nullptr;
}

// Adds the listener (when there is an event) and calls it once at once with the values.
template <class... A, class... V>
void AddListener(engine::Event<A...>* event, const typename engine::Event<A...>::Listener& listener,
                 V&&... initialValues) {
    static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 3, "one to three arguments");
    if (event) event->AddListener(listener);
    if (listener) listener(std::forward<V>(initialValues)...);
}

// Turns the angle of from towards to by at most maxRadiansDelta and its length by at most
// maxMagnitudeDelta.
engine::Vector2 RotateTowards(engine::Vector2 from, engine::Vector2 to, float maxRadiansDelta,
                              float maxMagnitudeDelta);

inline engine::Vector2 Div(engine::Vector2 a, engine::Vector2 b) {
    return {a.x / b.x, a.y / b.y};
}
inline engine::Vector2 Div(engine::Vector2 a, Default::Vector2Int b) {
    return {a.x / static_cast<float>(b.x), a.y / static_cast<float>(b.y)};
}
inline engine::Vector3 Div(engine::Vector3 a, engine::Vector3 b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}
inline engine::Vector3 Div(engine::Vector3 a, Default::Vector3Int b) {
    return {a.x / static_cast<float>(b.x), a.y / static_cast<float>(b.y),
            a.z / static_cast<float>(b.z)};
}

inline engine::Vector2 SubX(engine::Vector2 v, float x) {
    return {x, v.y};
}
inline engine::Vector2 SubY(engine::Vector2 v, float y) {
    return {v.x, y};
}
inline engine::Vector3 SubX(engine::Vector3 v, float x) {
    return {x, v.y, v.z};
}
inline engine::Vector3 SubY(engine::Vector3 v, float y) {
    return {v.x, y, v.z};
}
inline engine::Vector3 SubZ(engine::Vector3 v, float z) {
    return {v.x, v.y, z};
}
inline engine::Color SubA(engine::Color c, float a) {
    return {c.r, c.g, c.b, a};
}

inline float GetManhattanDistance(engine::Vector2 a, engine::Vector2 b) {
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}
inline float GetManhattanDistance(engine::Vector3 a, engine::Vector3 b) {
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}
inline float GetManhattanDistance(engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) +
           std::fabs(a.a - b.a);
}

}  // namespace Tollvane::Helpers::Extensions
