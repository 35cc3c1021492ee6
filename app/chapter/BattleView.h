#pragma once
// What a player sees of the chapter's battle in a window: the follow camera and the light, a
// health bar over the hero and every enemy, a number for every change of health, the room and
// the battle's money in a top bar, and the pause panel (Escape freezes game time until pressed
// again). Its looks and texts are content/chapter/view.json.

#include <string>
#include <vector>

#include "app/hud/HealthBars.h"
#include "app/hud/HitNumbers.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace engine {
class Camera;
namespace ui {
class Image;
class RectTransform;
class Text;
class WorldText;
}  // namespace ui
}  // namespace engine

namespace Game {
class Alive;
}

namespace app {

class ChapterBattle;

struct BattleLook {
    static constexpr const char* Path = "chapter/view.json";
    engine::Vector3 cameraOffset;
    float lookAhead = 1, fieldOfView = 50, follow = 5;
    int bars = 48;
    float barHeight = 2.3f, heroBarWidth = 130, enemyBarWidth = 104;
    engine::Color heroBar, enemyBar, barBack;
    int numbers = 32;
    hud::HitNumbersLook numberLook;
    engine::Color onHero, onEnemy, heal;
    std::string roomText, moneyText, hintText, pausedText, finishedText, lostText;

    // Throws ContentError naming the file and the field.
    static BattleLook Load();
};

class BattleView final : public engine::Behaviour {
public:
    const char* TypeName() const override { return "BattleView"; }

    // The camera, light and interface over the battle; throws ContentError on bad looks.
    static BattleView& Build(ChapterBattle& battle);
    bool Paused() const { return paused; }
    void TogglePause();

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // A unit's health as last seen, so a change shows its number.
    struct Seen {
        engine::Handle<Game::Alive> unit;
        float health = 0;
        bool used = false;
    };
    void Follow(engine::Vector3 hero);
    void Track(Game::Alive& unit, bool hero);

    BattleLook look;
    engine::Handle<ChapterBattle> battle;
    engine::Handle<engine::Camera> camera;
    hud::HealthBars bars;
    hud::HitNumbers numbers;
    std::vector<Seen> seen;
    engine::Handle<engine::ui::Text> roomLabel, moneyLabel, banner;
    engine::Handle<engine::ui::RectTransform> pausePanel;
    int shownRoom = -1, shownMoney = -1;
    bool paused = false;
    bool snapCamera = true;
    const std::string empty;
};

}  // namespace app
