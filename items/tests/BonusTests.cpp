// Bonus kinds: what each does to its item at creation, its rolled data and stored text, and
// how an item's bonuses are drawn from the pools.

#include <gtest/gtest.h>

#include <set>

#include "ItemTestKit.h"
#include "items/Armor.h"
#include "items/ArmorParamBonusPreset.h"
#include "items/Backpack.h"
#include "items/BackpackParamBonusPreset.h"
#include "items/DotBonusPreset.h"
#include "items/ItemJson.h"
#include "items/ItemTexts.h"
#include "items/PenetratingChanceBonus.h"
#include "items/StunBonusPreset.h"
#include "items/UnitInfoAdditionPramBonusPreset.h"
#include "items/UnitPramBonusPreset.h"
#include "services/Localizator.h"
#include "items/Weapon.h"
#include "items/WeaponParamBonusPreset.h"
#include "platform/core/Random.h"

using namespace Data::Items;
using namespace Data::Items::testkit;

namespace {

// The fixture gives a test one weapon, one armor and one backpack with known round numbers. A
// preset's Create changes the item passed to it in place, so the tests read the effect straight
// from these members, and the numbers set here are the base from which the expected values are
// worked out.
class BonusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random draws the same on each run, so a failure of a rolled value
        // can be repeated.
        engine::Random::Seed(99);
        weapon.Params.Damage = Game::Damage(20, Game::ElementType::Physic);
        weapon.Params.Cooldown = 0.6f;
        weapon.Params.BurstInterval = 0.12f;
        weapon.Params.BulletSpeed = 20;
        weapon.Params.PushForce = 2;
        weapon.Params.CriticalChance = 0.05f;
        armor.Health = 300;
        armor.MoveSpeed = 5;
        backpack.Health = 40;
        backpack.Shield = 100;
        backpack.ShieldReloadTime = 4;
        backpack.ShieldReloadDelay = 3;
    }
    Weapon weapon;
    Armor armor;
    Backpack backpack;
};

TEST_F(BonusTest, WeaponParamBonusChangesItsParameter) {
    using P = WeaponParamBonusPreset::WeaponParam;
    // The fields after the type are the weapon's expected state once the bonus is created. The
    // cooldown bonus divides two of them by 1 + v: the cooldown goes from 0.6 to 0.5 and the burst
    // interval from 0.12 to 0.1.
    struct Case {
        P type;
        float damage, cooldown, interval, bulletSpeed, push, crit;
    };
    // v = 0.1 + (0.3 - 0.1) * 0.5 = 0.2
    const Case cases[] = {
        {P::Damage, 24, 0.6f, 0.12f, 20, 2, 0.05f},
        {P::Cooldown, 20, 0.5f, 0.1f, 20, 2, 0.05f},
        {P::BulletSpeed, 20, 0.6f, 0.12f, 24, 2, 0.05f},
        {P::PushForce, 20, 0.6f, 0.12f, 20, 2.4f, 0.05f},
        {P::CriticalChance, 20, 0.6f, 0.12f, 20, 2, 0.25f},
    };
    for (const Case& c : cases) {
        // Create changed the weapon in the previous round, so the starting numbers must be put
        // back. Without this the bonuses would pile up, and the second row would see a damage of
        // 24 where it expects 20.
        SetUp();
        auto preset = BonusOf<WeaponParamBonusPreset>("B");
        preset->type = c.type;
        preset->minValue = 0.1f;
        preset->maxValue = 0.3f;
        Bonus b = preset->Create(0.5f, weapon);
        SCOPED_TRACE(WeaponParamBonusPreset::ParamName(c.type));
        EXPECT_FLOAT_EQ(std::get<float>(b.Data), 0.2f);
        // Comparing the pointers checks that the bonus refers to this very preset object and not
        // to an equal copy.
        EXPECT_EQ(b.Preset, preset);
        EXPECT_FLOAT_EQ(weapon.Params.Damage.Value, c.damage);
        EXPECT_FLOAT_EQ(weapon.Params.Cooldown, c.cooldown);
        EXPECT_FLOAT_EQ(weapon.Params.BurstInterval, c.interval);
        EXPECT_FLOAT_EQ(weapon.Params.BulletSpeed, c.bulletSpeed);
        EXPECT_FLOAT_EQ(weapon.Params.PushForce, c.push);
        EXPECT_FLOAT_EQ(weapon.Params.CriticalChance, c.crit);
        // On an item of another kind it changes nothing but is still a bonus.
        Armor before = armor;
        Bonus other = preset->Create(0.5f, armor);
        // The rolled number comes from the range and the target, so the armor gets the same 0.2 as
        // the weapon did.
        EXPECT_FLOAT_EQ(std::get<float>(other.Data), 0.2f);
        EXPECT_EQ(armor.Health, before.Health);
        EXPECT_FLOAT_EQ(armor.MoveSpeed, before.MoveSpeed);
    }
}

// Covers the parameters that an armor or backpack bonus can raise or shorten. Setting the minimum
// equal to the maximum takes the target out of the result, so the expected numbers follow from the
// authored value alone.
TEST_F(BonusTest, ArmorAndBackpackBonusesChangeTheirItem) {
    auto health = BonusOf<ArmorParamBonusPreset>("H");
    health->type = ArmorParamBonusPreset::ArmorParam::Health;
    health->minValue = health->maxValue = 0.125f;
    armor.Health = 100;
    health->Create(0.3f, armor);
    // Health is a whole number, so the gain must be rounded, and a half goes to the even
    // neighbour. This value and the 37.5 below are both exact halves, one going down and one going
    // up, which tells this rule apart from plain truncation or from rounding halves up.
    EXPECT_EQ(armor.Health, 112);  // 12.5 rounds to the even 12
    armor.Health = 300;
    health->Create(0.3f, armor);
    EXPECT_EQ(armor.Health, 338);  // 37.5 rounds to 38
    auto speed = BonusOf<ArmorParamBonusPreset>("S");
    speed->type = ArmorParamBonusPreset::ArmorParam::MoveSpeed;
    speed->minValue = speed->maxValue = 0.1f;
    speed->Create(0.3f, armor);
    EXPECT_FLOAT_EQ(armor.MoveSpeed, 5.5f);

    using P = BackpackParamBonusPreset::BackpackParam;
    // A row pairs the authored value with what the bonus stores and with the backpack's state
    // afterwards. Shield and health are scaled by level and rounded before they are stored: 12.5
    // at level 6 is doubled to 25, and health goes from 40 to 65. The two reload values are kept
    // as authored and divide the time by 1 + v: 4 / 1.25 = 3.2 and 3 / 1.5 = 2.
    struct Case {
        P type;
        int level;
        float value;  // authored v
        float data;   // what the bonus keeps
        int health, shield;
        float reloadTime, reloadDelay;
    };
    const Case cases[] = {
        {P::Shield, 3, 10, 14, 40, 114, 4, 3},     // 10 x 1.4
        {P::Health, 1, 12.5f, 12, 52, 100, 4, 3},  // halves to even
        {P::Health, 6, 12.5f, 25, 65, 100, 4, 3},
        {P::ReloadSpeed, 5, 0.25f, 0.25f, 40, 100, 3.2f, 3},  // not scaled by level
        {P::ReloadDelay, 1, 0.5f, 0.5f, 40, 100, 4, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        // The level has to be in place before Create, which scales the value by it. SetUp does not
        // reset the level, so a row that left it out would inherit the one before.
        backpack.ItemLevel = c.level;
        auto preset = BonusOf<BackpackParamBonusPreset>("P");
        preset->type = c.type;
        preset->minValue = preset->maxValue = c.value;
        Bonus b = preset->Create(0.5f, backpack);
        SCOPED_TRACE(BackpackParamBonusPreset::ParamName(c.type));
        EXPECT_FLOAT_EQ(std::get<float>(b.Data), c.data);
        EXPECT_EQ(backpack.Health, c.health);
        EXPECT_EQ(backpack.Shield, c.shield);
        EXPECT_FLOAT_EQ(backpack.ShieldReloadTime, c.reloadTime);
        EXPECT_FLOAT_EQ(backpack.ShieldReloadDelay, c.reloadDelay);
    }
}

// The weapon sends 3 bullets in each of 2 burst shots, so a trigger pull makes 6 projectiles and
// the authored chance is divided by 6: 0.6 becomes 0.1, 0.3 becomes 0.05 and 0.9 becomes 0.15. A
// change to how either count is used must keep the three kinds in step.
TEST_F(BonusTest, ChanceBonusesAreSharedOverEveryProjectileOfATrigger) {
    weapon.Params.Bullets = 3;
    weapon.Params.BurstVolume = 2;
    auto pierce = BonusOf<PenetratingChanceBonus>("P");
    pierce->minChance = pierce->maxChance = 0.6f;
    EXPECT_FLOAT_EQ(std::get<float>(pierce->Create(0.5f, weapon).Data), 0.1f);

    auto stun = BonusOf<StunBonusPreset>("S");
    stun->stunChance = R(0.3f, 0.3f, 1);
    stun->stunDuration = R(1.5f, 1.5f, 1);
    auto sd = std::get<StunData>(stun->Create(0.5f, weapon).Data);
    EXPECT_FLOAT_EQ(sd.Chance, 0.05f);
    // Only the chance is shared out; the stun keeps its full length however many projectiles there
    // are.
    EXPECT_FLOAT_EQ(sd.Duration, 1.5f);

    auto dot = BonusOf<DotBonusPreset>("D");
    dot->chance = R(0.9f, 0.9f, 1);
    auto dd = std::get<DotData>(dot->Create(0.5f, weapon).Data);
    EXPECT_FLOAT_EQ(dd.Chance, 0.15f);
}

// Creating this bonus has two effects: it writes its element into the weapon's own damage, and it
// returns the rolled data. The weapon gets its preset and level first, because the level scales
// the damage.
TEST_F(BonusTest, DotBonusSetsTheWeaponElementAndRollsPerTickDamage) {
    auto itemPreset = Preset<WeaponPreset>("W");
    weapon.ItemPreset = itemPreset;
    weapon.ItemLevel = 6;
    auto dot = BonusOf<DotBonusPreset>("D");
    dot->elementType = Game::ElementType::Acid;
    dot->damageValue = R(8, 8, 1);
    dot->tickInterval = R(0.5f, 0.5f, 1);
    dot->time = R(2, 4, 1);
    dot->chance = R(0.2f, 0.2f, 1);
    auto d = std::get<DotData>(dot->Create(0.25f, weapon).Data);
    EXPECT_EQ(weapon.Params.Damage.Element, Game::ElementType::Acid);
    EXPECT_EQ(d.Damage.Element, Game::ElementType::Acid);
    // The authored 8 counts as damage per second, so a tick carries 8 x 2 x 0.5 = 8. The tick
    // length must therefore be known before the damage of a tick can be worked out.
    EXPECT_FLOAT_EQ(d.Damage.Value, 8.0f * 2.0f * 0.5f);  // level 6 doubles; per 0.5 s tick
    EXPECT_FLOAT_EQ(d.TickInterval, 0.5f);
    // The duration reads the running target, which fixed ranges leave near 0.25.
    EXPECT_NEAR(d.Time, 2.5f, 0.2f);
    EXPECT_FLOAT_EQ(d.Chance, 0.2f);
}

// These two kinds only store a number, which leaves the weapon as it was. The first roll is 0.02 +
// (0.06 - 0.02) x 0.25 = 0.03; the second has a fixed range, so its target of 0.9 does not matter.
TEST_F(BonusTest, UnitBonusesChangeNothingOnTheItem) {
    auto unit = BonusOf<UnitPramBonusPreset>("U");
    unit->type = Game::ParamsManager::ParamTypes::DodgeChance;
    unit->minValue = 0.02f;
    unit->maxValue = 0.06f;
    auto info = BonusOf<UnitInfoAdditionPramBonusPreset>("I");
    info->type = 1;
    info->minValue = info->maxValue = 0.1f;
    Weapon before = weapon;
    EXPECT_FLOAT_EQ(std::get<float>(unit->Create(0.25f, weapon).Data), 0.03f);
    EXPECT_FLOAT_EQ(std::get<float>(info->Create(0.9f, weapon).Data), 0.1f);
    // Comparing the stored text of a copy taken before with the weapon now covers the fields that
    // ToString writes in one step.
    EXPECT_EQ(weapon.ToString(), before.ToString());
}

// OnShot draws once per call and raises the counter it is given when the draw succeeds. A chance
// of 1 must succeed in all 400 calls, and a chance below zero must count as no chance.
TEST_F(BonusTest, PiercingRollsPerShot) {
    auto pierce = BonusOf<PenetratingChanceBonus>("P");
    int sure = 0, never = 0, half = 0;
    for (int i = 0; i < 400; ++i) {
        pierce->OnShot(nullptr, sure, 1.0f);
        pierce->OnShot(nullptr, never, -0.1f);
        pierce->OnShot(nullptr, half, 0.5f);
    }
    EXPECT_EQ(sure, 400);
    EXPECT_EQ(never, 0);
    // At a chance of 0.5 the expected count is 200 with a standard deviation of 10, so these
    // bounds lie six deviations out. They catch a wrong chance without depending on the exact draw
    // sequence.
    EXPECT_GT(half, 140);
    EXPECT_LT(half, 260);
}

// Checks which translation key each kind asks for and how its numbers are written. Fractions
// become whole percentages with halves going to even, so 0.125 reads 12%, and a duration gets one
// decimal, so 2.25 reads 2.2. A kind with a single number leaves {1} standing in the text, which
// shows that it passed no second argument.
TEST_F(BonusTest, DescriptionKeysAndNumberForms) {
    auto wp = BonusOf<WeaponParamBonusPreset>("A");
    wp->type = WeaponParamBonusPreset::WeaponParam::CriticalChance;
    auto ap = BonusOf<ArmorParamBonusPreset>("B");
    ap->type = ArmorParamBonusPreset::ArmorParam::MoveSpeed;
    auto bpShield = BonusOf<BackpackParamBonusPreset>("C");
    bpShield->type = BackpackParamBonusPreset::BackpackParam::Shield;
    auto bpDelay = BonusOf<BackpackParamBonusPreset>("D");
    bpDelay->type = BackpackParamBonusPreset::BackpackParam::ReloadDelay;
    auto up = BonusOf<UnitPramBonusPreset>("E");
    up->type = Game::ParamsManager::ParamTypes::ShootSpeed;
    auto ip = BonusOf<UnitInfoAdditionPramBonusPreset>("F");
    ip->type = 2;
    auto pc = BonusOf<PenetratingChanceBonus>("G");
    auto dot = BonusOf<DotBonusPreset>("H");
    dot->elementType = Game::ElementType::Frost;
    auto stun = BonusOf<StunBonusPreset>("I");

    struct Case {
        std::shared_ptr<BonusPreset> preset;
        Bonus::Value data;
        std::string text;
    };
    const Case cases[] = {
        {wp, 0.07f, "CriticalChance_WeaponParamBonus:7%|{1}"},
        {ap, 0.125f, "MoveSpeed_ArmorParamBonus:12%|{1}"},
        {bpShield, 14.0f, "Shield_BackpackParamBonus:14|{1}"},
        {bpDelay, 0.3f, "ReloadDelay_BackpackParamBonus:30%|{1}"},
        {up, 0.05f, "ShootSpeed_UnitPramBonus:5%|{1}"},
        {ip, 0.15f, "MoneyBonus_UnitInfoAdditionPramBonus:15%|{1}"},
        {pc, 0.25f, "chanceToPenetrate:25%|{1}"},
        {dot, DotData{Game::Damage(3.6f, Game::ElementType::Frost), 0.5f, 2.25f, 0.1f},
         "Frost_dotBonusText:4|2.2"},
        {stun, StunData{0.08f, 1.25f}, "stunBonusText:1.2|8%"},
    };
    std::string table = "Key\tEnglish\n";
    // Builds a table in which the text of a key is the key itself followed by both placeholders.
    // InventoryText then reveals the key it looked up as well as the arguments, and a wrong key
    // cannot pass unnoticed.
    for (const Case& c : cases) {
        const std::string key = c.text.substr(0, c.text.find(':'));
        table += key + "\t" + key + ":{0}|{1}\n";
    }
    Tollvane::Localizator::LoadTable(table);
    for (const Case& c : cases) EXPECT_EQ(Bonus(c.preset, c.data).InventoryText(), c.text);
    // The table is shared by the whole process, so it is dropped here to keep these made-up texts
    // from later tests.
    Tollvane::Localizator::Reset();
}

// The stored form is an array of two strings: the preset's name and its data. The data string is a
// bare number for a float and a JSON object for the structured kinds, which is why its quotes
// appear escaped. Reading needs the catalogue, since the name has to lead back to the preset.
TEST_F(BonusTest, StoredTextRoundTripsEveryKind) {
    MapCatalogue catalogue;
    auto wp = BonusOf<WeaponParamBonusPreset>("Sharp");
    auto dot = BonusOf<DotBonusPreset>("Fire");
    auto stun = BonusOf<StunBonusPreset>("Stun");
    for (std::shared_ptr<const BonusPreset> p :
         std::initializer_list<std::shared_ptr<const BonusPreset>>{wp, dot, stun})
        catalogue.bonuses[p->Name] = p;

    struct Case {
        Bonus bonus;
        std::string text;
    };
    const Case cases[] = {
        {Bonus(wp, 0.15f), R"(["Sharp","0.15"])"},
        {Bonus(wp, 28.0f), R"(["Sharp","28"])"},
        {Bonus(wp, 1e-05f), R"(["Sharp","1e-05"])"},
        {Bonus(wp, -0.2f), R"(["Sharp","-0.2"])"},
        {Bonus(dot, DotData{Game::Damage(4.5f, Game::ElementType::Fire), 0.5f, 3.0f, 0.1f}),
         R"(["Fire","{\"Damage\":{\"Element\":1,\"Value\":4.5},\"TickInterval\":0.5,\"Time\":3.0,\"Chance\":0.1}"])"},
        {Bonus(stun, StunData{0.05f, 1.2f}), R"(["Stun","{\"Chance\":0.05,\"Duration\":1.2}"])"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bonus.ToString(), c.text);
        Bonus back = Bonus::FromString(c.text, catalogue);
        EXPECT_EQ(back.Preset, c.bonus.Preset);
        // This is an exact comparison, so the written digits must be enough to restore the same
        // float, including 1e-05 and negative values.
        EXPECT_EQ(back.Data, c.bonus.Data);
        EXPECT_EQ(back.ToString(), c.text);
    }
    // Other writers' forms of a float still read.
    EXPECT_FLOAT_EQ(std::get<float>(Bonus::FromString(R"(["Sharp","1E-05"])", catalogue).Data),
                    1e-05f);

    // Each entry breaks one rule of the stored form. Reading must refuse it as a whole with
    // StoredFormError, rather than return a bonus with defaults filled in.
    const char* damaged[] = {
        R"(["Sharp"])",                                // one string
        R"(["Sharp","abc"])",                          // not a number
        R"(["Sharp","0.1x"])",                         // trailing junk
        R"(["Sharp",""])",                             // empty
        R"(["Sharp","nan"])",                          // not finite
        R"(["Nope","0.1"])",                           // preset unknown
        R"(["Fire","{\"Chance\":\"x\"}"])",            // member of the wrong kind
        R"(["Fire","{\"Damage\":{\"Element\":9}}"])",  // unknown element
        R"(["Stun","[1,2]"])",                         // not an object
        R"(["Stun","{"])",                             // broken JSON inside
        R"({"a":1})",                                  // not an array
        R"(["Sharp",0.1])",                            // data not a string
        "",
    };
    for (const char* text : damaged)
        EXPECT_THROW(Bonus::FromString(text, catalogue), StoredFormError) << text;
}

// --- Bonus rolls of an item ---

struct PoolKit {
    // The presets are held by shared pointers, so a test can still set Incompatible on a bonus
    // before or after putting it into a pool.
    std::shared_ptr<WeaponPreset> preset = Preset<WeaponPreset>("W");
    std::shared_ptr<WeaponParamBonusPreset> Make(const std::string& name, bool stackable = false) {
        auto b = BonusOf<WeaponParamBonusPreset>(name);
        b->Stackable = stackable;
        return b;
    }
    // Pools are appended in call order, and that order matters: of two pools with the same rarity,
    // the first one is used.
    void Pool(Rarity::Type rarity, std::vector<std::shared_ptr<const BonusPreset>> bonuses) {
        preset->Bonuses.push_back({rarity, std::move(bonuses)});
    }
};

// The names come out in the order the bonuses were added to the item, so a test can check the
// sequence of steps as well as the set.
std::vector<std::string> BonusNames(const Item& item) {
    std::vector<std::string> names;
    for (const auto& b : item.Bonuses) names.push_back(b.Preset->Name);
    return names;
}

// A Rare item takes one step for Uncommon and one for Rare. The first can give only A; in the
// second, A is spent because it is not stackable, and B and C are ruled out by A's list, which
// leaves D. Repeating it 30 times makes a lucky pick unlikely to hide a missing exclusion.
TEST(BonusRollTest, ExclusionsFollowThePick) {
    engine::Random::Seed(5);
    PoolKit kit;
    auto a = kit.Make("A"), b = kit.Make("B"), c = kit.Make("C"), d = kit.Make("D");
    a->Incompatible = {b, c};
    kit.Pool(Rarity::Type::Uncommon, {a});
    kit.Pool(Rarity::Type::Rare, {a, b, c, d});
    // A later pool of the same rarity is never used: only the first pool of each step.
    kit.Pool(Rarity::Type::Rare, {b});
    for (int i = 0; i < 30; ++i) {
        auto item = kit.preset->Create(0.5f, 1, Rarity::Type::Rare);
        EXPECT_EQ(BonusNames(*item), (std::vector<std::string>{"A", "D"}));
    }

    // Every candidate of the step excluded: that step gives nothing.
    PoolKit none;
    auto x = none.Make("X"), y = none.Make("Y");
    x->Incompatible = {y};
    none.Pool(Rarity::Type::Uncommon, {x});
    none.Pool(Rarity::Type::Rare, {x, y});
    none.Pool(Rarity::Type::Epic, {y, x});
    auto item = none.preset->Create(0.5f, 1, Rarity::Type::Epic);
    // X is taken first, and it rules out both itself and Y. The Rare and Epic steps then find no
    // candidate, so the Epic item ends with one bonus where three steps were tried.
    EXPECT_EQ(BonusNames(*item), (std::vector<std::string>{"X"}));

    // A stackable preset may come again.
    PoolKit stack;
    auto s = stack.Make("S", true);
    for (auto r :
         {Rarity::Type::Uncommon, Rarity::Type::Rare, Rarity::Type::Epic, Rarity::Type::Legendary})
        stack.Pool(r, {s});
    EXPECT_EQ(stack.preset->Create(0.5f, 1, Rarity::Type::Legendary)->Bonuses.size(), 4u);
}

// The shipped pools are deep enough that every rarity gets its full count, with no
// non-stackable preset twice and at most one element per weapon.
TEST(BonusRollTest, ShippedCatalogueGivesOneBonusPerRarityStep) {
    engine::Random::Seed(2024);
    const auto& catalogue = Catalogue();
    for (auto type : {Item::ItemType::Weapon, Item::ItemType::Armor, Item::ItemType::Backpack}) {
        for (int rarity = 0; rarity < Rarity::Count; ++rarity) {
            for (int i = 0; i < 40; ++i) {
                // The level runs through 1 to 7 as i grows, so the count is checked on scaled
                // items too.
                auto item = catalogue.Create(type, 1 + i % 7, static_cast<Rarity::Type>(rarity));
                ASSERT_TRUE(item);
                // The number of the rarity is also its number of steps: Common is 0 and gets no
                // bonus, Legendary is 4 and gets four.
                EXPECT_EQ(static_cast<int>(item->Bonuses.size()), rarity);
                std::multiset<std::string> names;
                int dots = 0;
                for (const auto& b : item->Bonuses) {
                    names.insert(b.Preset->Name);
                    if (!b.Preset->Stackable) {
                        EXPECT_EQ(names.count(b.Preset->Name), 1u) << b.Preset->Name;
                    }
                    if (dynamic_cast<const DotBonusPreset*>(b.Preset.get())) ++dots;
                }
                // A damage-over-time bonus overwrites the weapon's element, so a second one would
                // contradict the first.
                EXPECT_LE(dots, 1);
                if (rarity == 0) {
                    EXPECT_EQ(item->BonusesData(), std::nullopt);
                }
            }
        }
    }
}

}  // namespace
