#pragma once

#include <string>

#include "combat/Destroyable.h"
#include "combat/Health.h"
#include "combat/Shield.h"
#include "platform/core/Event.h"

namespace Game {

// How the health bar shows the object.
enum class HealthBarMode : int32_t { NoBar = 0, OnInit = 1, OnHit = 2, Boss = 3 };

// A destroyable with health and a shield: units and deployable shields.
class Alive : public Destroyable {
public:
    // (the healed object, the healer or none, the amount)
    engine::Event<Alive*, Destroyable*, float> OnHeal;

    Game::Health Health;
    Game::Shield Shield;

    const char* TypeName() const override { return "Alive"; }

    bool IsActive() const override { return isActive && IsAlive(); }
    virtual bool IsVisible() const { return isVisible; }
    virtual void SetIsVisible(bool visible) { isVisible = visible; }
    virtual void Heal(float heal, Destroyable* from, bool overHealth = false);

    void Init() override;
    float Hit(HitInfo& hitInfo) override;
    void Die(Destroyable* from) override;

    bool IsAlive() const { return !Health.IsEmpty(); }
    const std::string& Name() const { return name; }
    Game::HealthBarMode HealthBarMode() const { return healthBarMode; }

    Game::HealthBarMode healthBarMode = Game::HealthBarMode::OnInit;
    // Shown on every hit that does not kill; empty for none.
    engine::TemplateRef hitEffect;
    std::string name;

protected:
    bool isVisible = true;

private:
    // Logs the first non-finite amount this object is given; later ones are ignored quietly.
    void ReportBadAmount(const char* what, float amount);
    bool reportedBadAmount = false;
};

}  // namespace Game
