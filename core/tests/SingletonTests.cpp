/*
 * Exercises the two singleton bases: behaviours that live on a game object and assets that are
 * loaded. For a behaviour, Instance() returns a live object if there is one, otherwise copies the
 * template stored at the type's asset path, and otherwise builds an object from scratch. An asset
 * singleton has no such last resort and stays null when its file is absent. The fixture points the
 * resource root at the test data, so the types here find their templates by path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/SingletonAsset.h"
#include "core/SingletonBehaviour.h"
#include "platform/core/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/templates/Assets.h"
#include "platform/templates/Registry.h"
#include "platform/templates/Templates.h"
#include "platform/testing/EngineFixture.h"

namespace CoreTests {

// Leaves Destroyable at its default, so its object moves to the persistent scene, unlike
// SceneBound below.
class Keeper : public Default::SingletonBehaviour<Keeper> {};

class SceneBound : public Default::SingletonBehaviour<SceneBound> {
public:
    bool Destroyable() const override { return true; }
};

class ResourceManager : public Default::SingletonBehaviour<ResourceManager> {
public:
    SF_TYPE_NAME()
    int value = 0;
};

class Catalogue : public Default::SingletonAsset<Catalogue> {
public:
    int count = 0;
};

class Missing : public Default::SingletonAsset<Missing> {};

class SingletonTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Registry::Type<ResourceManager>("CoreTestsResourceManager")
            .Field("value", &ResourceManager::value);
        engine::Registry::Type<Catalogue>("CoreTestsCatalogue").Field("count", &Catalogue::count);
        engine::Registry::Type<Missing>("CoreTestsMissing");
        // The old root is saved before it is replaced, and the cache is cleared after the switch
        // so nothing loaded under the old root answers for a path under the new one.
        savedRoot = engine::Resources::Root();
        engine::Resources::SetRoot(std::string(STICKFIRE_SOURCE_ROOT) + "/core/tests/data");
        engine::Templates::ClearCache();
    }
    void TearDown() override {
        // Clearing again keeps test templates from being served to later tests once the old root
        // is back.
        engine::Templates::ClearCache();
        engine::Resources::SetRoot(savedRoot);
        EngineTest::TearDown();
    }
    std::filesystem::path savedRoot;
};

TEST_F(SingletonTest, AssetPathIsTheFullTypeNameWithSlashes) {
    // The full name "CoreTests.Keeper" with its dot turned into a slash.
    EXPECT_EQ(Keeper::AssetPath(), "CoreTests/Keeper");
    EXPECT_EQ(Catalogue::AssetPath(), "CoreTests/Catalogue");
}

TEST_F(SingletonTest, InstanceMadeFromScratchSurvivesSceneLoadsUnlessDestroyable) {
    std::vector<Keeper*> changes;
    // The event is static while the listener captures a local vector by reference, so the listener
    // has to be removed before this test returns.
    Keeper::OnInstanceChanged.AddListener([&](Keeper* k) { changes.push_back(k); });
    EXPECT_FALSE(Keeper::IsInstanced());
    Keeper* keeper = Keeper::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(log->Contains("Keeper instanced from scratch."));
    EXPECT_EQ(keeper->GetGameObject().Name(), "Keeper");
    EXPECT_TRUE(keeper->GetGameObject().GetScene().IsPersistent());
    EXPECT_EQ(Keeper::Instance(), keeper);
    // The second Instance() call returned the existing object and raised no further change.
    EXPECT_EQ(changes, std::vector<Keeper*>{keeper});

    SceneBound* bound = SceneBound::Instance();
    ASSERT_NE(bound, nullptr);
    EXPECT_FALSE(bound->GetGameObject().GetScene().IsPersistent());

    engine::Destroy(keeper->GetGameObject());
    // Destruction is only complete after a frame has passed; the singleton then clears its
    // instance and reports null to listeners.
    Frames(1);
    EXPECT_FALSE(Keeper::IsInstanced());
    EXPECT_EQ(changes.back(), nullptr);
    Keeper::OnInstanceChanged.RemoveAllListeners();
}

TEST_F(SingletonTest, ASecondObjectWarnsAndDestroysItself) {
    auto& first = engine::GameObject::Create("First").AddComponent<Keeper>();
    // The handle turns false once its object is gone, so the test can ask about the object after
    // its destruction.
    engine::Handle<engine::GameObject> second(&engine::GameObject::Create("Second"));
    second->AddComponent<Keeper>();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Keeper instance duplication."));
    Frames(1);
    EXPECT_FALSE(second);
    // The first object keeps the place; the newcomer is the one that goes.
    EXPECT_EQ(Keeper::Instance(), &first);
    EXPECT_EQ(engine::FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(SingletonTest, ALiveObjectIsFoundBeforeAnythingIsMade) {
    auto& placed = engine::GameObject::Create("Placed").AddComponent<SceneBound>();
    EXPECT_EQ(SceneBound::Instance(), &placed);
    EXPECT_FALSE(log->Contains("instanced from"));
}

TEST_F(SingletonTest, InstanceCopiesTheTemplateAtItsAssetPath) {
    ResourceManager* made = ResourceManager::Instance();
    ASSERT_NE(made, nullptr);
    // The member's default is 0, so 42 can only have come from the template.
    EXPECT_EQ(made->value, 42);
    EXPECT_EQ(made->GetGameObject().Name(), "ResourceManager");
    EXPECT_TRUE(log->Contains("ResourceManager instanced from resource."));
    EXPECT_FALSE(log->Contains("instanced from scratch"));
}

TEST_F(SingletonTest, NothingIsMadeOnceTheApplicationQuits) {
    engine->Quit();
    // Asking during shutdown gives null, so callers that run that late have to check the result.
    EXPECT_EQ(Keeper::Instance(), nullptr);
    EXPECT_TRUE(engine::FindObjectsOfType<Keeper>(true).empty());
    EXPECT_FALSE(log->Contains("Keeper instanced"));
}

TEST_F(SingletonTest, AssetSingletonsAreTheLoadedAssetItself) {
    Catalogue* catalogue = Catalogue::Instance();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->count, 7);
    EXPECT_EQ(Catalogue::Instance(), catalogue);
    // Loading the same path directly gives the same address, so a change made through Instance()
    // is visible to other users of the asset.
    EXPECT_EQ(engine::Assets::Load<Catalogue>("CoreTests/Catalogue").get(), catalogue);

    // The type is registered but no asset answers its path, so the result is null and an error is
    // logged.
    EXPECT_EQ(Missing::Instance(), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Missing cannot be instanced."));
}

}  // namespace CoreTests
