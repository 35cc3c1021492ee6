#pragma once
// A damage zone that heals its sender by what each tick actually took.

#include "weapons/DamageZone.h"

namespace Game {

class VampiricZone : public DamageZone {
public:
    SF_TYPE_NAME()

    engine::TemplateRef drainEffectPrefab;

    void MakeDamage() override;
};

}  // namespace Game
