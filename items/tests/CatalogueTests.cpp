// The item catalogue and the shipped item content: loading, checks with useful messages,
// defaults, lookups, and translations for every text the items show.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "ItemTestKit.h"
#include "items/Armor.h"
#include "items/Backpack.h"
#include "items/ItemTexts.h"
#include "items/Weapon.h"
#include "items/WeaponParamBonusPreset.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "services/Localizator.h"

using namespace Data::Items;
using namespace Data::Items::testkit;

namespace {

// Points the content root at the test fixtures for one test.
class FixtureContent {
public:
    // Switches the root for as long as the object lives. It has to be created before the first
    // load of a test, because file names are resolved against the root in use at that time.
    FixtureContent() : previous_(engine::Resources::Root()) {
        engine::Resources::SetRoot(std::string(STICKFIRE_SOURCE_ROOT) +
                                   "/items/tests/data/content");
        Tollvane::Localizator::Reset();  // the table is read from the root in use
    }
    // Restores the earlier root first and then drops the table, so the next lookup reads the real
    // translations again and not those of the fixtures.
    ~FixtureContent() {
        engine::Resources::SetRoot(previous_);
        Tollvane::Localizator::Reset();
    }

private:
    std::filesystem::path previous_;
};

// Loads one faulty catalogue after another and checks that the error tells an author where to
// look. The parts are searched for separately, so the wording between them may change without
// breaking the test.
TEST(CatalogueTest, BadContentNamesFileEntryAndField) {
    FixtureContent content;
    struct Case {
        const char* catalogue;
        std::vector<std::string> parts;  // each must appear in the message
    };
    const Case cases[] = {
        {"UnknownBonus",
         {"Presets/GunUnknownBonus.json", "\"GunUnknownBonus\"", "Bonuses[0].Bonuses", "Ghost"}},
        {"NoBullets", {"Presets/GunNoBullets.json", "\"Bullets\""}},
        {"ZeroWeight", {"GunZeroWeight.json", "Cooldown.Weight"}},
        {"BadElement", {"GunBadElement.json", "\"BaseElement\"", "Plasma"}},
        {"BadBonusKind", {"Bonuses/BadKind.json", "\"BadKind\"", "\"Kind\"", "LuckBonus"}},
        {"UnknownIncompatible", {"Bonuses/Loop.json", "\"Incompatible\"", "Nowhere"}},
        {"CommonPool", {"GunCommonPool.json", "Bonuses[0].Rarity"}},
        {"MissingDps", {"GunMissingDps.json", "\"DPS\"", "missing"}},
        {"DotNoTick", {"Bonuses/DotNoTick.json", "\"tickInterval\""}},
        {"MissingPreset", {"MissingPreset.json", "\"itemPresets\"", "NoSuchGun"}},
        {"UnsafeName", {"UnsafeName.json", "\"itemPresets\""}},
        {"WrongDefault", {"WrongDefault.json", "\"defaultArmor\""}},
        {"BadColor", {"BadColor.json", "rarityColors[0].Color"}},
    };
    for (const Case& c : cases) {
        try {
            ItemCreator::Load(std::string("Data/Items/") + c.catalogue);
            // Reached when the load did not throw. It records the failure without leaving the
            // loop, so the remaining catalogues are still tried.
            ADD_FAILURE() << c.catalogue << " loaded";
        } catch (const engine::ContentError& e) {
            std::string message = e.what();
            for (const auto& part : c.parts)
                EXPECT_NE(message.find(part), std::string::npos) << c.catalogue << ": " << message;
        }
    }
    // A well-formed catalogue from the same folder must load, which shows that the errors above
    // come from the faults and not from the fixture setup.
    auto good = ItemCreator::Load("Data/Items/Good");
    EXPECT_EQ(good->GetRarityColor(Rarity::Type::Rare), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(good->GetRarityColor(Rarity::Type::Epic), engine::Color::White());
}

// A default item is its preset at the bottom of its ranges: level 1, Common, without bonuses and
// named by the preset's key alone. The expected numbers are read from the preset, so retuning the
// shipped armor does not break the test.
TEST(CatalogueTest, DefaultsAreThePlainestItems) {
    const auto& catalogue = Catalogue();
    auto armor = std::dynamic_pointer_cast<Armor>(catalogue.GetDefault(Item::ItemType::Armor));
    ASSERT_TRUE(armor);
    auto preset = std::dynamic_pointer_cast<const ArmorPreset>(catalogue.defaultArmor);
    ASSERT_TRUE(preset);
    EXPECT_EQ(armor->Rarity, Rarity::Type::Common);
    EXPECT_EQ(armor->ItemLevel, 1);
    EXPECT_TRUE(armor->Bonuses.empty());
    // The armor stores whole health while the range holds fractions, hence the conversion before
    // comparing.
    EXPECT_EQ(armor->Health, static_cast<int>(preset->health.MinValue));
    EXPECT_FLOAT_EQ(armor->MoveSpeed, preset->moveSpeed.MinValue);
    EXPECT_EQ(armor->NameKeys, std::vector<std::string>{preset->ItemNameKey});
    EXPECT_TRUE(std::dynamic_pointer_cast<Weapon>(catalogue.GetDefault(Item::ItemType::Weapon)));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<Backpack>(catalogue.GetDefault(Item::ItemType::Backpack)));
    // Kinds without a default or without presets give a null pointer, not an exception, so a
    // caller has to check the result.
    EXPECT_FALSE(catalogue.GetDefault(Item::ItemType::SubWeapon));
    EXPECT_FALSE(catalogue.Create(Item::ItemType::Module, 1, Rarity::Type::Rare));
    // Random creation never picks a default preset, but stored items still find them.
    for (int i = 0; i < 30; ++i)
        EXPECT_NE(catalogue.Create(Item::ItemType::Weapon, 1, Rarity::Type::Common)->ItemPreset,
                  catalogue.defaultWeapon);
    // An item saved with a default preset must be readable later, so the lookup by name has to
    // cover the defaults even though random creation leaves them out.
    EXPECT_EQ(catalogue.GetItemPreset(catalogue.defaultWeapon->Name), catalogue.defaultWeapon);
}

// Builds a catalogue by hand, without files, with one bonus in each place where it could be found.
// The lookup searches the listed bonuses and the pools of the listed item presets; a name found in
// neither gives null.
TEST(CatalogueTest, BonusLookupFindsEveryPresetAnItemCanRoll) {
    ItemCreator creator;
    auto listed = BonusOf<WeaponParamBonusPreset>("Listed");
    auto pooled = BonusOf<WeaponParamBonusPreset>("OnlyInAPool");
    auto onlyOnDefaultArmor = BonusOf<WeaponParamBonusPreset>("OnlyOnDefaultArmor");
    auto gun = Preset<WeaponPreset>("Gun");
    gun->Bonuses = {{Rarity::Type::Uncommon, {pooled}}};
    auto vest = Preset<ArmorPreset>("Vest");
    vest->Bonuses = {{Rarity::Type::Uncommon, {onlyOnDefaultArmor}}};
    creator.bonusPresets = {listed};
    creator.itemPresets = {gun};
    creator.defaultArmor = vest;
    EXPECT_EQ(creator.GetBonusPreset("Listed"), listed);
    EXPECT_EQ(creator.GetBonusPreset("OnlyInAPool"), pooled);
    EXPECT_FALSE(creator.GetBonusPreset("OnlyOnDefaultArmor"));  // default armor is not visited
    EXPECT_FALSE(creator.GetBonusPreset("Nothing"));
}

// The starter set offers weapons that play differently, and enough of each kind.
TEST(CatalogueTest, ShippedWeaponsCoverEachStyle) {
    // Judges the weapons by the lowest value of each range, so the style holds for whatever is
    // rolled. A weapon can count for several styles: with at least 2 bullets and a cooldown from
    // 1.5 up it adds to both spread and heavy, and single takes just those that fit none of the
    // three.
    int single = 0, burst = 0, spread = 0, heavy = 0, armors = 0, packs = 0;
    for (const auto& p : Catalogue().itemPresets) {
        if (auto w = std::dynamic_pointer_cast<const WeaponPreset>(p)) {
            bool isBurst = w->BurstVolume.MinValue >= 2, isSpread = w->Bullets.MinValue >= 2;
            bool isHeavy = w->Cooldown.MinValue >= 1.5f;
            burst += isBurst;
            spread += isSpread;
            heavy += isHeavy;
            single += !isBurst && !isSpread && !isHeavy;
        }
        armors += p->ItemType == Item::ItemType::Armor;
        packs += p->ItemType == Item::ItemType::Backpack;
    }
    EXPECT_GE(single, 1);
    EXPECT_GE(burst, 1);
    EXPECT_GE(spread, 1);
    EXPECT_GE(heavy, 1);
    EXPECT_GE(armors, 3);
    EXPECT_GE(packs, 3);
}

// Maps a key to its texts in column order, English at index 0 and Russian at index 1.
struct Table {
    std::map<std::string, std::vector<std::string>> rows;
};

// Splits the shipped table at its tabs after checking the header, on which the column order
// depends. An empty cell at the end of a line is not returned by getline, so a missing Russian
// text makes the row shorter instead of leaving an empty string.
Table ReadTranslations() {
    Table t;
    std::istringstream in(engine::Resources::LoadText("translations.txt"));
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Key\tEnglish\tRussian");
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) cells.push_back(cell);
        // Blank lines and lines with just a key are skipped, so such a key later counts as not
        // translated. If a key appears twice, the later row replaces the earlier one.
        if (cells.size() >= 2) t.rows[cells[0]] = {cells.begin() + 1, cells.end()};
    }
    return t;
}

// Every key an item shows has an English and a Russian text.
TEST(CatalogueTest, EveryShownKeyIsTranslated) {
    std::set<std::string> asked;
    Tollvane::Localizator::RecordLookups(&asked);
    const auto& catalogue = Catalogue();
    // This is a copy of the catalogue's list, because the default presets are added to it and the
    // catalogue itself must stay unchanged.
    std::vector<std::shared_ptr<const ItemPreset>> presets = catalogue.itemPresets;
    presets.insert(presets.end(),
                   {catalogue.defaultWeapon, catalogue.defaultArmor, catalogue.defaultBackpack});
    engine::Random::Seed(11);
    for (const auto& preset : presets) {
        asked.insert(preset->DefaultName);
        asked.insert(preset->ItemNameKey);
        for (int rarity = 0; rarity < Rarity::Count; ++rarity) {
            for (int i = 0; i < 20; ++i) {
                auto item = preset->Create(0.5f, 3, static_cast<Rarity::Type>(rarity));
                // The returned texts are ignored here; the calls are made for the lookups they
                // cause, which end up in the recorded set.
                item->Name();
                item->MainParamPostfix();
                item->ParamsText();
                for (const auto& b : item->Bonuses) b.InventoryText();
            }
        }
        // Goes through all the pools, so the name parts of a rarely drawn bonus are checked even
        // if none of the 20 items per rarity received it.
        for (const auto& pool : preset->Bonuses)
            for (const auto& b : pool.Bonuses)
                for (int index = 1; index <= 3; ++index) {
                    const auto& atlas = b->GetNameAtlas(index);
                    if (!atlas.defaultKey.empty()) asked.insert(atlas.defaultKey);
                    for (const auto& pair : atlas.bonusKeyNameArray) asked.insert(pair.Value);
                }
    }
    // Recording writes through a pointer to a local set, so it must be switched off before the set
    // goes out of scope.
    Tollvane::Localizator::RecordLookups(nullptr);
    asked.erase("");
    Table table = ReadTranslations();
    for (const auto& key : asked) {
        auto it = table.rows.find(key);
        if (it == table.rows.end()) {
            ADD_FAILURE() << "no translation for \"" << key << "\"";
            // Moves on to the next key, so one run lists all the missing translations.
            continue;
        }
        // Must stop the test on a short row, because the next two lines read both cells.
        ASSERT_EQ(it->second.size(), 2u) << key;
        EXPECT_FALSE(it->second[0].empty()) << key;
        EXPECT_FALSE(it->second[1].empty()) << key;
    }
    // Guards against a test that passes because recording gathered nothing and there was little to
    // compare.
    EXPECT_GT(asked.size(), 60u);
}

}  // namespace
