// The stored JSON of items: players' saves carry it, so the exact text is pinned by fixtures.

#include <gtest/gtest.h>

#include <limits>

#include "ItemTestKit.h"
#include "items/Armor.h"
#include "items/Backpack.h"
#include "items/BonusPreset.h"
#include "items/ItemJson.h"
#include "items/Weapon.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using namespace Data::Items;
using namespace Data::Items::testkit;

namespace {

// A name the catalogue lacks records a failure and still returns the null pointer. EXPECT is
// needed here because ASSERT can't be used in a function that returns a value.
std::shared_ptr<const BonusPreset> BonusNamed(const std::string& name) {
    auto p = Catalogue().GetBonusPreset(name);
    EXPECT_TRUE(p) << name;
    return p;
}

// The three bonuses each carry a different kind of data: a plain float, a DotData and a StunData,
// so the weapon fixture pins the stored form of each. A change to any value here must go together
// with data/weapon.json, as both are compared as whole text.
Weapon FixtureWeapon() {
    Weapon w;
    w.NameKeys = {"word_brutal", "pistol_name", "suffix_of_flame"};
    w.ItemLevel = 3;
    w.Rarity = Rarity::Type::Epic;
    w.ItemPreset = Catalogue().GetItemPreset("Pistol");
    w.Bonuses = {Bonus(BonusNamed("SharpDamage"), 0.15f),
                 Bonus(BonusNamed("FireDot"),
                       DotData{Game::Damage(4.5f, Game::ElementType::Fire), 0.5f, 3.0f, 0.1f}),
                 Bonus(BonusNamed("StunShot"), StunData{0.05f, 1.2f})};
    w.Params.Damage = Game::Damage(42.5f, Game::ElementType::Fire);
    w.Params.Cooldown = 0.6f;
    w.Params.CriticalChance = 0.05f;
    w.Params.Range = 12;
    w.Params.BulletSpeed = 20;
    return w;
}

// Level, rarity and bonuses are left at their defaults on purpose of coverage: the armor text also
// pins how untouched members are written.
Armor FixtureArmor() {
    Armor a;
    a.NameKeys = {"kevlar_noun"};
    a.ItemPreset = Catalogue().GetItemPreset("Kevlar");
    a.Health = 450;
    a.MoveSpeed = 4.8f;
    return a;
}

// The bonus is built without being given the backpack, so Shield is simply the number assigned
// below and isn't raised by the bonus's 28.
Backpack FixtureBackpack() {
    Backpack b;
    b.NameKeys = {"word_charged", "shieldgenerator_name"};
    b.ItemLevel = 6;
    b.Rarity = Rarity::Type::Uncommon;
    b.ItemPreset = Catalogue().GetItemPreset("ShieldGenerator");
    b.Bonuses = {Bonus(BonusNamed("ShieldCell"), 28.0f)};
    b.Shield = 308;
    b.ShieldReloadTime = 4.25f;
    b.ShieldReloadDelay = 3.0f;
    return b;
}

// Whole texts are compared, so the order of members, the spacing and the form of each number all
// count. A mismatch means that newly written saves would differ from the pinned form.
TEST(StoredFormTest, ItemsWriteExactlyTheFixtureText) {
    EXPECT_EQ(FixtureWeapon().ToString(), ReadFile("data/weapon.json"));
    EXPECT_EQ(FixtureArmor().ToString(), ReadFile("data/armor.json"));
    EXPECT_EQ(FixtureBackpack().ToString(), ReadFile("data/backpack.json"));
}

// Each text goes through the catalogue, which turns the stored preset name back into a preset, and
// must then be written out unchanged.
TEST(StoredFormTest, FixturesReadBackAsTheSameItems) {
    for (const char* file : {"data/weapon.json", "data/armor.json", "data/backpack.json"}) {
        SCOPED_TRACE(file);
        std::string text = ReadFile(file);
        // Without this check an unreadable fixture would show up only as a parsing failure further
        // on.
        ASSERT_FALSE(text.empty());
        auto item = Catalogue().Create(text);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->ToString(), text);
        EXPECT_TRUE(item->ItemPreset);
    }
    // Equal text alone can't show that values landed in the right typed members, so a few are
    // checked directly. The casts also prove which class the catalogue chose.
    auto w = std::dynamic_pointer_cast<Weapon>(Catalogue().Create(ReadFile("data/weapon.json")));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->Bonuses.size(), 3u);
    EXPECT_EQ(w->Bonuses[1].Preset->Name, "FireDot");
    // 4.5 is exact in binary, so plain equality will do. 0.6 isn't, hence the tolerant comparison
    // for Cooldown. std::get throws if the bonus data was read as another kind.
    EXPECT_EQ(std::get<DotData>(w->Bonuses[1].Data).Damage.Value, 4.5f);
    EXPECT_EQ(w->Params.Damage.Element, Game::ElementType::Fire);
    EXPECT_FLOAT_EQ(w->Params.Cooldown, 0.6f);
    auto b =
        std::dynamic_pointer_cast<Backpack>(Catalogue().Create(ReadFile("data/backpack.json")));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Shield, 308);
    EXPECT_EQ(b->Type, Item::ItemType::Backpack);
    EXPECT_TRUE(std::dynamic_pointer_cast<Armor>(Catalogue().Create(ReadFile("data/armor.json"))));
}

// Every freshly rolled item of the shipped catalogue survives its own stored form.
TEST(StoredFormTest, RolledItemsRoundTrip) {
    // A fixed seed makes the rolled items repeatable, so a failure can be reproduced. For each
    // kind and rarity, ten items are rolled at levels 1 to 10.
    engine::Random::Seed(77);
    for (auto type : {Item::ItemType::Weapon, Item::ItemType::Armor, Item::ItemType::Backpack}) {
        for (int rarity = 0; rarity < Rarity::Count; ++rarity) {
            for (int i = 0; i < 10; ++i) {
                auto item = Catalogue().Create(type, 1 + i, static_cast<Rarity::Type>(rarity));
                std::string text = item->ToString();
                // Comparing the second text with the first covers each member that is written,
                // including rolled floats whose decimal form might lose a digit.
                auto back = Catalogue().Create(text);
                ASSERT_TRUE(back) << text;
                EXPECT_EQ(back->ToString(), text);
                EXPECT_EQ(back->Bonuses.size(), item->Bonuses.size());
            }
        }
    }
}

TEST(StoredFormTest, MembersAreMatchedByNameAndMayBeMissing) {
    // Order is free, unknown members are ignored, a missing member keeps its default, and
    // both null and [] mean no bonuses.
    const char* text =
        R"({"ItemPresetName":"Kevlar","MoveSpeed":5,"Extra":[1,2],"Type":2,"BonusesData":[],"Health":3.0})";
    auto a = std::dynamic_pointer_cast<Armor>(Catalogue().Create(text));
    ASSERT_TRUE(a);
    // The member's own type decides its form, not the input: Health comes in as 3.0 and goes out
    // as 3, while MoveSpeed comes in as 5 and goes out as 5.0. ItemLevel was absent and stays at
    // 1.
    EXPECT_EQ(a->Health, 3);
    EXPECT_FLOAT_EQ(a->MoveSpeed, 5.0f);
    EXPECT_EQ(a->ItemLevel, 1);
    EXPECT_TRUE(a->Bonuses.empty());
    EXPECT_EQ(
        a->ToString(),
        R"({"NameKeys":[],"Type":2,"ItemLevel":1,"Rarity":0,"BonusesData":null,"ItemPresetName":"Kevlar","Health":3,"MoveSpeed":5.0})");

    // A preset the catalogue does not hold leaves the item without one, but still readable.
    auto lost = Catalogue().Create(R"({"Type":4,"ItemPresetName":"RenamedLongAgo","Shield":7})");
    // The reader keeps the item but not the unknown name, so the name accessor gives an empty
    // string and there is no object to show.
    ASSERT_TRUE(lost);
    EXPECT_FALSE(lost->ItemPreset);
    EXPECT_EQ(lost->ItemPresetName(), "");
    EXPECT_FALSE(lost->Object());

    // Kinds without an item class read as plain items, and so do kinds this version has never
    // heard of; the stored number survives a round trip.
    for (int type : {3, 6, 17}) {
        std::string text = R"({"Type":)" + std::to_string(type) + R"(,"ItemLevel":2})";
        auto plain = Catalogue().Create(text);
        ASSERT_TRUE(plain) << text;
        EXPECT_EQ(static_cast<int>(plain->Type), type);
        // typeid on a reference to a polymorphic class gives the dynamic type. A dynamic_cast to
        // Item would also accept Weapon or Armor, so it couldn't prove that the item is a plain
        // one.
        const Item& plainRef = *plain;
        EXPECT_EQ(typeid(plainRef), typeid(Item));
        EXPECT_EQ(plain->ToJson()["Type"], type);
    }
}

// Each damaged text must give no item and an error that contains the hint, which mostly names the
// member at fault.
TEST(StoredFormTest, DamagedTextsGiveAClearError) {
    struct Case {
        std::string text;
        std::string hint;  // part of the error
    };
    // Half of the fixture lacks at least the closing brace of its outer object, so it can't parse
    // whatever values the fixture holds.
    std::string weapon = ReadFile("data/weapon.json");
    const Case cases[] = {
        {"", "not valid JSON"},
        {weapon.substr(0, weapon.size() / 2), "not valid JSON"},
        {"[1,2,3]", "expected a JSON object"},
        {"\"text\"", "expected a JSON object"},
        {R"({"Type":"Weapon"})", "\"Type\""},
        // Numbers no preset makes: infinite, negative or nil damage per second, no level.
        {R"({"Type":0,"Params":{"Cooldown":0}})", "\"Cooldown\" 0 must be above 0"},
        {R"({"Type":0,"Params":{"Cooldown":-0.5}})", "\"Cooldown\" -0.5 must be above 0"},
        {R"({"Type":0,"Params":{"Bullets":0}})", "\"Bullets\" 0 must be 1 or more"},
        {R"({"Type":0,"Params":{"BurstVolume":0}})", "\"BurstVolume\""},
        {R"({"Type":2,"ItemLevel":0})", "\"ItemLevel\": 0 is not a level"},
        {R"({"Type":4,"ItemLevel":-3})", "\"ItemLevel\": -3 is not a level"},
        {R"({"Type":0,"Rarity":9})", "\"Rarity\""},
        {R"({"Type":0,"ItemLevel":1.5})", "\"ItemLevel\""},
        {R"({"Type":0,"ItemLevel":99999999999})", "\"ItemLevel\""},
        {R"({"Type":0,"NameKeys":"Gun"})", "\"NameKeys\""},
        {R"({"Type":0,"NameKeys":[1]})", "\"NameKeys\""},
        {R"({"Type":0,"Params":[]})", "\"Params\""},
        {R"({"Type":0,"Params":{"Cooldown":"fast"}})", "\"Cooldown\""},
        {R"({"Type":0,"Params":{"Damage":{"Element":12}}})", "\"Element\""},
        {R"({"Type":0,"Params":{"Range":1e300}})", "\"Range\""},
        {R"({"Type":2,"Health":"lots"})", "\"Health\""},
        {R"({"Type":4,"ShieldReloadTime":null})", "\"ShieldReloadTime\""},
        {R"({"Type":0,"BonusesData":"x"})", "\"BonusesData\""},
        {R"({"Type":0,"BonusesData":["not json"]})", "BonusesData\"[0]"},
        {R"({"Type":0,"BonusesData":["[\"NoSuchBonus\",\"0.1\"]"]})", "NoSuchBonus"},
        {R"({"Type":0,"BonusesData":["[\"SharpDamage\",\"lots\"]"]})", "SharpDamage"},
        {R"({"Type":0,"BonusesData":["[\"FireDot\",\"{\\\"Time\\\":\\\"x\\\"}\"]"]})", "\"Time\""},
        {R"({"Type":0,"ItemPresetName":5})", "\"ItemPresetName\""},
        // Copying or printing a value this deep would run out of stack.
        {R"({"Type":0,"Extra":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying a later check.
        std::string error;
        auto item = Item::TryFromString(c.text, Catalogue(), &error);
        EXPECT_FALSE(item) << c.text;
        EXPECT_NE(error.find(c.hint), std::string::npos) << c.text << " -> " << error;
        // rfind with position 0 looks only at the start, so this means that the message begins
        // with "stored item".
        EXPECT_EQ(error.rfind("stored item", 0), 0u) << error;
    }
    // The catalogue's reader logs why and gives none.
    engine::Log::SetConsoleEnabled(false);
    // The console switch is global and is turned back on below. The checks between are EXPECTs,
    // since a failing ASSERT would return early and leave it off.
    engine::LogCapture log;
    EXPECT_FALSE(Catalogue().Create(R"({"Type":0,"BonusesData":["[\"NoSuchBonus\",\"0.1\"]"]})"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NoSuchBonus"));
    engine::Log::SetConsoleEnabled(true);
}

// The text must be the shortest decimal that reads back as the same float. Printed as a double,
// 0.8f would give 0.800000011920929. Whole values keep their ".0", and the table reaches up to the
// largest finite float.
TEST(StoredFormTest, FloatsKeepTheirShortestForm) {
    struct Case {
        float value;
        std::string json;
    };
    const Case cases[] = {{0.8f, "0.8"},
                          {300.0f, "300.0"},
                          {0.0f, "0.0"},
                          {0.1f, "0.1"},
                          {1e-05f, "1e-05"},
                          {-2.5f, "-2.5"},
                          {1.2f, "1.2"},
                          {0.075f, "0.075"},
                          {16777216.0f, "16777216.0"},
                          {3.4028235e38f, "3.4028235e+38"}};
    for (const Case& c : cases) {
        std::string text = ItemJson::Number(c.value).dump();
        EXPECT_EQ(text, c.json);
        float back = 0;
        ItemJson::ReadFloat(engine::Json::parse("{\"v\":" + text + "}"), "v", back);
        // The comparison is exact, as a stored float must come back without drifting at all.
        EXPECT_EQ(back, c.value);
    }
    // JSON has no number for NaN, so writing one has to throw rather than put something unreadable
    // into a save.
    EXPECT_THROW(ItemJson::Number(std::numeric_limits<float>::quiet_NaN()), StoredFormError);
}

}  // namespace
