/*
 * Keeps the list of zones one destroyable stands in and, when it dies, has each of them drop it.
 */
#include "weapons/ZoneTargetLink.h"

#include "combat/Destroyable.h"
#include "platform/scene/GameObject.h"
#include "weapons/Zone.h"

namespace Game {

ZoneTargetLink& ZoneTargetLink::Of(Destroyable& target) {
    engine::GameObject& go = target.GetGameObject();
    if (ZoneTargetLink* link = go.GetComponent<ZoneTargetLink>()) return *link;
    ZoneTargetLink& link = go.AddComponent<ZoneTargetLink>();
    link.zones.reserve(16);
    link.walk.reserve(16);
    // Bound just when the component is new, so repeated calls don't make one death run the handler
    // twice.
    target.OnDie.AddListener(
        engine::Event<Destroyable*, Destroyable*>::Listener::Bind(&link, &ZoneTargetLink::OnDie));
    return link;
}

void ZoneTargetLink::Add(Zone& zone) {
    zones.emplace_back(&zone);
}

void ZoneTargetLink::Remove(const Zone& zone) {
    for (size_t i = 0; i < zones.size(); ++i)
        if (zones[i].Get() == &zone) {
            zones.erase(zones.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void ZoneTargetLink::OnDie(Destroyable* victim, Destroyable*) {
    if (!victim) return;
    // The loop runs over a copy because RemoveTarget may lead back to Remove, which would shift
    // zones under it.
    walk.assign(zones.begin(), zones.end());
    for (const auto& handle : walk)
        if (Zone* zone = handle.Get()) zone->RemoveTarget(*victim);
    std::erase_if(zones, [](const engine::Handle<Zone>& h) { return !h; });
}

}  // namespace Game
