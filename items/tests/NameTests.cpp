// Generated names: which words an item's bonuses lend it, by rarity pattern.

#include <gtest/gtest.h>

#include "ItemTestKit.h"
#include "items/ItemTexts.h"
#include "items/Weapon.h"
#include "items/WeaponParamBonusPreset.h"
#include "platform/core/Random.h"
#include "services/Localizator.h"

using namespace Data::Items;
using namespace Data::Items::testkit;

namespace {

using Keys = std::vector<std::string>;

class NameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::Seed(3);
        preset = Preset<WeaponPreset>("Gun");
        item.ItemPreset = preset;
    }
    std::shared_ptr<WeaponParamBonusPreset> Word(const std::string& name, const std::string& first,
                                                 const std::string& second,
                                                 const std::string& third) {
        auto b = BonusOf<WeaponParamBonusPreset>(name);
        b->firstNameAtlas.defaultKey = first;
        b->secondNameAtlas.defaultKey = second;
        b->thirdNameAtlas.defaultKey = third;
        return b;
    }
    Keys Name(Rarity::Type rarity, std::vector<std::shared_ptr<WeaponParamBonusPreset>> bonuses) {
        item.Bonuses.clear();
        for (auto& b : bonuses) item.Bonuses.emplace_back(b, 0.1f);
        item.Rarity = rarity;
        return preset->GenerateNameKeys(item, rarity);
    }
    std::shared_ptr<WeaponPreset> preset;
    Weapon item;
};

TEST_F(NameTest, FixedRollsGiveFixedNames) {
    auto adj = Word("Adj", "adj", "", "");
    auto noun = Word("Noun", "", "noun", "");
    auto suffix = Word("Suffix", "", "", "suffix");
    auto bare = Word("Bare", "", "", "");
    struct Case {
        const char* what;
        Rarity::Type rarity;
        std::vector<std::shared_ptr<WeaponParamBonusPreset>> bonuses;
        Keys keys;
    };
    const Case cases[] = {
        {"no bonuses: the noun alone", Rarity::Type::Rare, {}, {"Gun_noun"}},
        {"epic takes one word from each bonus",
         Rarity::Type::Epic,
         {noun, suffix, adj},
         {"adj", "noun", "suffix"}},
        {"uncommon with an adjective", Rarity::Type::Uncommon, {adj}, {"adj", "Gun_name"}},
        {"uncommon with a suffix", Rarity::Type::Uncommon, {suffix}, {"Gun_name", "suffix"}},
        // Rare [1, 2] fits and [2, 3] does not: the second word slot takes the bonus's noun.
        {"rare adjective and noun", Rarity::Type::Rare, {adj, noun}, {"adj", "noun"}},
        {"rare noun and suffix", Rarity::Type::Rare, {noun, suffix}, {"noun", "suffix"}},
        // No pattern fits; each rare one misses two indices and the first wins.
        {"rare without words", Rarity::Type::Rare, {bare, bare}, {"", "Gun_name", ""}},
        {"uncommon without words", Rarity::Type::Uncommon, {bare}, {"", "Gun_name"}},
        // [1, 2, 3] misses 2 only: an empty second word becomes the item's noun.
        {"legendary without a noun",
         Rarity::Type::Legendary,
         {adj, suffix},
         {"adj", "Gun_noun", "suffix"}},
        {"common keeps its default name", Rarity::Type::Common, {adj}, {"Gun_name"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Name(c.rarity, c.bonuses), c.keys) << c.what;
}

TEST_F(NameTest, OneBonusLendsOneWord) {
    // A single bonus with all three words can fill only one slot of [1, 2, 3].
    auto all = Word("All", "a1", "a2", "a3");
    for (int i = 0; i < 20; ++i) {
        Keys keys = Name(Rarity::Type::Epic, {all});
        ASSERT_EQ(keys.size(), 3u);
        int filled = (keys[0] == "a1") + (keys[1] == "a2") + (keys[2] == "a3");
        EXPECT_EQ(filled, 1);
        if (keys[1] != "a2") {
            EXPECT_EQ(keys[1], "Gun_noun");
        }
    }
    // The same preset rolled twice counts once.
    auto adj = Word("Adj", "adj", "", "");
    Keys twice = Name(Rarity::Type::Rare, {adj, adj});
    // Rare: [1, 0, 3] misses only 3, so it beats [1, 2] and [2, 3].
    EXPECT_EQ(twice, (Keys{"adj", "Gun_name", ""}));
}

TEST_F(NameTest, WordsFollowTheItemsNoun) {
    auto b = Word("Dmg", "", "destroyer", "");
    b->secondNameAtlas.bonusKeyNameArray = {{"Other_noun", "other"}, {"Gun_noun", "cannon"}};
    auto suffix = Word("Suffix", "", "", "suffix");
    EXPECT_EQ(Name(Rarity::Type::Rare, {b, suffix}), (Keys{"cannon", "suffix"}));
    // An empty pair value falls back to the atlas's own word.
    b->secondNameAtlas.bonusKeyNameArray = {{"Gun_noun", ""}};
    EXPECT_EQ(Name(Rarity::Type::Rare, {b, suffix}), (Keys{"destroyer", "suffix"}));
}

TEST_F(NameTest, ShownNameJoinsTranslatedWords) {
    Tollvane::Localizator::LoadTable("Key\tEnglish\nadj\tBrutal\nGun_name\tGun\nmissing\t\n");
    item.NameKeys = {"adj", "Gun_name"};
    EXPECT_EQ(item.Name(), "Brutal Gun");
    item.NameKeys = {"", "Gun_name", ""};
    EXPECT_EQ(item.Name(), "Gun");  // trimmed
    item.NameKeys = {"missing", ""};
    EXPECT_EQ(item.Name(), "Gun");  // blank: the preset's default name
    item.ItemPreset = nullptr;
    EXPECT_EQ(item.Name(), "");
    Tollvane::Localizator::Reset();
}

}  // namespace
