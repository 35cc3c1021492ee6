#pragma once
// Every kill heals the hero by a share of the victim's health.

#include "combat/Destroyable.h"
#include "perks/OnKillPerk.h"
#include "platform/templates/TemplateRef.h"

namespace Data::Perks {

class SoulEaterPerk : public OnKillPerk {
public:
    float healValue = 0.05f;
    engine::TemplateRef killEffectPrefab;
    engine::TemplateRef healEffectPrefab;

    void OnKillAction(Game::Destroyable* dead, Game::Destroyable* killer) override;
};

}  // namespace Data::Perks
