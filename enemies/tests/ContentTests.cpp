// The shipped enemies and their catalogue, and the content check on crafted enemy templates.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "enemies/Enemies.h"
#include "enemies/EnemyHider.h"
#include "enemies/EnemySeporator.h"
#include "enemies/tests/EnemyFixture.h"
#include "platform/core/Resources.h"
#include "platform/templates/Assets.h"

namespace EnemyTests {

namespace fs = std::filesystem;

// A lookup by name returns a row or null; a difference in case alone already means null.
TEST_F(EnemyTest, TheCatalogueFindsRowsByExactName) {
    const Data::Enemies* catalogue = Data::Enemies::Instance();
    ASSERT_NE(catalogue, nullptr);
    const Data::EnemyInfo* walker = catalogue->GetEnemy("Walker");
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->Object.Name(), "Enemies/Walker");
    EXPECT_GT(walker->Health, 0);
    EXPECT_EQ(catalogue->GetEnemy("walker"), nullptr) << "ordinal, case and all";
    EXPECT_EQ(catalogue->GetEnemy(""), nullptr);
    EXPECT_EQ(catalogue->GetEnemy("Dragon"), nullptr);
}

// Takes each catalogue row through a whole life: spawn, death, hiding, and a second request that
// must hand back the same body.
TEST_F(EnemyTest, EveryShippedEnemyLivesDiesHidesAndComesBackFromThePool) {
    // Compared as a list, so a failure prints the faults themselves.
    EXPECT_EQ(CheckEnemyContent(), std::vector<std::string>{});
    for (const Data::EnemyInfo& row : Data::Enemies::Instance()->enemies) {
        SCOPED_TRACE(row.Name);
        BaseEnemy* e = Spawn(row.Object);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetGameObject().Layer(), 9);
        EXPECT_TRUE(e->IsActive());
        EXPECT_NE(e->meleeWeapon.Get(), nullptr) << "each strikes on contact";
        EXPECT_GT(e->Experience, 0);
        e->Die(nullptr);
        // Hiding takes its own time after death; the extra 0.1 s covers frame steps.
        Seconds(e->hider->HideDuration() + 0.1);
        EXPECT_FALSE(e->GetGameObject().ActiveSelf());
        EXPECT_EQ(EnemiesController::Instance()->Get(row.Object), e);
    }
    const auto* splitter = Data::Enemies::Instance()->GetEnemy("Splitter");
    ASSERT_NE(splitter, nullptr);
    EXPECT_TRUE(
        splitter->Object.Root().GetGameObject().GetComponent<EnemySeporator>()->enemyPrefab);
}

// Crafted content in a folder of its own: each bad file must be named with its field.
class EnemyContentTest : public EnemyTest {
protected:
    // The root moves to the private folder first and the caches are cleared after it, so nothing
    // loaded from the shipped content is used.
    void SetUp() override {
        EnemyTest::SetUp();
        oldRoot = engine::Resources::Root();
        // Process id and test name keep runs side by side out of each other's files.
        dir = fs::path(::testing::TempDir()) /
              ("enemy-content-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "templates" / "Enemies");
        fs::create_directories(dir / "Data");
        // An empty but valid catalogue keeps the catalogue itself from adding faults to those a
        // test counts.
        Write("Data/Enemies.json", R"({"enemies": []})");
        engine::Resources::SetRoot(dir);
        engine::Templates::ClearCache();
        engine::Assets::ClearCache();
    }
    // The caches go again, or crafted templates could still be found by the tests that follow.
    void TearDown() override {
        engine::Templates::ClearCache();
        engine::Assets::ClearCache();
        engine::Resources::SetRoot(oldRoot);
        fs::remove_all(dir);
        EnemyTest::TearDown();
    }
    void Write(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next check reads it. The folder must exist already.
        std::ofstream(dir / path) << text;
    }
    // Builds an enemy that breaks into the piece named; both names go into the JSON unescaped, so
    // they must hold no quotes or backslashes.
    static std::string Splitter(const std::string& name, const std::string& piece) {
        return R"({"name": ")" + name +
               R"(", "components": [{"type": "BaseEnemy"}, {"type": "EnemySeporator", "fields": )"
               R"({"enemyPrefab": ")" +
               piece + R"("}}]})";
    }
    // Both fragments must stand in one and the same fault, so a file and a field from different
    // faults do not count.
    static bool Names(const std::vector<std::string>& faults, const std::string& a,
                      const std::string& b) {
        for (const auto& f : faults)
            if (f.find(a) != std::string::npos && f.find(b) != std::string::npos) return true;
        return false;
    }
    fs::path oldRoot, dir;
};

// Blob leads to itself, Ping and Pong lead to each other, and Big ends at Small, which does not
// split. The three files in a loop give one fault each.
TEST_F(EnemyContentTest, PiecesThatSplitBackIntoThemselvesAreRefused) {
    Write("templates/Enemies/Blob.json", Splitter("Blob", "Enemies/Blob"));
    Write("templates/Enemies/Ping.json", Splitter("Ping", "Enemies/Pong"));
    Write("templates/Enemies/Pong.json", Splitter("Pong", "Enemies/Ping"));
    Write("templates/Enemies/Big.json", Splitter("Big", "Enemies/Small"));
    Write("templates/Enemies/Small.json",
          R"({"name": "Small", "components": [{"type": "BaseEnemy"}]})");
    const std::vector<std::string> faults = CheckEnemyContent();
    EXPECT_TRUE(Names(faults, "templates/Enemies/Blob.json", "split back into themselves"));
    EXPECT_TRUE(Names(faults, "templates/Enemies/Ping.json",
                      "Enemies/Ping -> Enemies/Pong -> Enemies/Ping"));
    EXPECT_TRUE(Names(faults, "templates/Enemies/Pong.json", "enemyPrefab"));
    EXPECT_FALSE(Names(faults, "Big.json", "")) << "a split that ends is fine";
    EXPECT_EQ(faults.size(), 3u);
}

TEST_F(EnemyContentTest, NumbersABattleCannotUseAreNamedWithTheirField) {
    Write("templates/Enemies/Bad.json", R"({"name": "Bad", "components": [
        {"type": "BaseEnemy", "fields": {"healSphereChance": 1000, "Experience": -5, "dropMoney": -1}},
        {"type": "EnemyHider", "fields": {"hideDelay": -1, "hideTime": -2}},
        {"type": "EnemySeporator", "fields": {"count": -3}}]})");
    Write(
        "Data/Enemies.json",
        R"({"enemies": [{"Name": "", "Object": "Enemies/Bad", "Damage": 1, "Speed": 1, "Health": 1}]})");
    const std::vector<std::string> faults = CheckEnemyContent();
    // The file holds several bad fields at once, so the check must go on after the first fault.
    for (const char* field :
         {"healSphereChance", "Experience", "dropMoney", "hideDelay", "hideTime", "count"})
        EXPECT_TRUE(Names(faults, "templates/Enemies/Bad.json", std::string("\"") + field + "\""))
            << field;
    EXPECT_TRUE(Names(faults, "Enemies", "\"Name\" is empty"));
}

TEST_F(EnemyContentTest, MoversAndAttacksWithNumbersNoBattleCanUseAreNamedWithTheirField) {
    struct Case {
        const char* component;
        const char* fields;
        const char* fault;
    };
    // Apart from two cases, one value is unusable by itself: the second case sets a minimum of 4
    // above a maximum of 2, and the last leaves the zone out altogether.
    const Case cases[] = {
        {"RandomMover", R"({"stepTime": -1})", "stepTime"},
        {"RandomMover", R"({"stepMin": 4, "stepMax": 2})", "stepMax"},
        {"DioganalRoomMover", R"({"distance": 0})", "distance"},
        {"FollowMover", R"({"stepInterval": -0.5})", "stepInterval"},
        {"RicochetMover", R"({"StartDirection": [0, 1, 0]})", "StartDirection"},
        {"RicochetStepMover", R"({"stepTime": -2, "RandomStartDirection": true})", "stepTime"},
        {"JumpMover", R"({"maxDistance": -5})", "maxDistance"},
        {"MeleeWeapon", R"({"cooldown": -3})", "cooldown"},
        {"MeleeSelfDestruction", R"({"explosionRadius": -2})", "explosionRadius"},
        {"ZoneWeapon", R"({"zoneTime": 3})", "zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Each round rewrites the same file, so the template cached from the round before must go.
        engine::Templates::ClearCache();
        Write("templates/Enemies/Odd.json",
              std::string(R"({"name": "Odd", "components": [{"type": "BaseEnemy"}, {"type": ")") +
                  c.component + R"(", "fields": )" + c.fields + "}]}");
        const std::vector<std::string> faults = CheckEnemyContent();
        // The quotes round the field matter: without them zoneTime would pass for zone.
        EXPECT_TRUE(Names(faults, "templates/Enemies/Odd.json",
                          std::string("\"") + c.fault + "\""))
            << (faults.empty() ? std::string("no fault") : faults[0]);
    }
}

}  // namespace EnemyTests
