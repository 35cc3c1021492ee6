/*
 * Checks the random side of loot: perk offers, item drops, item levels and money, and the content
 * check that refuses bad drop tables. Perks are drawn from a small catalogue that the fixture
 * installs as the global one, so each test decides exactly what can be offered. Random results are
 * tested by seeding the generator in a loop and either checking every result or collecting the
 * results in a set. A set that must match exactly proves two things: nothing outside it was drawn,
 * and everything in it can be drawn.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/ParamsManager.h"
#include "items/IItemRenderer.h"
#include "items/ItemPreset.h"
#include "items/Skins.h"
#include "perks/Perks.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Registry.h"
#include "platform/testing/EngineFixture.h"
#include "run_map/LootContentCheck.h"
#include "run_map/LootRoll.h"
#include "run_map/MapTypes.h"
#include "run_map/tests/TestPerks.h"

namespace {

using namespace Game;
using Data::Items::Rarity;
using PerkPtr = LootRoll::PerkPtr;
using R = Rarity::Type;

using RunMapTests::Catalogue;
using RunMapTests::RolledPerk;

R RarityOf(const PerkPtr& p) {
    return p->Rarity;
}

// The perk catalogue is reached through a global instance, so TearDown clears it to keep one
// test's perks out of the next.
class LootRollTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRunMapTypes();
        Data::Perks::Perks::SetInstance(catalogue.perks);
    }
    void TearDown() override {
        Data::Perks::Perks::SetInstance(nullptr);
        EngineTest::TearDown();
    }
    // Each call makes a new unit without perks. A test whose unit must remember a perk keeps the
    // returned reference instead of calling this again.
    ParamsManager& Manager() {
        return engine::GameObject::Create("unit").AddComponent<ParamsManager>();
    }
    Catalogue catalogue;
};

TEST_F(LootRollTest, RequiredPerksComeFirstAndTheRestNeverRepeatTheOffer) {
    PerkPtr a = catalogue.Add("A", R::Common);
    PerkPtr b = catalogue.Add("B", R::Common);
    catalogue.Add("C", R::Common);
    catalogue.Add("D", R::Common);
    Data::PerksDropParams params;
    params.Count = 3;
    // Two of the three places go to the required perks in their listed order. Only the third is
    // rolled, and A and B are already in the offer, so C and D are what is left.
    params.RequiredPerks = {"A", "B"};
    params.PerksChances = {{R::Common, 1.0f}};
    ParamsManager& pm = Manager();
    std::set<std::string> thirds;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        auto offer = LootRoll::RollPerks(params, &pm);
        ASSERT_EQ(offer.size(), 3u);
        EXPECT_EQ(offer[0], a);
        EXPECT_EQ(offer[1], b);
        ASSERT_NE(offer[2], nullptr);
        EXPECT_NE(offer[2]->Name(), "A");
        EXPECT_NE(offer[2]->Name(), "B");
        thirds.insert(offer[2]->Name());
    }
    // Over 40 seeds both remaining perks must turn up, which shows that the third place is really
    // drawn and not fixed.
    EXPECT_EQ(thirds, (std::set<std::string>{"C", "D"}));
}

TEST_F(LootRollTest, AnOfferRunsDryIntoNoneAndHonoursTheCallersExclusions) {
    PerkPtr a = catalogue.Add("A", R::Common);
    catalogue.Add("B", R::Uncommon);
    PerkPtr c = catalogue.Add("C", R::Legendary);
    Data::PerksDropParams params;
    // Four places for three perks, one of them excluded by the caller. A and B fill the first two
    // and the rest stay null, so the offer keeps its size and callers must expect empty places. B
    // is Uncommon and has no chance of its own: it is reached by searching upward once A is used.
    params.Count = 4;
    params.PerksChances = {{R::Common, 1.0f}};
    std::vector<PerkPtr> exept = {c};
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::Seed(seed);
        auto offer = LootRoll::RollPerks(params, &Manager(), &exept);
        ASSERT_EQ(offer.size(), 4u);
        EXPECT_EQ(offer[0], a);  // Common first, then up
        ASSERT_NE(offer[1], nullptr);
        EXPECT_EQ(offer[1]->Name(), "B");
        EXPECT_EQ(offer[2], nullptr);
        EXPECT_EQ(offer[3], nullptr);
    }
    // No chances, nothing rolled.
    params.PerksChances.clear();
    // With the chances empty nothing is drawn at all, not even Common, and the offer is four
    // nulls. The unit may be null here too.
    auto offer = LootRoll::RollPerks(params, nullptr);
    EXPECT_EQ(offer, std::vector<PerkPtr>(4, nullptr));
}

// A required perk the unit cannot take would be offered and then do nothing when chosen.
TEST_F(LootRollTest, RequiredPerksTheUnitCannotTakeAreLeftOut) {
    PerkPtr once = catalogue.Add("Once", R::Rare);
    PerkPtr needs = catalogue.Add("Needs", R::Rare);
    static_cast<RolledPerk&>(*needs).Requirement = std::make_shared<RolledPerk>("Missing", R::Rare);
    PerkPtr filler = catalogue.Add("Filler", R::Common, 99);
    ParamsManager& pm = Manager();
    // The unit now has Once and cannot take it again, Needs asks for a perk the unit lacks, and
    // Unknown is in no catalogue. All three required names drop out, Filler takes the first place
    // by a roll, and nothing remains for the second.
    pm.AddPerk(once);
    Data::PerksDropParams params;
    params.Count = 2;
    params.RequiredPerks = {"Once", "Needs", "Unknown"};
    params.PerksChances = {{R::Common, 1.0f}};
    auto offer = LootRoll::RollPerks(params, &pm);
    EXPECT_EQ(offer, (std::vector<PerkPtr>{filler, nullptr}));
    // Without a unit nothing is known to be unavailable.
    offer = LootRoll::RollPerks(params, nullptr);
    // Once and Needs fill both places in their listed order, so Filler is not rolled. Unknown is
    // still skipped, because there is no perk to offer under that name.
    EXPECT_EQ(offer, (std::vector<PerkPtr>{once, needs}));
}

// Common 0.6 / Rare 0.4 with no Rare perk: a Rare roll searches down first, then up.
TEST_F(LootRollTest, AMissingRarityFallsBackDownThenUp) {
    const Rarity::Chance chances[] = {{R::Common, 0.6f}, {R::Rare, 0.4f}};
    // Expected holds every rarity that the 60 seeds may and must produce. In the first row a
    // Common roll finds Common and a Rare roll steps down to Uncommon. In the second there is no
    // Uncommon, so Rare goes on down to Common. In the third nothing lies below Rare, so both
    // rolls climb to Epic.
    struct Case {
        std::vector<R> available;
        std::set<R> expected;
    } cases[] = {
        {{R::Uncommon, R::Common, R::Epic, R::Legendary}, {R::Common, R::Uncommon}},
        {{R::Common, R::Epic, R::Legendary}, {R::Common}},
        {{R::Epic, R::Legendary}, {R::Epic}},
        {{R::Legendary}, {R::Legendary}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        catalogue.all.clear();
        // One perk for each listed rarity, named after it. The catalogue is emptied first, so a
        // row does not see the perks of the row before.
        for (R r : c.available) catalogue.Add(std::string(Rarity::Name(r)), r);
        std::set<R> got;
        int none = 0;
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            engine::Random::Seed(seed);
            PerkPtr p = LootRoll::GetPerk(chances, &Manager(), nullptr);
            if (p) got.insert(RarityOf(p));
            else ++none;
        }
        EXPECT_EQ(got, c.expected) << c.available.size() << " rarities available";
        // A draw comes back empty only when the catalogue is empty, and then all 60 do.
        EXPECT_EQ(none, c.expected.empty() ? 60 : 0);
    }
}

// Chances adding up to less than 1 leave some draws without a rarity; those still find the
// Common perks.
TEST_F(LootRollTest, ChancesBelowOneStillOfferCommonPerks) {
    catalogue.Add("A", R::Common);
    catalogue.Add("B", R::Common);
    // The chances add up to 0.5, so about half the draws match no rarity. About a quarter roll
    // Epic, which has no perk here and falls back down to Common. Each path must end at A or B.
    const Rarity::Chance chances[] = {{R::Common, 0.25f}, {R::Epic, 0.25f}};
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        engine::Random::Seed(seed);
        PerkPtr p = LootRoll::GetPerk(chances, nullptr, nullptr);
        ASSERT_NE(p, nullptr) << "seed " << seed;
        EXPECT_EQ(RarityOf(p), R::Common);
    }
}

// Counts the calls, so the test can tell that each rolled item was rendered once.
struct CountingRenderer : Data::Items::IItemRenderer {
    int rendered = 0;
    void Render(Data::Items::Item&) override { ++rendered; }
};

TEST_F(LootRollTest, EachRowGivesAtMostOneItemOfTheRolledRarityAndLevel) {
    CountingRenderer renderer;
    Data::Items::IItemRenderer::SetCurrent(&renderer);
    ItemDropParams params;
    // Count is 3 but there are only two rows, and a row is used at most once, so the drop holds
    // two items.
    params.Count = 3;
    ItemTypeDrop armor;
    armor.ItemType = Data::Items::Item::ItemType::Armor;
    ItemTypeDrop preset;
    preset.RollPreset = true;
    preset.ItemPreset = "Railgun";
    params.ItemTypeDrops = {armor, preset};
    // A chance of 0 must not be drawn, even though Common stands first in the table.
    params.RarityChance = {{R::Common, 0.0f}, {R::Epic, 1.0f}};
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        engine::Random::Seed(seed);
        auto items = LootRoll::RollItems(params, 4);
        ASSERT_EQ(items.size(), 2u);
        std::set<std::string> kinds;
        for (const auto& item : items) {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Rarity, R::Epic);
            EXPECT_EQ(item->ItemLevel, 4);
            // The order of the items is not fixed by the test, so they are compared as a set:
            // armor by its type, the other by the name of its preset.
            kinds.insert(item->Type == Data::Items::Item::ItemType::Armor ? "armor"
                                                                          : item->ItemPresetName());
        }
        EXPECT_EQ(kinds, (std::set<std::string>{"armor", "Railgun"}));
    }
    // Five seeds with two items each make ten renders.
    EXPECT_EQ(renderer.rendered, 10);
    // The renderer is a local object, so the global pointer to it is cleared before the test ends.
    Data::Items::IItemRenderer::SetCurrent(nullptr);
    params.Count = 0;
    EXPECT_TRUE(LootRoll::RollItems(params, 1).empty());
}

TEST_F(LootRollTest, ItemLevelsClampAndRoundHalvesToEven) {
    // Each roll lists the lowest level, the highest level and how far the result may lie below and
    // above the average. With 1, 30, 2, 2 and an average of 10 the levels run from 8 to 12. With a
    // lowest level of 5 and an average of 1 the range ends at 3, so every roll is lifted to 5.
    struct Case {
        ItemLevelRoll roll;
        float avg;
        int lo, hi;
    } cases[] = {
        {{1, 1, 2, 2}, 10, 1, 1},     // the default maximum clamps everything
        {{1, 30, 2, 2}, 10, 8, 12},
        {{1, 30, 0, 0}, 2.5f, 2, 2},  // halves go to the even neighbour
        {{1, 30, 0, 0}, 3.5f, 4, 4},
        {{5, 30, 2, 2}, 1, 5, 5},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (uint64_t seed = 1; seed <= 50; ++seed) {
            engine::Random::Seed(seed);
            seen.insert(c.roll.Roll(c.avg));
        }
        // The set is ordered, so its first and last elements are the least and greatest level
        // seen. Both ends must be reached within 50 seeds.
        EXPECT_EQ(*seen.begin(), c.lo) << "avg " << c.avg;
        EXPECT_EQ(*seen.rbegin(), c.hi) << "avg " << c.avg;
    }
}

TEST_F(LootRollTest, MoneyNeverDrawsTheUpperBound) {
    using Money = Data::PlayerInfo::WalletInfo::MoneyType;
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 100; ++seed) {
        engine::Random::Seed(seed);
        seen.insert(LootRoll::RollMoney(MoneyDropRow{Money::Soft, 5, 10}).Value);
    }
    // From 5 to 10 the amounts 5 to 9 appear and 10 does not.
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9}));
    MoneyDropParams params;
    // Equal bounds give that amount, here 7, instead of an empty range. From 2 to 3 only 2 can
    // come out, so this result needs no seed.
    params.MoneyDropRows = {{Money::Hard, 7, 7}, {Money::GreenKey, 2, 3}};
    auto prices = LootRoll::RollMoney(params);
    EXPECT_EQ(prices, (std::vector<LootRoll::Price>{{Money::Hard, 7}, {Money::GreenKey, 2}}));
}

// A component that holds a drop, as a chest does.
struct DropHolder : engine::Behaviour {
    SF_TYPE_NAME()
    ItemDropParams itemDrop;
};

TEST_F(LootRollTest, TheContentCheckRefusesRowsWithoutARarityChance) {
    // The check finds drops through registered fields, so the holder is registered under the type
    // name that the JSON below uses.
    engine::Registry::Type<DropHolder>("LootTestDropHolder").Field("itemDrop", &DropHolder::itemDrop);
    const engine::Json broken = engine::Json::parse(R"({"name": "Chest", "children": [
        {"name": "Lid", "components": [{"type": "LootTestDropHolder", "fields": {"itemDrop": {
            "Count": 1, "ItemTypeDrops": [{"ItemType": "Armor"}]}}}]}]})");
    std::vector<std::string> faults;
    // The faulty drop sits on a child object, so the check has to go down the tree. Its message
    // must lead an editor to the spot: the file, the object's path, the component and the field.
    CheckLootJson(broken, "templates/Chest.json", faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("templates/Chest.json"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("object \"./Lid\", component LootTestDropHolder"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("field \"itemDrop.RarityChance\""), std::string::npos) << faults[0];

    // No rows needs no chance; a row naming an unknown preset is a fault of its own.
    const engine::Json fine = engine::Json::parse(R"({"components": [{"type": "LootTestDropHolder",
        "fields": {"itemDrop": {"Count": 0}}}]})");
    // The first chest's fault is dropped, so that the list shows only what the next check adds.
    faults.clear();
    CheckLootJson(fine, "templates/Empty.json", faults);
    EXPECT_TRUE(faults.empty());
    ItemDropParams unknown;
    unknown.ItemTypeDrops.resize(1);
    unknown.ItemTypeDrops[0].RollPreset = true;
    unknown.ItemTypeDrops[0].ItemPreset = "NoSuchGun";
    // The rarity chance is filled in here so that the unknown preset is the only fault. The
    // message gives the row's index, 0.
    unknown.RarityChance = {{R::Common, 1}};
    CheckItemDropParams(unknown, "x", "drop", faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("drop.ItemTypeDrops[0].ItemPreset"), std::string::npos) << faults[0];

    // The game's own loot content goes through the same check and must come out without a fault.
    EXPECT_EQ(CheckLootContent(), std::vector<std::string>{});
}

}  // namespace
