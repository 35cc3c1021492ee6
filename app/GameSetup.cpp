#include "app/GameSetup.h"

#include "app/chapter/BattleView.h"

#include <memory>

#include "combat/Alive.h"
#include "combat/BuffType.h"
#include "combat/ArmorMeshesInfo.h"
#include "combat/CombatTypes.h"
#include "weapons/WeaponContentCheck.h"
#include "weapons/WeaponTypes.h"
#include "enemies/EnemyTypes.h"
#include "items/ItemCreator.h"
#include "items/PlayerLevelsList.h"
#include "items/Skins.h"
#include "items/Talents.h"
#include "items/UnitLevels.h"
#include "perks/PerkTypes.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Engine.h"
#include "platform/templates/Assets.h"
#include "platform/templates/Registry.h"
#include "platform/templates/TemplateContent.h"
#include "platform/templates/Templates.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "presentation/PresentationContentCheck.h"
#include "presentation/PresentationTypes.h"
#include "profile/Maps.h"
#include "run_map/LootContentCheck.h"
#include "run_map/MapContentCheck.h"
#include "run_map/MapTypes.h"
#include "run_map/RunTypes.h"
#include "services/Localizator.h"

namespace app {

namespace {
// The values content may give each enumeration field of the engine and combat types; the
// field reader refuses any other number.
void DeclareEnumValues() {
    using engine::Registry;
    // An enumeration used by a registered content field needs its values declared, or CheckContent
    // reports that field through UndeclaredEnums. When an enumeration gains a value that content
    // may use, its list here has to grow too, because the reader refuses numbers outside it.
    Registry::Enum<engine::ui::CanvasScaleMode>("CanvasScaleMode",
                                                {"ConstantPixelSize", "ScaleWithScreenSize"});
    Registry::Enum<engine::ui::ImageType>("ImageType", {"Simple", "Sliced", "Tiled", "Filled"});
    Registry::Enum<engine::ui::FillMethod>(
        "FillMethod", {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
    Registry::Enum<engine::ui::TextAnchor>(
        "TextAnchor", {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                       "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
    Registry::Enum<engine::ui::HorizontalWrapMode>("HorizontalWrapMode", {"Wrap", "Overflow"});
    Registry::Enum<engine::ui::SliderDirection>(
        "SliderDirection", {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    Registry::Enum<engine::ui::GridConstraint>("GridConstraint",
                                               {"Flexible", "FixedColumnCount", "FixedRowCount"});
    Registry::Enum<Game::HealthBarMode>("HealthBarMode", {"NoBar", "OnInit", "OnHit", "Boss"});
    Registry::Enum<Game::BuffType>("BuffType", {"Buff", "DeBuff"});
    Registry::Enum<engine::PrimitiveType>(
        "PrimitiveType", {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"});
    Registry::Enum<engine::CameraClearFlags>("CameraClearFlags",
                                             {"SolidColor", "Sky", "Depth", "Nothing"});
    Registry::Enum<Game::ArmorPartType>("ArmorPartType", {"Head", "Body", "Arms", "Legs"});
}
}  // namespace

void RegisterContentTypes() {
    DeclareEnumValues();
    engine::RegisterAnimationTypes();
    engine::RegisterPhysicsTypes();
    engine::ui::RegisterUiTypes();
    Data::RegisterProgressionTypes();
    Data::RegisterMapTypes();
    Data::RegisterTalentTypes();
    Game::RegisterCombatTypes();
    Game::RegisterWeaponTypes();
    Game::RegisterEnemyTypes();
    Game::Map::RegisterRunTypes();
    engine::FrameRenderer::RegisterTypes();
    Tollvane::RegisterPresentationTypes();
    Game::RegisterRunMapTypes();
    Game::RegisterPerkTypes();
}

// Needs a live engine, since physics and the event system are installed into the one passed in. A
// ContentError from a bad settings or mapping file is not caught here and reaches the caller.
void AddSystems(engine::Engine& eng) {
    engine::FrameRenderer::Setup();  // lighting and sprites, with or without a window
    engine::PhysicsSystem::Install(eng);
    engine::ui::EventSystem::Install(eng);  // with the input system and its authored mapping
    // Called for its effect alone: asking for the instance brings the tween manager into being
    // before the first frame.
    engine::TweenManager::Instance();
    engine::InstallTemplateSceneLoader();
}

namespace {
// Loads a singleton asset and turns a failure into messages: the loader logs one per fault.
template <class T>
const T* CheckAsset(std::vector<std::string>& faults) {
    // The capture has to exist before Instance() runs, because the reasons for a failed load reach
    // this function only as log lines. It ends with the function, so each asset is judged by its
    // own lines.
    engine::LogCapture capture;
    const T* asset = T::Instance();
    if (!asset) {
        // The loader's own lines name each file, nested assets' too; the singleton's "cannot be
        // instanced" after them says nothing more.
        const std::string instanced = " cannot be instanced.";
        // Records whether at least one useful error was found, so that a failed asset cannot pass
        // through without leaving a fault.
        bool any = false;
        for (const auto& line : capture.Lines()) {
            if (line.level != engine::LogLevel::Error) continue;
            // The length is compared first because the subtraction below is unsigned: for a line
            // shorter than the suffix it would wrap to a huge position and compare would throw.
            if (line.text.size() >= instanced.size() &&
                line.text.compare(line.text.size() - instanced.size(), instanced.size(),
                                  instanced) == 0)
                continue;
            faults.push_back(line.text);
            any = true;
        }
        // Covers a load that failed without a usable error line, for example when the only error
        // was the filtered "cannot be instanced" one.
        if (!any) faults.push_back(T::AssetPath() + ".json: cannot be loaded");
    }
    // Null after a failure, with the reasons already in faults, so a caller can skip checks that
    // need the asset without reporting it again.
    return asset;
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
    check("battle view", [] { app::BattleLook::Load(); });
    {
        // The catalogue lists its own faults, every one of them, each naming its file.
        engine::LogCapture quiet;
        Data::Items::ItemCreator::Load("Data/Items/ItemCreator", faults);
    }
    CheckAsset<Data::PlayerLevelsList>(faults);
    CheckAsset<Data::UnitLevels>(faults);
    if (const auto* skins = CheckAsset<Data::Skins>(faults))
        for (auto& fault : skins->CheckModels()) faults.push_back(std::move(fault));
    CheckAsset<Data::Maps>(faults);
    CheckAsset<Data::Talents>(faults);
    for (auto& fault : Game::CheckEnemyContent()) faults.push_back(std::move(fault));
    for (auto& fault : Tollvane::Localizator::CheckTable()) faults.push_back(std::move(fault));
    for (auto& fault : Tollvane::CheckPresentationContent()) faults.push_back(std::move(fault));
    for (auto& fault : Game::CheckBulletContent()) faults.push_back(std::move(fault));
    for (auto& fault : Game::CheckWeaponContent()) faults.push_back(std::move(fault));
    for (auto& fault : Game::CheckMapContent()) faults.push_back(std::move(fault));
    for (auto& fault : Game::CheckLootContent()) faults.push_back(std::move(fault));
    for (auto& fault : Game::CheckPerkContent()) faults.push_back(std::move(fault));
    // An enumeration without declared values would take any number from content.
    for (const auto& field : engine::Registry::UndeclaredEnums())
        faults.push_back("content type field " + field +
                         ": its enumeration has no declared values to check content against");
    return faults;
}

}  // namespace app
