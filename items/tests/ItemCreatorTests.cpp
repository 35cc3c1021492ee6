/*
 * Exercises the shared item creator with its loaded catalogue: drawing items by kind, level and
 * rarity, turning them to text and back, finding presets by name, and looking up colours, backs
 * and icons. The tests take the same instance and stop at once if it is null. An item's text is
 * the link between the two forms of Create, so tests edit that text to imitate presets that no
 * longer exist.
 */
#include <gtest/gtest.h>

#include "items/BonusPreset.h"
#include "items/ItemCreator.h"
#include "items/ItemPreset.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace Data::Items {
namespace {

using Kind = Item::ItemType;

TEST(ItemCreatorTest, MakesEveryKindAtEveryRarityAndRebuildsItFromItsText) {
    ItemCreator* creator = ItemCreator::Instance();
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(ItemCreator::Instance(), creator);  // loaded once
    engine::Random::Seed(5);
    for (Kind kind : {Kind::Weapon, Kind::Armor, Kind::Backpack}) {
        for (int r = 0; r < Rarity::Count; ++r) {
            auto rarity = static_cast<Rarity::Type>(r);
            // The assertions below repeat for each pair, so the trace tells which kind and rarity
            // failed.
            SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + "/" + Rarity::Name(rarity));
            auto item = creator->Create(kind, 4, rarity);
            ASSERT_TRUE(item);
            EXPECT_EQ(item->Type, kind);
            EXPECT_EQ(item->Rarity, rarity);
            EXPECT_EQ(item->ItemLevel, 4);
            ASSERT_TRUE(item->ItemPreset);
            EXPECT_NE(item->ItemPreset,
                      creator->GetDefault(kind)->ItemPreset);  // defaults are not drawn
            auto rebuilt = creator->Create(item->ToString());
            ASSERT_TRUE(rebuilt);
            const Item& a = *rebuilt;
            const Item& b = *item;
            // Applied to references, typeid gives the dynamic class, so a rebuilt weapon must
            // again be a weapon object and not a plain Item.
            EXPECT_EQ(typeid(a), typeid(b));
            EXPECT_EQ(rebuilt->ToString(), item->ToString());
        }
    }
    // This kind has no default, so a result of GetDefault needs a null check before use; the loop
    // above skips it only because its three kinds have one.
    EXPECT_FALSE(creator->GetDefault(Kind::SubWeapon));
}

TEST(ItemCreatorTest, UnknownPresetsAreNoneOrReadWithoutPresetAndSaySo) {
    ItemCreator* creator = ItemCreator::Instance();
    ASSERT_NE(creator, nullptr);
    EXPECT_FALSE(creator->GetItemPreset("NoSuchGun"));
    EXPECT_FALSE(creator->GetBonusPreset("NoSuchBonus"));
    EXPECT_TRUE(creator->GetItemPreset(creator->defaultArmor->Name));  // defaults are found by name

    auto item = creator->Create(Kind::Weapon, 2, Rarity::Type::Rare);
    ASSERT_TRUE(item);
    std::string text = item->ToString();
    const std::string presetName = item->ItemPreset->Name;
    std::string renamed = text;
    // The name must occur in the text: if find returned npos, replace would throw
    // std::out_of_range.
    renamed.replace(renamed.find(presetName), presetName.size(), "RetiredGun");
    auto kept = creator->Create(renamed);
    ASSERT_TRUE(kept);  // an item whose own preset is gone keeps its values
    EXPECT_FALSE(kept->ItemPreset);

    // Calling front() on an empty vector is undefined, so the test stops here if the rare item
    // rolled no bonus.
    ASSERT_FALSE(item->Bonuses.empty());
    const std::string bonusName = item->Bonuses.front().Preset->Name;
    std::string badBonus = text;
    badBonus.replace(badBonus.find(bonusName), bonusName.size(), "RetiredBonus");
    // The capture has to exist before the call whose message it should catch. Unlike a missing
    // item preset, a missing bonus preset rejects the whole item.
    engine::LogCapture log;
    EXPECT_FALSE(creator->Create(badBonus));
    EXPECT_TRUE(log.Contains("RetiredBonus"));
}

TEST(ItemCreatorTest, ColoursBacksAndIconsPerRarityAndKind) {
    ItemCreator* creator = ItemCreator::Instance();
    ASSERT_NE(creator, nullptr);
    for (int r = 0; r < Rarity::Count; ++r) {
        auto rarity = static_cast<Rarity::Type>(r);
        EXPECT_FALSE(creator->GetItemBack(rarity).empty()) << Rarity::Name(rarity);
    }
    EXPECT_NE(creator->GetRarityColor(Rarity::Type::Legendary),
              creator->GetRarityColor(Rarity::Type::Common));
    EXPECT_EQ(creator->GetTypeSprite(Kind::Weapon), "icon_weapon");
    EXPECT_EQ(creator->GetTypeSprite(Kind::Minion), "");

    // A creator built directly, without loading, has no tables, so lookups fall back to white and
    // to an empty name.
    ItemCreator bare;
    EXPECT_EQ(bare.GetRarityColor(Rarity::Type::Epic), engine::Color::White());
    EXPECT_EQ(bare.GetItemBack(Rarity::Type::Epic), "");
}

}  // namespace
}  // namespace Data::Items
