/*
 * Loads whole scenes from content files and runs the check that goes over all templates and
 * scenes. InstallTemplateSceneLoader has to run before LoadSceneAsync, so that scene names are
 * looked up in content. Loading is spread over frames, which is why the tests step the engine
 * until isDone. A failed load must log its cause and leave the active scene empty.
 */
#include <gtest/gtest.h>

#include "platform/templates/TemplateContent.h"
#include "platform/templates/tests/TestTypes.h"

namespace templates_test {
namespace {

TEST_F(TemplateTest, SceneIsBuiltFromContentAndWakesWhenActive) {
    InstallTemplateSceneLoader();
    auto load = engine->Scenes().LoadSceneAsync("Arena");
    // Limited to 10 frames, so a load that does not finish fails the test instead of hanging it.
    for (int i = 0; i < 10 && !load->isDone; ++i) Frames(1);
    ASSERT_TRUE(load->isDone);
    ASSERT_FALSE(load->failed);
    Scene& scene = engine->Scenes().ActiveScene();
    EXPECT_EQ(scene.Name(), "Arena");
    ASSERT_EQ(scene.RootObjects().size(), 2u);
    GameObject& t1 = *scene.RootObjects()[0];
    GameObject& floor = *scene.RootObjects()[1];
    EXPECT_EQ(t1.Name(), "T1");
    EXPECT_EQ(t1.GetTransform().Position(), Vector3(5, 0, 0));
    EXPECT_EQ(t1.Layer(), 4);  // kept from the template
    EXPECT_EQ(floor.Layer(), 3);
    Turret& a = *t1.GetComponent<Turret>();
    Turret& b = *floor.GetComponent<Turret>();
    EXPECT_EQ(a.awakeCalls, 1);
    EXPECT_TRUE(a.awakeSawGun);
    EXPECT_EQ(b.awakeCalls, 1);
    // The reference leads to a Gun on the child Stand, so scene objects resolve paths below
    // themselves just as templates do.
    EXPECT_EQ(b.gun.Get(), floor.GetTransform().Find("Stand")->GetGameObject().GetComponent<Gun>());
    EXPECT_FLOAT_EQ(b.awakeSawGunDamage, 2);
}

TEST_F(TemplateTest, BadOrMissingScenesFailTheLoadWithTheFileNamed) {
    InstallTemplateSceneLoader();
    struct Case {
        const char* scene;
        const char* logged;
    };
    const Case cases[] = {
        {"BrokenScene", "scenes/BrokenScene.json: object \"Floor\", field \"Turret.gun\""},
        {"Nowhere", "no such scene"},
        {"../templates/Turret", "no such scene"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        auto load = engine->Scenes().LoadSceneAsync(c.scene);
        for (int i = 0; i < 10 && !load->isDone; ++i) Frames(1);
        EXPECT_TRUE(load->failed);
        EXPECT_TRUE(log->Contains(LogLevel::Error, c.logged));
        // Objects built before the fault was found must not remain in the scene.
        EXPECT_EQ(engine->Scenes().ActiveScene().ObjectCount(), 0u);
    }
}

TEST_F(TemplateTest, ContentCheckListsEveryBrokenTemplateAndScene) {
    std::vector<std::string> faults = CheckTemplateContent();
    // The order is part of the expectation: templates come before scenes, and Broken before Loop.
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_NE(faults[0].find("templates/Broken.json"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("templates/Loop.json"), std::string::npos) << faults[1];
    EXPECT_NE(faults[2].find("scenes/BrokenScene.json"), std::string::npos) << faults[2];
    // Nothing built by the check woke or stayed in a live scene.
    EXPECT_EQ(engine->Scenes().ActiveScene().ObjectCount(), 0u);
}

TEST_F(TemplateTest, TheGamesOwnTemplatesAndScenesPassTheCheck) {
    // Replaces the test data root set by SetUp. The caches are still empty at this point, so no
    // test template can stand in for a game one.
    Resources::SetRoot(STICKFIRE_SOURCE_CONTENT_DIR);
    // Only the engine's own types are registered here; the game's are checked with every type
    // by the app's content check (ShippedContentPassesItsChecks).
    for (const std::string& f : CheckTemplateContent())
        if (f.find("unknown component type") == std::string::npos) ADD_FAILURE() << f;
    // A wrong root could give an empty fault list and pass the loop above, so one known scene must
    // exist.
    EXPECT_TRUE(Resources::Exists("scenes/Start.json"));
}

}  // namespace
}  // namespace templates_test
