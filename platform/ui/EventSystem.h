#pragma once
// Routes pointers to UI elements.
//
// A press goes to the topmost element under the pointer whose graphic is a raycast target, on
// an active object, inside every clip rectangle above it and under no canvas group that lets
// pointers through. From there the press, click and drag events climb to the nearest handler.
// A press that moves less than the drag threshold and lifts over the element that took it is a
// click; once it moves further it becomes a drag and no click follows.
//
// Pointers come from Input (which raises them during the input phase) or are injected directly
// by tests through the Inject functions or the path helpers of UiDriver.h.

#include <map>
#include <memory>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/ui/PointerEventData.h"

namespace engine::ui {

class EventSystem final : public EngineSystem {
public:
    EventSystem() = default;
    ~EventSystem() override;

    // The engine's event system, or null.
    static EventSystem* Find();
    // Adds Input (if missing) and an event system listening to it; returns the event system.
    static EventSystem& Install(Engine& engine);
    void ListenTo(Input& input);

    // Screen pixels a press must travel before it counts as a drag.
    float dragThreshold = 10;

    // Immediate dispatch, as if the pointer had just changed.
    void InjectPointerDown(int pointerId, Vector2 screenPosition);
    void InjectPointerMove(int pointerId, Vector2 screenPosition);
    void InjectPointerUp(int pointerId, Vector2 screenPosition);
    void Inject(const PointerInput& input);

    // The element a press at this point would hit (null over nothing).
    GameObject* RaycastTop(Vector2 screenPosition) const;
    // The nearest object from this one upwards with an enabled component of role T.
    template <class T>
    static GameObject* FindHandler(GameObject* from);
    bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) > 0; }
    // The press state of a pointer that is down (null otherwise).
    const PointerEventData* Pointer(int pointerId) const;

private:
    void OnPointer(const PointerInput& input);
    void Down(PointerEventData& p);
    void Move(PointerEventData& p);
    void Up(PointerEventData& p);

    std::map<int, PointerEventData> pointers_;
    std::weak_ptr<const int> inputLife_;
    Input* input_ = nullptr;
};

template <class T>
GameObject* EventSystem::FindHandler(GameObject* from) {
    for (GameObject* g = from; g;
         g = g->GetTransform().Parent() ? &g->GetTransform().Parent()->GetGameObject() : nullptr) {
        if (!g->ActiveInHierarchy()) continue;
        for (const auto& c : g->Components())
            if (dynamic_cast<T*>(c.get()) && c->IsActiveAndEnabled()) return g;
    }
    return nullptr;
}

}  // namespace engine::ui
