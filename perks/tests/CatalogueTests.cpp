// The shipped perk catalogue, and broken copies of it: each fault names the file and the field,
// and the content check refuses the copy.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unistd.h>
#include <string>

#include "items/UnitLevels.h"
#include "perks/PerkTypes.h"
#include "perks/Perks.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/FrameRenderer.h"
#include "platform/templates/Assets.h"
#include "platform/templates/Registry.h"
#include "platform/templates/Templates.h"
#include "platform/testing/EngineFixture.h"
#include "run_map/LootContentCheck.h"
#include "services/Localizator.h"

namespace {

namespace fs = std::filesystem;
using Data::Perks::Perks;

// Runs each case on a catalogue loaded afresh: the held instance is dropped before and after, so
// no case sees a catalogue left by another.
class CatalogueTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // First: the map's types register materials, after which this would register nothing.
        engine::FrameRenderer::RegisterTypes();  // the shipped templates draw meshes
        Game::RegisterPerkTypes();
        Perks::SetInstance(nullptr);
    }
    void TearDown() override {
        Perks::SetInstance(nullptr);
        EngineTest::TearDown();
    }
};

// Checks the shipped catalogue as a whole: no faults, every expected kind present, two non-empty
// texts for each name and description, and enough common perks to fill an offer.
TEST_F(CatalogueTest, TheShippedCatalogueHoldsEveryKindWithItsTexts) {
    EXPECT_EQ(Game::CheckPerkContent(), std::vector<std::string>{});
    const Perks* perks = Perks::Instance();
    ASSERT_NE(perks, nullptr);
    std::set<std::string> kinds;
    Tollvane::Localizator::Reset();
    for (const auto& perk : perks->Items) {
        // Through a reference to the base, typeid gives the perk's real class, whose registered
        // name is the kind.
        const Data::Perks::BasePerk& held = *perk;
        kinds.insert(engine::Registry::NameOf(typeid(held)));
        for (const std::string& key : {perk->Name(), perk->Name() + "_descr"}) {
            const auto texts = Tollvane::Localizator::GetValuesForKey(key);
            ASSERT_EQ(texts.size(), 2u) << key;  // English and Russian
            for (const auto& t : texts) EXPECT_FALSE(t.empty()) << key;
        }
    }
    // The sets must match exactly, so a new kind in the catalogue has to be added here too.
    // Several perks of one kind count once.
    const std::set<std::string> all = {
        "ParamsPerk", "AdditionParamsPerk", "MaxHealthPerk", "HealPerk", "DamageZonePerk",
        "DotZonePerk", "EntryDamageZonePerk", "UnitParamZonePerk", "FlyingShieldsPerk",
        "FrenzyPerk", "FirePath", "PenetratingShotPerk", "PushForcePerk", "RicochetShotPerk",
        "ChainDamagePerk", "DotPerk", "ExplosiveShotsPerk", "HeadShotPerk", "LightningShotsPerk",
        "StunningPerk", "VampiricShotPerk", "BurningCorpsePerk", "ExplodingCorpsePerk",
        "SoulEaterPerk"};
    EXPECT_EQ(kinds, all);
    EXPECT_EQ(Tollvane::Localizator::GetValuesForKey("headshot").size(), 2u);
    // Three offers always fill: fillers that stack far and a heal that is never held.
    int fillers = 0;
    for (const auto& perk : perks->GetAllByRarity(Data::Items::Rarity::Type::Common)) {
        const Data::Perks::BasePerk& held = *perk;
        // The condition adds 1 or 0: a perk counts if it stacks to 10 or more, or if it is a
        // HealPerk whatever its stack.
        fillers += held.MaxStack >= 10 || engine::Registry::NameOf(typeid(held)) == std::string("HealPerk");
    }
    EXPECT_GE(fillers, 3);
}

// A fresh copy of the shipped content as the content root, edited by the case.
class BrokenCopy {
public:
    // The process id and the counter keep folders apart between test processes running at once and
    // between copies within one process. A folder left under the same name by an earlier run is
    // removed before copying.
    BrokenCopy() : previous_(engine::Resources::Root()) {
        dir_ = fs::temp_directory_path() / ("stickfire_perks_" + std::to_string(::getpid()) + "_" +
                                            std::to_string(counter_++));
        fs::remove_all(dir_);
        fs::copy(STICKFIRE_SOURCE_CONTENT_DIR, dir_, fs::copy_options::recursive);
        Use(dir_);
    }
    // The former root is put back before the folder goes, so the content root does not point at a
    // deleted folder. The error_code form of remove_all reports a failed removal without throwing,
    // which a destructor must not do.
    ~BrokenCopy() {
        Use(previous_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Rewrites one JSON file of the copy. No cache is cleared here, so edit before anything loads
    // content from the copy; the constructor has just emptied the caches.
    void Edit(const std::string& file, const std::function<void(engine::Json&)>& change) const {
        engine::Json j;
        {
            // The inner block closes the input before the same file is opened for writing, which
            // truncates it.
            std::ifstream in(dir_ / file);
            j = engine::Json::parse(in);
        }
        change(j);
        // The temporary stream is flushed and closed at the end of this statement, so the next
        // load reads the whole file.
        std::ofstream(dir_ / file) << j.dump(1);
    }

private:
    // Switching the root is not enough: assets, templates and the catalogue loaded from the old
    // root must be dropped too, or they would be served in place of the new root's files.
    static void Use(const fs::path& root) {
        engine::Resources::SetRoot(root);
        engine::Assets::ClearCache();
        engine::Templates::ClearCache();
        Perks::SetInstance(nullptr);
    }
    fs::path previous_;
    fs::path dir_;
    static inline int counter_ = 0;
};

TEST_F(CatalogueTest, BrokenCopiesNameThePerkFileAndTheField) {
    struct Case {
        const char* file;
        std::function<void(engine::Json&)> change;
        std::vector<std::string> expected;  // each must be in one fault line
    } cases[] = {
        {"Data/Perks/IgniteShots.json", [](engine::Json& j) { j["time"] = 0; },
         {"Data/Perks/IgniteShots.json", "field \"time\""}},
        {"Data/Perks/Frenzy.json", [](engine::Json& j) { j["startFrom"] = 1; },
         {"Data/Perks/Frenzy.json", "field \"startFrom\""}},
        {"Data/Perks/OrbitingShields.json", [](engine::Json& j) { j["shieldsPrefab"] = "Perks/ChainSpark"; },
         {"Data/Perks/OrbitingShields.json", "field \"shieldsPrefab\""}},
        {"Data/Perks/Perks.json", [](engine::Json& j) { j["Items"].push_back("Data/Perks/DamageUp"); },
         {"Data/Perks/Perks.json", "is listed twice"}},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps the edits from piling up; it is deleted at the end of the
        // pass.
        BrokenCopy copy;
        copy.Edit(c.file, c.change);
        const std::vector<std::string> faults = Game::CheckPerkContent();
        ASSERT_FALSE(faults.empty()) << c.file;
        for (const std::string& want : c.expected) {
            bool found = false;
            // Each wanted text is searched for in all fault lines, so further faults caused by the
            // same edit do not fail the case.
            for (const auto& f : faults) found = found || f.find(want) != std::string::npos;
            EXPECT_TRUE(found) << c.file << ": no fault with " << want << "; got " << faults[0];
        }
    }
}

// FirstAid is a known perk and Nope is not, so exactly one fault is expected, and its index 1
// shows that the position in the list is reported rather than just the list.
TEST_F(CatalogueTest, AnOfferRequiringAnUnknownPerkIsAContentFault) {
    BrokenCopy copy;
    copy.Edit("Data/UnitLevels.json",
              [](engine::Json& j) { j["LevelUpPerksDrop"]["RequiredPerks"] = {"FirstAid", "Nope"}; });
    const std::vector<std::string> faults = Game::CheckLootContent();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("Data/UnitLevels.json"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("field \"LevelUpPerksDrop.RequiredPerks[1]\""), std::string::npos)
        << faults[0];
    EXPECT_NE(faults[0].find("\"Nope\""), std::string::npos) << faults[0];
}

}  // namespace
