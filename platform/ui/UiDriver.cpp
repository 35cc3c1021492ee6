/*
 * Turns an object path into a screen point and injects pointer events there. Click and Drag share
 * one route: get the event system, resolve an active target, take the centre of its visible
 * rectangle, raycast to see what lies under the pointer, then inject the press and the release.
 * The raycast decides the return value and the warning, not whether the events are sent.
 * PointerDown, PointerMove and PointerUp skip the lookup and forward to the event system.
 */
#include "platform/ui/UiDriver.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

namespace {

// The id the driver presses with; it stays clear of the mouse and real fingers.
constexpr int kDriverPointer = 1000;

std::string PathOf(const GameObject* g) {
    if (!g) return "nothing";
    std::string path = g->Name();
    for (Transform* t = g->GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return "\"" + path + "\"";
}

// The press reached the target: it hit the target, a part of it, or the element it belongs to
// (a label without a raycast target passes presses to its button). Anything else covers it.
bool Within(const GameObject* hit, const GameObject& target) {
    return hit && (hit == &target || hit->GetTransform().IsChildOf(target.GetTransform()) ||
                   target.GetTransform().IsChildOf(hit->GetTransform()));
}

EventSystem* RequireEventSystem(const char* what, std::string_view path) {
    EventSystem* es = EventSystem::Find();
    if (!es)
        Log::Warning(std::string("ui::") + what + "(\"" + std::string(path) +
                     "\"): no event system was installed");
    return es;
}

// Find also returns inactive objects, so a missing object and an inactive one get different
// warnings here; both give the caller null.
GameObject* RequireActive(const char* what, std::string_view path) {
    GameObject* g = Find(path);
    if (!g)
        Log::Warning(std::string("ui::") + what + "(\"" + std::string(path) +
                     "\"): no such object");
    else if (!g->ActiveInHierarchy())
        Log::Warning(std::string("ui::") + what + "(\"" + std::string(path) + "\"): inactive");
    else
        return g;
    return nullptr;
}

}  // namespace

GameObject* Find(std::string_view path) {
    Engine* e = Engine::TryGet();
    if (!e || path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    // "Canvas/Window/Ok" splits into "Canvas" and "Window/Ok". Without a slash the whole path is
    // the root name and rest stays empty, which makes the root itself the answer.
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (Scene* s : e->Scenes().LoadedScenes())
        for (GameObject* root : s->RootObjects()) {
            if (root->Name() != rootName || root->IsDestroyRequested()) continue;
            if (rest.empty()) return root;
            // A root that has the right name but lacks the child does not end the search, since a
            // later root or scene may share the name.
            if (Transform* t = root->GetTransform().Find(rest)) return &t->GetGameObject();
        }
    return nullptr;
}

bool ScreenCenter(std::string_view path, Vector2& out) {
    GameObject* g = Find(path);
    RectTransform* rt = g ? g->GetComponent<RectTransform>() : nullptr;
    if (!rt) return false;
    // Layout groups may still have to place this element, so layouts are rebuilt before its
    // rectangle is read.
    RebuildLayouts();
    Rect r = rt->ScreenRect();
    for (Transform* t = g->GetTransform().Parent(); t; t = t->Parent()) {
        GameObject& a = t->GetGameObject();
        RectMask* m = a.GetComponent<RectMask>();
        RectTransform* art = a.GetComponent<RectTransform>();
        // Each enabled mask on an ancestor cuts the rectangle further, so the centre is taken from
        // what remains after nested clipping.
        if (m && m->IsActiveAndEnabled() && art) r = Rect::Intersect(r, art->ScreenRect());
    }
    if (r.width <= 0 && r.height <= 0) return false;
    out = r.Center();
    return true;
}

bool Click(std::string_view path) {
    EventSystem* es = RequireEventSystem("Click", path);
    GameObject* target = es ? RequireActive("Click", path) : nullptr;
    Vector2 at;
    if (!target) return false;
    if (!ScreenCenter(path, at)) {
        Log::Warning("ui::Click(\"" + std::string(path) + "\"): no visible rectangle");
        return false;
    }
    GameObject* hit = es->RaycastTop(at);
    GameObject* handler = EventSystem::FindHandler<IPointerClickHandler>(hit);
    // Decided before anything is injected, because the handlers that run on the press may change
    // the scene.
    bool ok = Within(hit, *target) && handler;
    if (!ok)
        Log::Warning("ui::Click(\"" + std::string(path) + "\"): the pointer hits " + PathOf(hit) +
                     (handler ? "" : ", which takes no click"));
    // Sent even when ok is false: whatever covers the target receives the press, as it would from
    // a finger.
    es->InjectPointerDown(kDriverPointer, at);
    es->InjectPointerUp(kDriverPointer, at);
    return ok;
}

bool Drag(std::string_view path, Vector2 from, Vector2 to, int steps) {
    EventSystem* es = RequireEventSystem("Drag", path);
    GameObject* target = es ? RequireActive("Drag", path) : nullptr;
    Vector2 center;
    if (!target || !ScreenCenter(path, center)) return false;
    GameObject* hit = es->RaycastTop(center + from);
    bool ok = Within(hit, *target);
    if (!ok)
        Log::Warning("ui::Drag(\"" + std::string(path) + "\"): the pointer hits " + PathOf(hit));
    // At least one move is sent, and the division below cannot be by zero.
    if (steps < 1) steps = 1;
    es->InjectPointerDown(kDriverPointer, center + from);
    // From {0, 0} to {0, 120} in 8 steps the pointer moves 15 pixels at a time. The last step has
    // i equal to steps and so lands on the point of release.
    for (int i = 1; i <= steps; ++i)
        es->InjectPointerMove(kDriverPointer,
                              center + from + (to - from) * (static_cast<float>(i) / steps));
    es->InjectPointerUp(kDriverPointer, center + to);
    return ok;
}

void PointerDown(Vector2 p, int id) {
    if (EventSystem* es = RequireEventSystem("PointerDown", "")) es->InjectPointerDown(id, p);
}
void PointerMove(Vector2 p, int id) {
    if (EventSystem* es = RequireEventSystem("PointerMove", "")) es->InjectPointerMove(id, p);
}
void PointerUp(Vector2 p, int id) {
    if (EventSystem* es = RequireEventSystem("PointerUp", "")) es->InjectPointerUp(id, p);
}

}  // namespace engine::ui
