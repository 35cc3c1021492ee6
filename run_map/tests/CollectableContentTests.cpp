// The pick-up and chapter loot checks name the file, the entry and the field of each fault.

#include <map>
#include <sstream>

#include "platform/core/Resources.h"
#include "platform/templates/Templates.h"
#include "run_map/CollectableContentCheck.h"
#include "run_map/DropSpawn.h"
#include "run_map/RewardChest.h"
#include "run_map/tests/LootFixture.h"

namespace LootTests {

namespace {
// Looks for a part of a fault, so a test can quote the place and field without the whole sentence.
bool Has(const std::vector<std::string>& faults, const std::string& part) {
    for (const auto& f : faults)
        if (f.find(part) != std::string::npos) return true;
    return false;
}
}  // namespace

using CollectableContentTest = LootTest;

TEST_F(CollectableContentTest, TheShippedPickupsPass) {
    EXPECT_TRUE(CheckCollectableContent().empty())
        << ::testing::PrintToString(CheckCollectableContent());
}

TEST_F(CollectableContentTest, BrokenPickupListsNameTheEntryAndField) {
    CollectableController& c = *controller;
    // The first two entries are sound and take indices 0 and 1. Entry 2 repeats a name and heals a
    // negative amount, entry 3 has no name, and entry 4 lacks a preset and has no buff time.
    c.items = {Pickup("HealthSphere", "Collectables.Health"), Pickup("Item", "Collectables.Item"),
               Pickup("HealthSphere", "Collectables.Health", {{"healthAmount", -5}}),
               Pickup("", "Collectables.Health"),
               Pickup("Lonely", "Collectables.Buff", {{"buffTime", 0}})};
    // One preload names no listed pick-up; the other names a listed one with a negative count.
    c.preload = {{"Ghost", 2}, {"HealthSphere", -1}};
    const auto faults = CheckCollectables(c, "templates/Test.json");
    EXPECT_TRUE(Has(faults,
                    "templates/Test.json: items[2] (templates/Collectables/HealthSphere.json): "
                    "field Name \"HealthSphere\" is used by an earlier pick-up"));
    EXPECT_TRUE(
        Has(faults, "items[2] (templates/Collectables/HealthSphere.json): field healthAmount"));
    EXPECT_TRUE(Has(faults, "items[3] (templates/Collectables/.json): field Name is empty"));
    EXPECT_TRUE(Has(faults, "items[4] (templates/Collectables/Lonely.json): field buffPreset"));
    EXPECT_TRUE(Has(faults, "items[4] (templates/Collectables/Lonely.json): field buffTime"));
    EXPECT_TRUE(Has(faults, "preload[0]: field Name \"Ghost\""));
    EXPECT_TRUE(Has(faults, "preload[1]: field Count"));
    // Two faults from entry 2, one from entry 3, two from entry 4 and two from the preloads: the
    // exact count shows that the sound entries raise none.
    EXPECT_EQ(faults.size(), 7u) << ::testing::PrintToString(faults);

    // An empty list is a fault too, since a pick-up named HealthSphere is required.
    c.items.clear();
    c.preload.clear();
    EXPECT_TRUE(Has(CheckCollectables(c, "t.json"), "no pick-up is named \"HealthSphere\""));
}

TEST_F(CollectableContentTest, ABrokenDropSpawnIsNamed) {
    // Both fields are out of range at once, to show that the check goes on after its first fault.
    engine::TemplateRef drop = engine::Templates::FromJson(
        engine::Json::parse(R"({"name": "Drop", "components": [{"type": "DropSpawn",
            "fields": {"dropTime": -1, "unActiveDelay": 20}}]})"),
        "Map/TestDrop");
    engine::TemplateRef bare = engine::Templates::FromJson(
        engine::Json::parse(R"({"name": "Bare", "components": []})"), "Map/TestBare");
    auto faults = CheckChapterLoot(drop, {}, "Map/Chapters/test.json");
    EXPECT_TRUE(Has(faults,
                    "Map/Chapters/test.json: spawnAnimator (templates/Map/TestDrop.json): "
                    "field dropTime"));
    EXPECT_TRUE(Has(faults, "spawnAnimator (templates/Map/TestDrop.json): field unActiveDelay"));
    EXPECT_EQ(faults.size(), 2u);
    EXPECT_TRUE(Has(CheckChapterLoot(bare, {}, "c.json"), "has no DropSpawn"));
}

TEST_F(CollectableContentTest, TheLootTextsHaveEnglishAndRussianRows) {
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream in(engine::Resources::LoadText("translations.txt"));
    // Each line is split at tabs into key, English and Russian, and an empty line adds no row. A
    // trailing empty cell is not produced by getline: a key, one text and a final tab give two
    // cells, which the size check below catches.
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, '\t');) cells.push_back(cell);
        if (!cells.empty()) rows[cells[0]] = cells;
    }
    // The title's key is read from the shipped chest, so the test follows the template when the
    // key changes there.
    const auto* chest =
        engine::Templates::Get("Map/Loot/RewardChest").Prototype().GetComponent<Map::RewardChest>();
    ASSERT_NE(chest, nullptr);
    for (const std::string& key : {chest->chooseWindowTitle, std::string("addedToInventory")}) {
        SCOPED_TRACE(key);
        // Has to come before the lookup below, because operator[] would add an empty row for a
        // missing key.
        ASSERT_TRUE(rows.count(key)) << "no row";
        const auto& cells = rows[key];
        ASSERT_GE(cells.size(), 3u);
        EXPECT_FALSE(cells[1].empty()) << "English";
        EXPECT_FALSE(cells[2].empty()) << "Russian";
    }
}

}  // namespace LootTests
