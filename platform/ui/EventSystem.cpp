/*
 * Turns raw pointer input into press, drag and click calls on UI components. Input arrives through
 * the pointerChanged listener or the Inject methods and meets in OnPointer, which keeps one
 * PointerEventData per pressed pointer and passes it to Down, Move or Up. These look up the object
 * under the pointer with RaycastTop and call handlers through Execute. A pointer must go down
 * before its moves and releases count.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "platform/scene/SafeCall.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Calls f on every live component of role T of the object; the list is copied first because a
// handler may add or destroy components.
template <class T, class F>
void Execute(GameObject* g, F&& f) {
    if (!g || !g->ActiveInHierarchy()) return;
    std::vector<Handle<Component>> targets;
    for (const auto& c : g->Components())
        if (dynamic_cast<T*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    // An earlier handler may have destroyed or disabled a later target, so each handle is resolved
    // and checked again just before its call.
    for (auto& h : targets) {
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        detail::SafeCall(*c, "pointer event", [&] { f(*dynamic_cast<T*>(c)); });
    }
}

// Searches in the reverse of draw order: children before their parent and the last child first, so
// what is drawn on top is hit first.
GameObject* HitIn(GameObject& g, Vector2 p, bool blocking) {
    if (!g.ActiveInHierarchy()) return nullptr;
    for (const auto& c : g.Components()) {
        auto* cg = dynamic_cast<const CanvasGroup*>(c.get());
        if (!cg || !cg->Enabled()) continue;
        blocking = cg->ignoreParentGroups ? cg->blocksRaycasts : blocking && cg->blocksRaycasts;
    }
    if (RectMask* m = g.GetComponent<RectMask>(); m && m->IsActiveAndEnabled()) {
        RectTransform* rt = g.GetComponent<RectTransform>();
        // Outside the mask the whole subtree is out of reach, the masked object itself included.
        if (rt && !rt->ScreenRect().Contains(p)) return nullptr;
    }
    const auto& children = g.GetTransform().Children();
    for (size_t i = children.size(); i-- > 0;)
        if (GameObject* hit = HitIn(children[i]->GetGameObject(), p, blocking)) return hit;
    // Checked only after the children, because a group further down that ignores its parents can
    // turn blocking back on for its own subtree.
    if (!blocking) return nullptr;
    for (const auto& c : g.Components())
        if (auto* gr = dynamic_cast<const Graphic*>(c.get());
            gr && gr->IsActiveAndEnabled() && gr->raycastTarget && gr->HitTest(p))
            return &g;
    return nullptr;
}

}  // namespace

EventSystem::~EventSystem() {
    // input_ is a plain pointer, so the life token tells whether the Input still exists before it
    // is touched.
    if (input_ && !inputLife_.expired()) input_->pointerChanged.RemoveListenersOf(this);
}

EventSystem* EventSystem::Find() {
    Engine* e = Engine::TryGet();
    return e ? e->GetSystem<EventSystem>() : nullptr;
}

EventSystem& EventSystem::Install(Engine& engine) {
    // Input is installed first, because a new event system subscribes to it at once. A second call
    // returns the system already there and adds no second listener.
    Input& input = Input::Install(engine);
    if (EventSystem* existing = engine.GetSystem<EventSystem>()) return *existing;
    EventSystem& es = engine.AddSystem(std::make_unique<EventSystem>());
    es.ListenTo(input);
    return es;
}

void EventSystem::ListenTo(Input& input) {
    if (input_ && !inputLife_.expired()) input_->pointerChanged.RemoveListenersOf(this);
    input_ = &input;
    inputLife_ = input.LifeToken();
    input.pointerChanged.AddListener(
        Delegate<void(const PointerInput&)>::Bind(this, &EventSystem::OnPointer));
}

void EventSystem::InjectPointerDown(int id, Vector2 pos) {
    Inject({PointerPhase::Down, id, pos});
}
void EventSystem::InjectPointerMove(int id, Vector2 pos) {
    Inject({PointerPhase::Move, id, pos});
}
void EventSystem::InjectPointerUp(int id, Vector2 pos) {
    Inject({PointerPhase::Up, id, pos});
}
void EventSystem::Inject(const PointerInput& input) {
    OnPointer(input);
}

// The result points into pointers_, so it is valid only until that pointer's entry is removed on
// release.
const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

GameObject* EventSystem::RaycastTop(Vector2 screenPosition) const {
    const std::vector<Canvas*>& roots = Canvas::RootsInDrawOrder();
    for (size_t i = roots.size(); i-- > 0;)
        if (GameObject* hit = HitIn(roots[i]->GetGameObject(), screenPosition, true)) return hit;
    return nullptr;
}

void EventSystem::OnPointer(const PointerInput& input) {
    // Positions must reflect this frame's layout before anything is hit.
    RebuildLayouts();
    auto it = pointers_.find(input.pointerId);
    switch (input.phase) {
        case PointerPhase::Down: {
            if (it != pointers_.end()) {
                Up(it->second);  // the release of the previous press was lost
                pointers_.erase(it);
            }
            PointerEventData& p = pointers_[input.pointerId];
            p.pointerId = input.pointerId;
            p.position = input.position;
            Down(p);
            return;
        }
        case PointerPhase::Move:
            if (it == pointers_.end()) return;
            it->second.delta = input.position - it->second.position;
            it->second.position = input.position;
            Move(it->second);
            return;
        case PointerPhase::Up: {
            if (it == pointers_.end()) return;
            it->second.delta = input.position - it->second.position;
            it->second.position = input.position;
            // A release at a new position counts as a move first, so a drag sees the final
            // position before it ends.
            if (it->second.delta != Vector2{}) Move(it->second);
            // Up works on a copy after the entry is erased, so a handler that asks for this
            // pointer finds none, and a new press with the same id from within a handler gets a
            // fresh entry.
            PointerEventData p = it->second;
            pointers_.erase(it);
            Up(p);
            return;
        }
    }
}

void EventSystem::Down(PointerEventData& p) {
    p.pressPosition = p.position;
    p.delta = {};
    p.eligibleForClick = true;
    p.dragging = false;
    // Set before the handlers run, so that OnInitializePotentialDrag can switch it off and have
    // the drag start at the first move.
    p.useDragThreshold = true;
    GameObject* hit = RaycastTop(p.position);
    p.pointerCurrentRaycast = hit;
    p.rawPointerPress = hit;
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    GameObject* click = FindHandler<IPointerClickHandler>(hit);
    // With no down handler, the object that takes the click also takes the press, so it is the one
    // asked about the release.
    p.pointerPress = down ? down : click;
    p.pointerClick = click;
    p.pointerDrag = FindHandler<IDragHandler>(hit);
    Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    Execute<IInitializePotentialDragHandler>(
        p.pointerDrag.Get(),
        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
}

void EventSystem::Move(PointerEventData& p) {
    p.pointerCurrentRaycast = RaycastTop(p.position);
    GameObject* drag = p.pointerDrag.Get();
    if (!drag) return;
    if (!p.dragging) {
        bool far = (p.position - p.pressPosition).Magnitude() >= dragThreshold;
        if (p.useDragThreshold && !far) return;
        p.dragging = true;
        // Once a drag has begun the release no longer clicks, even if the pointer returns to where
        // it started.
        p.eligibleForClick = false;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        // The press moves over to the drag: an element that took only the press lets go.
        if (p.pointerPress.Get() != drag) {
            Execute<IPointerUpHandler>(p.pointerPress.Get(),
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            p.pointerPress.Reset();
        }
    }
    // The handle is read again, since the begin-drag handler may have destroyed the object.
    Execute<IDragHandler>(p.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::Up(PointerEventData& p) {
    GameObject* hit = RaycastTop(p.position);
    p.pointerCurrentRaycast = hit;
    Execute<IPointerUpHandler>(p.pointerPress.Get(),
                               [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    GameObject* clickHere = FindHandler<IPointerClickHandler>(hit);
    // A click needs the press and the release to lead to the same handler, so pressing one button
    // and letting go over another clicks neither.
    if (p.eligibleForClick && clickHere && p.pointerClick.Get() == clickHere)
        Execute<IPointerClickHandler>(clickHere,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    if (p.dragging)
        Execute<IEndDragHandler>(p.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.dragging = false;
}

}  // namespace engine::ui
