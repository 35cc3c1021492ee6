#pragma once
// Units and recorders for the combat tests: the floating texts, camera shakes and effects that
// combat asks for are recorded instead of shown.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle_ui/ITextController.h"
#include "combat/BaseUnit.h"
#include "combat/BuffPreset.h"
#include "combat/ICameraShaker.h"
#include "combat/IEffectsPool.h"
#include "combat/ParamsManager.h"
#include "combat/SkinController.h"
#include "combat/UnitMover.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Templates.h"
#include "platform/testing/EngineFixture.h"
#include "services/Localizator.h"

namespace CombatTests {

using namespace Game;
using HitInfo = Destroyable::HitInfo;
using HitSource = Destroyable::HitSource;

// All overloads write to one list in call order. Numbers are told apart by kind, while plain texts
// use their own words as the kind and leave the value at 0.
struct TextRecorder : UI::ITextController {
    struct Shown {
        std::string kind;  // "damage", "heal" or the text
        float value = 0;
        ElementType element = ElementType::Physic;
        bool critical = false;
    };
    std::vector<Shown> shown;
    void Show(engine::Transform&, float value, ElementType element, bool isCritical) override {
        shown.push_back({"damage", value, element, isCritical});
    }
    void ShowHeal(engine::Transform&, float value) override { shown.push_back({"heal", value}); }
    void Show(engine::Transform&, const std::string& text, ElementType element) override {
        shown.push_back({text, 0, element});
    }
    void Show(engine::Transform&, const std::string& text, engine::Color, float, float,
              float) override {
        // Colour and timing are dropped; element and critical keep their defaults.
        shown.push_back({text, 0});
    }
};

struct ShakeRecorder : ICameraShaker {
    int critical = 0;
    void ShowCriticalHit() override { ++critical; }
};

// Shows effects as plain objects named after their template.
struct EffectsRecorder : IEffectsPool {
    std::vector<std::string> shown;
    int hidden = 0;
    engine::GameObject* Show(const engine::TemplateRef& effect, engine::Vector3 position) override {
        shown.push_back(effect.Name());
        // A real object is returned, so callers can attach or move it as they would a pooled
        // effect.
        engine::GameObject& go = engine::GameObject::Create(effect.Name());
        go.GetTransform().SetPosition(position);
        return &go;
    }
    void Hide(engine::GameObject& effect) override {
        ++hidden;
        // Only deactivated, not destroyed: the object can still be inspected after it was hidden.
        effect.SetActive(false);
    }
};

// Does not call the base Kick, so a recorded kick never pushes the unit and KickForce stays 0.
struct MoverRecorder : UnitMover {
    std::vector<std::pair<float, engine::Vector3>> kicks;
    void Kick(float force, engine::Vector3 direction) override {
        kicks.push_back({force, direction});
    }
};

// Keeps the order of animation types but not the movement value passed with them.
struct SkinRecorder : SkinController {
    std::vector<AnimationType> played;
    void Play(AnimationType type, engine::Vector2) override { played.push_back(type); }
};

class CombatTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UI::ITextController::SetCurrent(&texts);
        // Shown texts read "<key>", whatever the machine's language.
        Tollvane::Localizator::LoadTable("Key\tEnglish\ndodge\t<dodge>\nresist\t<resist>\n");
        ICameraShaker::SetCurrent(&shakes);
        IEffectsPool::SetCurrent(&effects);
    }
    void TearDown() override {
        // The services are unset before the base class tears down, so nothing that runs there can
        // reach a recorder.
        UI::ITextController::SetCurrent(nullptr);
        Tollvane::Localizator::Reset();
        ICameraShaker::SetCurrent(nullptr);
        IEffectsPool::SetCurrent(nullptr);
        EngineTest::TearDown();
    }

    // A unit initialised with authored maxima.
    BaseUnit& MakeUnit(float health, float shield = 0, int team = 1, const char* name = "Unit") {
        engine::GameObject& go = engine::GameObject::Create(name);
        BaseUnit& unit = go.AddComponent<BaseUnit>();
        // Maxima and team are set before Init, so Init already works with them.
        unit.Health.SetMax(health);
        unit.Shield.SetMax(shield);
        unit.SetTeam(team);
        unit.Init();
        // The unit belongs to its game object; tests hold only a reference.
        return unit;
    }
    static HitInfo MakeHit(Destroyable& target, float damage, HitSource source,
                           Destroyable* sender = nullptr) {
        // Target and sender go in through the constructor and the source is set afterwards;
        // without a sender the hit has none.
        HitInfo hit(&target, damage, sender);
        hit.Source = source;
        return hit;
    }
    static std::shared_ptr<BuffPreset> Preset(bool stackable, bool timeLimited = true) {
        // Each call makes a separate preset. Tests about stacking or renewal therefore create one
        // and pass it to several buffs.
        auto p = std::make_shared<BuffPreset>();
        p->Stackable = stackable;
        p->TimeLimited = timeLimited;
        return p;
    }
    int CountShown(const std::string& kind) const {
        int n = 0;
        // Each match adds 1, since the comparison converts to 0 or 1. Localised texts are counted
        // by their shown form, such as "<dodge>".
        for (const auto& s : texts.shown) n += s.kind == kind;
        return n;
    }

    TextRecorder texts;
    ShakeRecorder shakes;
    EffectsRecorder effects;
};

}  // namespace CombatTests
