#include "app/GameSetup.h"

#include <memory>

#include "items/PlayerLevelsList.h"
#include "items/Skins.h"
#include "items/UnitLevels.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/templates/Assets.h"
#include "platform/templates/TemplateContent.h"
#include "platform/templates/Templates.h"
#include "platform/tween/TweenManager.h"

namespace app {

void RegisterContentTypes() {
    engine::RegisterAnimationTypes();
    Data::RegisterProgressionTypes();
}

void AddSystems(engine::Engine& eng) {
    (void)eng;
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
            if (line.level == engine::LogLevel::Error) detail += (detail.empty() ? "" : "; ") + line.text;
        faults.push_back(T::AssetPath() + ": " + (detail.empty() ? "cannot be loaded" : detail));
    }
}
}  // namespace

std::vector<std::string> CheckContent() {
    RegisterContentTypes();
    std::vector<std::string> faults = engine::CheckTemplateContent();
    CheckAsset<Data::PlayerLevelsList>(faults);
    CheckAsset<Data::UnitLevels>(faults);
    CheckAsset<Data::Skins>(faults);
    return faults;
}

}  // namespace app
