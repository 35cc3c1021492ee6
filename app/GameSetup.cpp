#include "app/GameSetup.h"

#include <memory>

#include "combat/CombatTypes.h"
#include "weapons/WeaponTypes.h"
#include "items/ItemCreator.h"
#include "items/PlayerLevelsList.h"
#include "items/Skins.h"
#include "items/UnitLevels.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/FrameRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/templates/Assets.h"
#include "platform/templates/TemplateContent.h"
#include "platform/templates/Templates.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/UiTypes.h"

namespace app {

void RegisterContentTypes() {
    engine::RegisterAnimationTypes();
    engine::RegisterPhysicsTypes();
    engine::ui::RegisterUiTypes();
    Data::RegisterProgressionTypes();
    Game::RegisterCombatTypes();
    Game::RegisterWeaponTypes();
    engine::FrameRenderer::RegisterTypes();
}

void AddSystems(engine::Engine& eng) {
    engine::FrameRenderer::Setup();  // lighting and sprites, with or without a window
    engine::PhysicsSystem::Install(eng);
    engine::ui::EventSystem::Install(eng);  // with the input system and its authored mapping
    engine::TweenManager::Instance();
    engine::InstallTemplateSceneLoader();
}

namespace {
// Loads a singleton asset and turns a failure into a message (the loader logs the details).
template <class T>
void CheckAsset(std::vector<std::string>& faults) {
    engine::LogCapture capture;
    if (!T::Instance()) {
        std::string detail;
        for (const auto& line : capture.Lines())
            if (line.level == engine::LogLevel::Error)
                detail += (detail.empty() ? "" : "; ") + line.text;
        faults.push_back(T::AssetPath() + ": " + (detail.empty() ? "cannot be loaded" : detail));
    }
}
}  // namespace

std::vector<std::string> CheckContent() {
    RegisterContentTypes();
    std::vector<std::string> faults = engine::CheckTemplateContent();
    auto check = [&](const char* what, auto&& load) {
        try {
            load();
        } catch (const std::exception& e) {
            faults.push_back(std::string(what) + ": " + e.what());
        }
    };
    check("input mapping", [] { engine::Input().LoadMapping(); });
    check("font table", [] { engine::ui::Fonts::LoadTable(); });
    check("render settings", [] { engine::FrameRenderer::Setup(); });
    check("sound bank", [] { engine::AudioClips::Load(); });
    check("item catalogue", [] { Data::Items::ItemCreator::Load(); });
    CheckAsset<Data::PlayerLevelsList>(faults);
    CheckAsset<Data::UnitLevels>(faults);
    CheckAsset<Data::Skins>(faults);
    return faults;
}

}  // namespace app
