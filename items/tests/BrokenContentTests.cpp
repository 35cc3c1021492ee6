// Broken copies of the shipped item content: each fault is listed with its file, entry and
// field, and one pass lists every fault of a copy, not only the first.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "items/ItemCreator.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/templates/Assets.h"
#include "services/Localizator.h"

using namespace Data::Items;
namespace fs = std::filesystem;

namespace {

using Edit = std::function<void(const fs::path& root)>;

// Rewrites one JSON file in place: parse it, let the callback change the tree, then write it back
// with an indent of 2.
void EditJson(const fs::path& file, const std::function<void(engine::Json&)>& change) {
    engine::Json j;
    {
        // The inner scope closes the reader before the same path is opened for writing, which
        // truncates the file.
        std::ifstream in(file);
        j = engine::Json::parse(in);
    }
    change(j);
    std::ofstream(file) << j.dump(2);
}

// Nothing is read or written here. The returned edit holds the file name and the change, and
// touches the disk only when called with a root, so one edit can be a namespace constant and serve
// several cases.
Edit InFile(std::string file, std::function<void(engine::Json&)> change) {
    return [file = std::move(file), change = std::move(change)](const fs::path& root) {
        EditJson(root / "Data/Items" / file, change);
    };
}

// A fresh copy of the shipped content for each case, as the content root.
class BrokenCopy {
public:
    // The old root is remembered before SetRoot replaces it, because the destructor has to put it
    // back.
    BrokenCopy() : previous_(engine::Resources::Root()) {
        // The process id keeps test binaries running side by side apart, and the counter keeps
        // copies within one process apart: process 812 makes stickfire_broken_812_0, then
        // stickfire_broken_812_1.
        dir_ = fs::temp_directory_path() /
               ("stickfire_broken_" + std::to_string(::getpid()) + "_" +
                std::to_string(counter_++));
        // A killed run may have left a directory under a reused process id. Without overwrite
        // options, fs::copy reports an error on files that already exist.
        fs::remove_all(dir_);
        fs::copy(STICKFIRE_SOURCE_CONTENT_DIR, dir_, fs::copy_options::recursive);
        engine::Resources::SetRoot(dir_);
        // Assets cached under the former root could otherwise answer for the files of this copy.
        engine::Assets::ClearCache();
        Tollvane::Localizator::Reset();
    }
    // Points the content root back at the former directory before the copy is deleted, so the root
    // never names a missing directory.
    ~BrokenCopy() {
        engine::Resources::SetRoot(previous_);
        engine::Assets::ClearCache();
        Tollvane::Localizator::Reset();
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of the destructor,
        // which would end the test program.
        fs::remove_all(dir_, ec);
    }
    const fs::path& Dir() const { return dir_; }

    // Loads the catalogue from the current root, so edits must be made before this call. The log
    // is captured while loading.
    std::vector<std::string> Faults() {
        std::vector<std::string> faults;
        engine::LogCapture quiet;
        auto catalogue = ItemCreator::Load("Data/Items/ItemCreator", faults);
        // Holds the loader to both directions: no catalogue without a listed fault, and no listed
        // fault with a catalogue.
        EXPECT_EQ(catalogue == nullptr, !faults.empty());
        return faults;
    }

private:
    static inline int counter_ = 0;
    fs::path previous_;
    fs::path dir_;
};

struct Case {
    const char* name;
    std::vector<Edit> edits;
    std::vector<std::string> faults;  // every line the check must give, and no other
};

const Edit kWrongType =
    InFile("Presets/Railgun.json", [](engine::Json& j) { j["Penetrating"] = "many"; });
// Moves the value to a misspelt key. The case expects the unknown key as its only fault, so the
// absence of the real field must not be reported, unlike that of Cooldown in the Pistol case.
const Edit kMisspelt = InFile("Presets/Railgun.json", [](engine::Json& j) {
    j["Penetrting"] = j["Penetrating"];
    j.erase("Penetrating");
});
// The new entry must land at index 2 to match the expected text, so this relies on the shipped
// list holding exactly two bonuses.
const Edit kMisplaced = InFile("Presets/Kevlar.json", [](engine::Json& j) {
    j["Bonuses"][0]["Bonuses"].push_back("FireDot");
});

const char* const kWrongTypeFault =
    "Data/Items/Presets/Railgun.json: entry \"Railgun\": field \"Penetrating\": expected an "
    "integer";
const char* const kMisspeltFault =
    "Data/Items/Presets/Railgun.json: entry \"Railgun\": field \"Penetrting\": unknown field "
    "(misspelt, or not a field of this kind)";
const char* const kMisplacedFault =
    "Data/Items/Presets/Kevlar.json: entry \"Kevlar\": field \"Bonuses[0].Bonuses[2]\": bonus "
    "preset \"FireDot\" does not fit items of kind Armor (it would change nothing)";

TEST(BrokenContentTest, EachFaultIsListedWithFileEntryAndField) {
    const Case cases[] = {
        {"wrong type", {kWrongType}, {kWrongTypeFault}},
        {"missing field",
         {InFile("Presets/Pistol.json", [](engine::Json& j) { j.erase("Cooldown"); })},
         {"Data/Items/Presets/Pistol.json: entry \"Pistol\": field \"Cooldown\": missing"}},
        {"misspelt optional field", {kMisspelt}, {kMisspeltFault}},
        {"misspelt nested field",
         {InFile("Presets/Pistol.json", [](engine::Json& j) { j["Range"]["Wieght"] = 1; })},
         {"Data/Items/Presets/Pistol.json: entry \"Pistol\": field \"Range.Wieght\": unknown "
          "field (misspelt, or not a field of this kind)"}},
        {"enum out of range",
         {InFile("Bonuses/SharpDamage.json", [](engine::Json& j) { j["type"] = 9; })},
         {"Data/Items/Bonuses/SharpDamage.json: entry \"SharpDamage\": field \"type\": 9 is not "
          "one of 0 Damage, 1 Cooldown, 2 BulletSpeed, 3 PushForce, 4 CriticalChance"}},
        {"rarity out of range",
         {InFile("Presets/Kevlar.json", [](engine::Json& j) { j["Bonuses"][1]["Rarity"] = 9; })},
         {"Data/Items/Presets/Kevlar.json: entry \"Kevlar\": field \"Bonuses[1].Rarity\": 9 is "
          "not one of 0 Common, 1 Uncommon, 2 Rare, 3 Epic, 4 Legendary"}},
        {"missing template",
         {InFile("Presets/Shotgun.json",
                 [](engine::Json& j) {
                     j["BaseObjectTemplate"]["Template"] = "Items/Weapons/Shotgunn";
                 })},
         {"Data/Items/Presets/Shotgun.json: entry \"Shotgun\": field "
          "\"BaseObjectTemplate.Template\": no template \"Items/Weapons/Shotgunn\" "
          "(content/templates/Items/Weapons/Shotgunn.json)"}},
        {"missing part template",
         {[](const fs::path& root) { fs::remove(root / "templates/Items/Parts/StunBarrel.json"); }},
         {"Data/Items/Bonuses/StunShot.json: entry \"StunShot\": field "
          "\"ObjectPart.PartTemplate\": no template \"Items/Parts/StunBarrel\" "
          "(content/templates/Items/Parts/StunBarrel.json)"}},
        {"missing buff file",
         {[](const fs::path& root) { fs::remove(root / "Data/Items/Buffs/Burning.json"); }},
         {"Data/Items/Bonuses/FireDot.json: entry \"FireDot\": field \"buffPreset\": no buff "
          "preset at \"Data/Items/Buffs/Burning\""}},
        {"misplaced bonus", {kMisplaced}, {kMisplacedFault}},
        {"three faults in two files",
         {kWrongType, kMisplaced,
          InFile("Presets/Railgun.json", [](engine::Json& j) { j["Ricochet"] = 1; })},
         {kWrongTypeFault,
          "Data/Items/Presets/Railgun.json: entry \"Railgun\": field \"Ricochet\": unknown field "
          "(misspelt, or not a field of this kind)",
          kMisplacedFault}},
    };
    // Each case gets its own copy, destroyed at the end of the iteration, so no edit leaks into
    // the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrokenCopy copy;
        // Edits run in order and each rereads its file, so two edits of Railgun.json in one case
        // add up.
        for (const auto& edit : c.edits) edit(copy.Dir());
        auto faults = copy.Faults();
        // A wrong count leaves the whole test, so later cases do not run. With the count equal,
        // the search below need not look for extra lines.
        ASSERT_EQ(faults.size(), c.faults.size()) << ::testing::PrintToString(faults);
        for (const auto& expected : c.faults) {
            bool found = false;
            // True when the line starts with the expected text. The loader may add detail after
            // it, and the order of the faults does not matter.
            for (const auto& f : faults) found = found || f.rfind(expected, 0) == 0;
            EXPECT_TRUE(found) << "missing: " << expected
                               << "\ngot: " << ::testing::PrintToString(faults);
        }
    }
}

// The loader that throws names every fault too, one per line.
TEST(BrokenContentTest, TheThrowingLoaderNamesEveryFault) {
    BrokenCopy copy;
    kWrongType(copy.Dir());
    kMisplaced(copy.Dir());
    try {
        engine::LogCapture quiet;
        ItemCreator::Load();
        // Reached only when Load returns normally; it fails the test and returns.
        FAIL() << "a broken catalogue loaded";
    } catch (const engine::ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find(kWrongTypeFault), std::string::npos) << what;
        // The leading line break proves that this fault starts a line of its own instead of being
        // run into the one before.
        EXPECT_NE(what.find(std::string("\n") + kMisplacedFault), std::string::npos) << what;
    }
}

// The shipped copy itself has none.
TEST(BrokenContentTest, TheShippedContentHasNoFault) {
    BrokenCopy copy;
    // Also the baseline for the cases above: with no faults in an unedited copy, whatever they
    // list comes from their edits. Comparing with an empty list prints the faults on failure.
    EXPECT_EQ(copy.Faults(), std::vector<std::string>{});
}

}  // namespace
