// Tests of the shipped item content itself: what every bonus shows the player, and that every
// bonus a pool offers changes the items it can land on.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "ItemTestKit.h"
#include "services/Localizator.h"
#include "items/ArmorParamBonusPreset.h"
#include "items/Backpack.h"
#include "items/BackpackParamBonusPreset.h"
#include "items/ItemTexts.h"
#include "items/WeaponParamBonusPreset.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"

using namespace Data::Items;
using namespace Data::Items::testkit;

namespace {

std::map<std::string, std::string> EnglishTexts() {
    std::map<std::string, std::string> texts;
    std::istringstream in(engine::Resources::LoadText("translations.txt"));
    std::string line;
    while (std::getline(in, line)) {
        auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        auto end = line.find('\t', tab + 1);
        texts[line.substr(0, tab)] = line.substr(tab + 1, end - tab - 1);
    }
    return texts;
}

// Every preset of the catalogue with every bonus its pools offer.
std::vector<std::pair<std::shared_ptr<const ItemPreset>, std::shared_ptr<const BonusPreset>>>
OfferedBonuses() {
    const auto& catalogue = Catalogue();
    std::vector<std::shared_ptr<const ItemPreset>> presets = catalogue.itemPresets;
    presets.insert(presets.end(),
                   {catalogue.defaultWeapon, catalogue.defaultArmor, catalogue.defaultBackpack});
    std::vector<std::pair<std::shared_ptr<const ItemPreset>, std::shared_ptr<const BonusPreset>>>
        out;
    for (const auto& preset : presets)
        for (const auto& pool : preset->Bonuses)
            for (const auto& bonus : pool.Bonuses) out.emplace_back(preset, bonus);
    return out;
}

// Whether a bonus of this kind acts only on its item, at creation: such a bonus that leaves
// the item as it was does nothing at all.
bool ActsOnItem(const BonusPreset& b) {
    return dynamic_cast<const WeaponParamBonusPreset*>(&b) ||
           dynamic_cast<const ArmorParamBonusPreset*>(&b) ||
           dynamic_cast<const BackpackParamBonusPreset*>(&b);
}

std::string Stored(const Item& item) {
    engine::Json j = item.ToJson();
    j.erase("BonusesData");
    j.erase("NameKeys");
    return j.dump();
}

// A bonus text is plausible when it is translated and filled in, and every number in it is a
// positive amount, or a share of at most 100%: points shown as a percentage ("+2500%") or a
// share shown as points ("+0") are not.
TEST(ShippedContentTest, EveryBonusTextShowsItsAmountInItsUnit) {
    // The shipped English column alone, whatever the machine's language.
    std::string english = "Key\tEnglish\n";
    for (const auto& [key, text] : EnglishTexts()) english += key + "\t" + text + "\n";
    Tollvane::Localizator::LoadTable(english);
    engine::Random::Seed(5);
    const std::regex number(R"((-?\d+(?:\.\d+)?)(%?))");
    int checked = 0;
    for (const auto& [preset, bonus] : OfferedBonuses()) {
        for (float roll : {0.0f, 0.5f, 1.0f}) {
            for (int level : {1, 10}) {
                auto item = preset->Create(0.5f, level, Rarity::Type::Common);
                std::string text = bonus->Create(roll, *item).InventoryText();
                SCOPED_TRACE(bonus->Name + " on " + preset->Name + ": \"" + text + "\"");
                EXPECT_EQ(text.find('{'), std::string::npos) << "not filled in";
                EXPECT_EQ(text.find('_'), std::string::npos) << "not translated";
                int numbers = 0;
                for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end;
                     ++it, ++numbers) {
                    double value = std::stod((*it)[1].str());
                    EXPECT_GT(value, 0) << "an amount that reads as nothing";
                    if ((*it)[2].length()) {
                        EXPECT_LE(value, 100) << "a share above 100%";
                    }
                }
                EXPECT_GT(numbers, 0) << "shows no amount";
                ++checked;
            }
        }
    }
    Tollvane::Localizator::Reset();
    EXPECT_GT(checked, 100);
}

// Every bonus a pool offers does something on every item of that preset: an item bonus that
// leaves the item as it was (a multiplier of a zero) is dead weight in the pool, and a shield
// that cannot recharge is no shield.
TEST(ShippedContentTest, EveryOfferedBonusChangesTheItemsItLandsOn) {
    engine::Random::Seed(9);
    for (const auto& [preset, bonus] : OfferedBonuses()) {
        for (float itemRoll : {0.0f, 0.5f, 1.0f}) {
            for (int i = 0; i < 5; ++i) {
                auto item = preset->Create(itemRoll, 1, Rarity::Type::Common);
                std::string before = Stored(*item);
                bonus->Create(0.5f, *item);
                SCOPED_TRACE(bonus->Name + " on " + preset->Name);
                if (ActsOnItem(*bonus)) {
                    EXPECT_NE(Stored(*item), before) << "changes nothing";
                }
                const auto* pack = dynamic_cast<const Backpack*>(item.get());
                if (pack && pack->Shield > 0) {
                    EXPECT_GT(pack->ShieldReloadTime, 0) << "a shield that never recharges";
                }
            }
        }
    }
}

}  // namespace
