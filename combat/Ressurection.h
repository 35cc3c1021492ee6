#pragma once
// Brings the dead hero back: re-initialised, with a short-lived shield round it that turns away
// every sourced hit, and an effect. One per battle scene; it dies with the scene.

#include "core/SingletonBehaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/templates/TemplateRef.h"

namespace Game {

class Destroyable;
class ShieldObject;

class Ressurection : public Default::SingletonBehaviour<Ressurection> {
public:
    const char* TypeName() const override { return "Ressurection"; }
    bool Destroyable() const override { return true; }

    engine::TemplateRef effectPrefab;
    // A ShieldObject template.
    engine::TemplateRef shieldPrefab;
    // Seconds of real time the shield stands.
    float shieldTimer = 2;

    void Ressurect(Game::Destroyable* target);

private:
    // Holds the shield by handle: a shield already gone (a room change) is left alone.
    engine::Routine ShieldDown(engine::Handle<ShieldObject> shield, float seconds);
};

}  // namespace Game
