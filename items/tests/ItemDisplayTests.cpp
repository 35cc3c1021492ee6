// What an item shows on the equipment screen, and the 3D object it is carried as.

#include <gtest/gtest.h>

#include "ItemTestKit.h"
#include "items/Armor.h"
#include "items/Backpack.h"
#include "items/ItemTexts.h"
#include "items/Weapon.h"
#include "items/WeaponParamBonusPreset.h"
#include "services/Localizator.h"

using namespace Data::Items;
using namespace Data::Items::testkit;

namespace {

// Loads a table in which each key translates to its own name and a placeholder, so "HP" becomes
// "<HP:{0}>". The expected strings then show both which key was used and how the value was
// formatted.
class ItemDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string table = "Key\tEnglish\n";
        for (const char* key : {"DPS", "shootSpeed", "bulletSpeed", "shotBullets", "shotPenetrate",
                                "HP", "SP", "armorMoveSpeed", "shieldReloadSpeed",
                                "shieldReloadDelay"})
            table += std::string(key) + "\t<" + key + ":{0}>\n";
        Tollvane::Localizator::LoadTable(table);
    }
    // The table is static state shared by the whole binary; without the reset, later tests would
    // still see these translations.
    void TearDown() override { Tollvane::Localizator::Reset(); }
};

TEST_F(ItemDisplayTest, WeaponRowsAndDeltas) {
    Weapon w;
    w.Params.Damage.Value = 25;
    w.Params.Cooldown = 0.5f;
    w.Params.Bullets = 3;
    w.Params.BurstVolume = 2;
    w.Params.BulletSpeed = 18;
    w.Params.Penetrating = 1;
    // 25 damage * 3 bullets * 2 shots per burst / 0.5 s = 300.
    EXPECT_FLOAT_EQ(w.Params.DPS(), 300.0f);
    EXPECT_EQ(w.MainParamText(), "300.0");

    Weapon equipped;
    equipped.Params.Damage.Value = 40;
    equipped.Params.Cooldown = 0.8f;  // 50 dps, 1.25 shots per second
    equipped.Params.BulletSpeed = 17.95f;
    ItemParamText main;
    w.ShowMainParam(main, &equipped);
    EXPECT_EQ(main.Text, "300.0");
    // The postfix is the translation with its placeholder left unfilled, because the number is
    // already in Text.
    EXPECT_EQ(main.Postfix, "<DPS:{0}>");
    // This item's value minus the equipped one's: 300 - 50.
    EXPECT_FLOAT_EQ(main.Delta, 250.0f);
    EXPECT_EQ(main.DeltaText, "250.0");

    std::vector<ItemParamText> rows;
    // The result is the number of rows, asserted because the lines below index into them. Fire
    // rate and bullet speed are there for a plain weapon too; more than one bullet and piercing
    // add the other two.
    ASSERT_EQ(w.ShowParams(rows, &equipped), 4);
    EXPECT_EQ(rows[0].Text, "<shootSpeed:2.0>");
    // Fire rate is 1 / cooldown, so the delta is 2.0 - 1.25, not a difference of cooldowns.
    EXPECT_FLOAT_EQ(rows[0].Delta, 0.75f);
    EXPECT_EQ(rows[1].Text, "<bulletSpeed:18>");
    EXPECT_EQ(rows[1].Delta, 0.0f);  // 0.05 is under the 0.1 threshold
    EXPECT_FALSE(rows[1].ShowsArrow());
    EXPECT_EQ(rows[2].Text, "<shotBullets:3>");
    // The equipped weapon keeps the default of one bullet, so 3 - 1.
    EXPECT_FLOAT_EQ(rows[2].Delta, 2.0f);
    // No number is put into this row, so the placeholder stays visible.
    EXPECT_EQ(rows[3].Text, "<shotPenetrate:{0}>");
    EXPECT_EQ(w.ParamsText(),
              "<shootSpeed:2.0>\n<bulletSpeed:18>\n<shotBullets:3>\n<shotPenetrate:{0}>");

    // Against an item of another class there is nothing to compare with.
    Armor armor;
    // The same struct still holds the delta of 250 from before, so this also checks that an old
    // delta is overwritten.
    w.ShowMainParam(main, &armor);
    EXPECT_EQ(main.Delta, 0.0f);
    equipped = w;
    // 0.001 more damage times 3 * 2 / 0.5 is only 0.012 dps.
    equipped.Params.Damage.Value += 0.001f;  // below 0.1 dps apart: no arrow
    w.ShowMainParam(main, &equipped);
    EXPECT_EQ(main.Delta, 0.0f);

    Weapon plain;  // one bullet, no piercing: two rows
    EXPECT_EQ(plain.ShowParams(rows, nullptr), 2);
}

TEST_F(ItemDisplayTest, ArmorAndBackpackTexts) {
    Armor a;
    a.Health = 420;
    a.MoveSpeed = 5.25f;
    Armor other;
    other.Health = 400;
    other.MoveSpeed = 5.2f;
    ItemParamText main;
    a.ShowMainParam(main, &other);
    EXPECT_EQ(main.Text, "420");
    EXPECT_EQ(main.Postfix, "<HP:{0}>");
    EXPECT_EQ(main.DeltaText, "20");
    std::vector<ItemParamText> rows;
    EXPECT_EQ(a.ShowParams(rows, &other), 1);
    // 5.25 is exact in binary, so printing one decimal meets a true half and goes to the even
    // digit, 5.2. The delta of about 0.05 is under the threshold and becomes 0.
    EXPECT_EQ(rows[0].Text, "<armorMoveSpeed:5.2>");
    EXPECT_EQ(rows[0].Delta, 0.0f);

    // Without a shield, health moves up to be the main parameter. It is then not repeated as a
    // row, and no reload rows appear either.
    Backpack noShield;
    noShield.Health = 150;
    EXPECT_EQ(noShield.MainParamText(), "150");
    EXPECT_EQ(noShield.MainParamPostfix(), "<HP:{0}>");
    EXPECT_EQ(noShield.ShowParams(rows, nullptr), 0);
    EXPECT_EQ(noShield.ParamsText(), "");

    // With a shield, the shield is the main parameter and health becomes the last row, after the
    // two reload times.
    Backpack pack;
    pack.Shield = 80;
    pack.Health = 30;
    pack.ShieldReloadTime = 2.5f;
    pack.ShieldReloadDelay = 1.25f;
    EXPECT_EQ(pack.MainParamText(), "80");
    EXPECT_EQ(pack.MainParamPostfix(), "<SP:{0}>");
    Backpack weaker = pack;
    weaker.Health = 29;
    weaker.ShieldReloadTime = 3;
    ASSERT_EQ(pack.ShowParams(rows, &weaker), 3);
    EXPECT_EQ(rows[0].Text, "<shieldReloadSpeed:2.5>");
    // The delta is the plain difference 2.5 - 3, with no change of sign for a time.
    EXPECT_FLOAT_EQ(rows[0].Delta, -0.5f);
    EXPECT_EQ(rows[2].Text, "30 HP");  // not a translation key
    EXPECT_FLOAT_EQ(rows[2].Delta, 1.0f);
    EXPECT_EQ(pack.ParamsText(), "<shieldReloadSpeed:2.5>\n<shieldReloadDelay:1.2>\n30 HP");

    Item base;
    base.ShowMainParam(main, nullptr);
    EXPECT_EQ(main.Text, "");
    EXPECT_EQ(base.ShowParams(rows, nullptr), 0);
}

// Slots are filled by id, first by the preset's default parts and then by bonuses in list order,
// and a filled slot is not replaced. So "Grip" keeps slot 0 against "FancyGrip", and "LongBarrel"
// beats "ShortBarrel" because its bonus comes earlier.
TEST(ItemObjectTest, DefaultPartsWinThenEarlierBonuses) {
    auto preset = Preset<WeaponPreset>("Gun");
    preset->BaseObjectTemplate.Template = "Items/Weapons/Gun";
    preset->BaseObjectTemplate.Slots = {{0, "Grip", true, ""},
                                        {1, "Barrel", true, ""},
                                        {1, "SecondBarrel", true, ""},
                                        {2, "Top", true, ""}};
    preset->RenderObjectTemplate = preset->BaseObjectTemplate;
    // Only the template differs from the base object, so the template name tells which of the two
    // was built.
    preset->RenderObjectTemplate.Template = "Items/Weapons/GunRender";
    // No slot has id 3 and the part name is empty, so the second entry must leave the slots
    // untouched. The slot at index 3 has id 2.
    preset->DefaultParts = {{0, "Grip"}, {3, ""}};
    auto first = BonusOf<WeaponParamBonusPreset>("First");
    first->ObjectPart = {1, "LongBarrel"};
    auto second = BonusOf<WeaponParamBonusPreset>("Second");
    second->ObjectPart = {1, "ShortBarrel"};
    auto grip = BonusOf<WeaponParamBonusPreset>("Grip");
    grip->ObjectPart = {0, "FancyGrip"};
    Weapon w;
    w.ItemPreset = preset;
    w.Bonuses = {Bonus(grip, 0.1f), Bonus(first, 0.1f), Bonus(second, 0.1f)};

    // The object is built on the first call to Object(); asking whether it exists does not build
    // it.
    EXPECT_FALSE(w.ObjectExist());
    const ItemObject* object = w.Object();
    ASSERT_TRUE(object);
    EXPECT_TRUE(w.ObjectExist());
    EXPECT_EQ(object->Template, "Items/Weapons/Gun");
    EXPECT_EQ(object->PartIn(0), "Grip");
    EXPECT_EQ(object->Slots[1].Object, "LongBarrel");
    EXPECT_EQ(object->Slots[2].Object, "LongBarrel");  // every empty slot of the id
    EXPECT_TRUE(object->Slots[3].Empty);
    EXPECT_EQ(w.Object(), object);  // kept until cleared
    auto render = w.RenderObject();
    ASSERT_TRUE(render);
    EXPECT_EQ(render->Template, "Items/Weapons/GunRender");
    EXPECT_EQ(render->PartIn(1), "LongBarrel");
    // Clearing drops the kept object, so the raw pointer taken above is not used past this point.
    w.Clear();
    EXPECT_FALSE(w.ObjectExist());
}

}  // namespace
