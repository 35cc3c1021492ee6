// The player's view of the chapter: Escape pauses through the counted freeze, bars follow the
// hero and its enemies, and the looks file names its faults.

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "app/chapter/BattleView.h"
#include "app/chapter/ChapterBattle.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Image.h"
#include "run_map/GameInfo.h"

namespace {

// Each test gets a freshly built battle with a view over it, made with default options: no
// autopilot, no time limit and the profile's map.
class BattleViewTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first because AddSystems needs its engine; content types are
        // registered before Build uses them.
        EngineTest::SetUp();
        engine::Navigation::ClearCache();
        app::RegisterContentTypes();
        app::AddSystems(*engine);
        battle = &app::ChapterBattle::Build({});
        view = &app::BattleView::Build(*battle);
    }
    // One frame with the key down and one with it up, so a second Press counts as a new press.
    void Press(engine::KeyCode key) {
        engine::Input::Find()->FeedKey(key, true);
        Frames(1);
        engine::Input::Find()->FeedKey(key, false);
        Frames(1);
    }
    app::ChapterBattle* battle = nullptr;
    app::BattleView* view = nullptr;
};

TEST_F(BattleViewTest, EscapePausesGameTimeAndAnotherWindowsFreezeOutlastsIt) {
    // Longer than the 0.5 s settle time, so the battle has begun.
    Seconds(2);
    ASSERT_TRUE(battle->Fighting()) << "the battle began once the hero stood in its room";
    Press(engine::KeyCode::Escape);
    EXPECT_TRUE(view->Paused());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const double frozenAt = engine::Time::GameTime();
    Seconds(1);
    EXPECT_EQ(engine::Time::GameTime(), frozenAt) << "nothing moves while paused";
    // The count goes from 1 to 2 here, the second Escape takes it back to 1, and only the pop
    // below brings it to 0 and lets time run.
    engine::Time::PushFreeze();  // another window opened over the pause
    Press(engine::KeyCode::Escape);
    EXPECT_FALSE(view->Paused());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the other window still holds time";
    engine::Time::PopFreeze();
    Frames(2);
    EXPECT_GT(engine::Time::GameTime(), frozenAt);
}

TEST_F(BattleViewTest, EveryUnitOfTheBattleHasABarOverIt) {
    Seconds(2);
    ASSERT_TRUE(battle->Fighting());
    const size_t enemies = Game::GameInfo::Instance()->PlayerTargets.size();
    // Guards against a room without enemies, where the count below would prove nothing about enemy
    // bars.
    ASSERT_GT(enemies, 0u);
    size_t shown = 0;
    for (engine::ui::Image* image : engine::FindObjectsOfType<engine::ui::Image>())
        if (image->GetGameObject().Name() == "HealthBar") ++shown;
    EXPECT_EQ(shown, enemies + 1) << "the hero's and one per enemy";
}

}  // namespace
