/*
 * Checks how items move between what is worn and what is carried, and how both records survive
 * storage. Records are loaded with TrySetValues and compared through SerializedData. A single
 * unreadable item text is kept and written back, while a record of the wrong shape is refused as a
 * whole. Equipped is bound to an Inventory before it loads, because items that find no slot are
 * handed over to it.
 */
#include <gtest/gtest.h>

#include "items/ItemCreator.h"
#include "items/Skins.h"
#include "platform/core/Log.h"
#include "platform/templates/Assets.h"
#include "profile/Equipped.h"
#include "profile/Inventory.h"

namespace Data::PlayerInfo {
namespace {

using Kind = Items::Item::ItemType;
using Items::ItemCreator;
using Items::Rarity;

class InventoryTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use the catalogue
    // and the skins without null checks.
    void SetUp() override {
        RegisterProgressionTypes();
        catalogue = ItemCreator::Instance();
        ASSERT_NE(catalogue, nullptr);
        ASSERT_NE(Skins::Instance(), nullptr);
    }
    std::shared_ptr<Items::Item> Make(Kind kind, int level) const {
        return catalogue->Create(kind, level, Rarity::Type::Common);
    }
    // A stored item text whose preset no catalogue knows: valid JSON, unreadable as an item.
    static std::string Damaged(const std::string& tag) {
        // The tag becomes part of the preset name, so a test can search the saved records for
        // exactly this text.
        return "{\"Type\":0,\"ItemPresetName\":\"NoSuchPreset_" + tag + "\",\"ItemLevel\":";
    }
    const ItemCreator* catalogue = nullptr;
};

TEST_F(InventoryTest, ANewProfileWearsTheThreeDefaultsInTheDefaultSkin) {
    Equipped equipped;
    Inventory inventory;
    const Skin* skin = equipped.Skin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Name, Skins::Instance()->DefaultSkin()->Name);
    ASSERT_EQ(equipped.Slots().size(), skin->Slots.size());
    for (Kind kind : {Kind::Weapon, Kind::Armor, Kind::Backpack}) {
        // With an empty slot name the lookup goes by kind alone.
        auto worn = equipped.Get(kind, "");
        ASSERT_TRUE(worn) << static_cast<int>(kind);
        EXPECT_EQ(worn->ItemPreset, catalogue->GetDefault(kind)->ItemPreset);
    }
    EXPECT_TRUE(inventory.Items().empty());
    // Worn defaults are not listed as carried, and an inventory that never held anything writes
    // null, not an empty array.
    EXPECT_EQ(inventory.SerializedData(), "{\"ItemsData\":null}");
}

TEST_F(InventoryTest, EquippingMovesItemsBetweenSlotsAndInventory) {
    Skin twoHands{"Two", "skins/Ranger", {{"Left", Kind::Weapon}, {"Right", Kind::Weapon}, {"Body", Kind::Armor}}};
    Skin oneHand{"One", "skins/Ranger", {{"Hand", Kind::Weapon}}};

    // One weapon slot: the old weapon goes to the inventory, the new one leaves it.
    Equipped single;
    single.SetSkin(&oneHand, nullptr);
    Inventory inventory;
    auto first = Make(Kind::Weapon, 2);
    auto second = Make(Kind::Weapon, 3);
    single.Equip(first, &inventory, "");
    inventory.Add(second);
    // The second weapon is carried at this point, so equipping has to take it out of the inventory
    // as well as put the first one in.
    single.Equip(second, &inventory, "");
    EXPECT_EQ(single.Get(Kind::Weapon, ""), second);
    EXPECT_TRUE(inventory.Exist(first.get()));
    EXPECT_FALSE(inventory.Exist(second.get()));

    // Two weapon slots: the empty one fills first; with both full the first is replaced.
    Equipped dual;
    dual.SetSkin(&twoHands, nullptr);
    // Clears whatever SetSkin left in the slots, so the test alone decides which hand is full.
    for (auto& s : dual.Slots()) s.Item.reset();
    auto a = Make(Kind::Weapon, 1), b = Make(Kind::Weapon, 1), c = Make(Kind::Weapon, 1);
    dual.Slots()[1].Item = a;  // only the second hand holds one
    EXPECT_EQ(dual.Get(Kind::Weapon, ""), a);
    // No inventory is needed here, because the empty first hand takes the weapon and nothing is
    // displaced.
    dual.Equip(b, nullptr, "");
    EXPECT_EQ(dual.Slots()[0].Item, b);
    // Both hands are full, b in the first and a in the second: c takes the first, b goes to the
    // inventory and a stays.
    dual.Equip(c, &inventory, "");
    EXPECT_EQ(dual.Slots()[0].Item, c);
    EXPECT_EQ(dual.Slots()[1].Item, a);
    EXPECT_TRUE(inventory.Exist(b.get()));
    EXPECT_EQ(dual.Get(Kind::Weapon, "Right"), a);

    // A kind the skin has no slot for changes nothing but still reports a change.
    int changes = 0;
    // Listening starts here, so the earlier calls to Equip are not counted.
    single.OnChanged.AddListener([&](UserInfo::StoredInfo&) { ++changes; });
    single.Equip(Make(Kind::Armor, 1), nullptr, "");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(single.Get(Kind::Armor, ""));
}

TEST_F(InventoryTest, AverageLevelCountsOnlyWornItems) {
    Skin skin{"S", "skins/Ranger", {{"Hand", Kind::Weapon}, {"Body", Kind::Armor}, {"Back", Kind::Backpack}}};
    Equipped equipped;
    equipped.SetSkin(&skin, nullptr);
    for (auto& s : equipped.Slots()) s.Item.reset();
    // With nothing worn the average is 1, not the result of dividing by zero items.
    EXPECT_FLOAT_EQ(equipped.AvgItemLevel(), 1.0f);
    equipped.Slots()[0].Item = Make(Kind::Weapon, 3);
    equipped.Slots()[1].Item = Make(Kind::Armor, 1);
    // (3 + 1) / 2 = 2; counting the empty back slot would give 4 / 3.
    EXPECT_FLOAT_EQ(equipped.AvgItemLevel(), 2.0f);
}

TEST_F(InventoryTest, UnreadableStoredItemsAreKeptAndWrittenBackUnchanged) {
    auto readable = Make(Kind::Weapon, 4);
    engine::Json inv;
    // The damaged text sits at index 1, which is the number the warning must name.
    inv["ItemsData"] = {readable->ToString(), Damaged("bag"), Make(Kind::Armor, 2)->ToString()};
    engine::Json eq;
    const Skin* def = Skins::Instance()->DefaultSkin();
    eq["Slots"] = engine::Json::array();
    for (const auto& mount : def->Slots) {
        // Stays empty for mounts that are neither weapon nor armor, which load as empty slots.
        std::string data;
        if (mount.Type == Kind::Weapon) data = Damaged("hand");
        if (mount.Type == Kind::Armor) data = Make(Kind::Armor, 5)->ToString();
        eq["Slots"].push_back({{"Name", mount.Name}, {"Type", static_cast<int>(mount.Type)}, {"ItemData", data}});
    }
    eq["SkinName"] = def->Name;

    auto inventory = std::make_shared<Inventory>();
    Equipped equipped;
    equipped.BindInventory(inventory);
    engine::LogCapture log;
    ASSERT_TRUE(inventory->TrySetValues(inv.dump()));
    ASSERT_TRUE(equipped.TrySetValues(eq.dump()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "record \"inventory\": item 1 not read"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "record \"equipped\""));

    // Kept texts are no items: not listed, and their slot is empty for play.
    EXPECT_EQ(inventory->Items().size(), 2u);
    ASSERT_EQ(inventory->KeptTexts().size(), 1u);
    EXPECT_FALSE(equipped.Get(Kind::Weapon, ""));
    // Only the level 5 armor counts; the kept weapon text adds no level and no divisor.
    EXPECT_FLOAT_EQ(equipped.AvgItemLevel(), 5.0f);

    // Save, load into fresh records, save again: the same bytes.
    const std::string invText = inventory->SerializedData();
    const std::string eqText = equipped.SerializedData();
    auto inventory2 = std::make_shared<Inventory>();
    Equipped equipped2;
    equipped2.BindInventory(inventory2);
    ASSERT_TRUE(inventory2->TrySetValues(invText));
    ASSERT_TRUE(equipped2.TrySetValues(eqText));
    // Two saves are compared, not a save with the hand-built input, so this asks only that loading
    // and saving again changes nothing.
    EXPECT_EQ(inventory2->SerializedData(), invText);
    EXPECT_EQ(equipped2.SerializedData(), eqText);
    EXPECT_NE(invText.find("NoSuchPreset_bag"), std::string::npos);
    EXPECT_NE(eqText.find("NoSuchPreset_hand"), std::string::npos);

    // Equipping over the kept text moves the text to the inventory's kept texts.
    auto weapon = Make(Kind::Weapon, 2);
    equipped2.Equip(weapon, inventory2.get(), "");
    EXPECT_EQ(equipped2.Get(Kind::Weapon, ""), weapon);
    // One text was kept when the inventory loaded and the other has just been pushed out of the
    // weapon slot.
    EXPECT_EQ(inventory2->KeptTexts().size(), 2u);
    EXPECT_EQ(equipped2.SerializedData().find("NoSuchPreset_hand"), std::string::npos);
    EXPECT_NE(inventory2->SerializedData().find("NoSuchPreset_hand"), std::string::npos);
}

TEST_F(InventoryTest, ItemsOfSlotsTheSkinNoLongerHasGoToTheInventoryOnLoad) {
    const Skin* def = Skins::Instance()->DefaultSkin();
    auto gone = Make(Kind::Backpack, 3);
    auto kept = Make(Kind::Armor, 3);
    engine::Json eq;
    // Three situations: a slot name the skin lacks but a kind it has, a kind it lacks, and armor
    // for a kind it has. The second slot holds a backpack although its own type is SubWeapon. The
    // item still ends in the inventory, so the stored slot's type is matched, not the item's kind.
    eq["Slots"] = {{{"Name", "OldShoulder"}, {"Type", static_cast<int>(Kind::Weapon)}, {"ItemData", Make(Kind::Weapon, 2)->ToString()}},
                   {{"Name", "OldMount"}, {"Type", static_cast<int>(Kind::SubWeapon)}, {"ItemData", gone->ToString()}},
                   {{"Name", "Body"}, {"Type", static_cast<int>(Kind::Armor)}, {"ItemData", kept->ToString()}}};
    eq["SkinName"] = def->Name;
    auto inventory = std::make_shared<Inventory>();
    Equipped equipped;
    equipped.BindInventory(inventory);
    ASSERT_TRUE(equipped.TrySetValues(eq.dump()));
    EXPECT_EQ(equipped.Slots().size(), def->Slots.size());
    EXPECT_TRUE(equipped.Get(Kind::Weapon, ""));  // by kind, though the name changed
    ASSERT_TRUE(equipped.Get(Kind::Armor, ""));
    EXPECT_EQ(equipped.Get(Kind::Armor, "")->ToString(), kept->ToString());
    ASSERT_EQ(inventory->Items().size(), 1u);  // the orphaned one, not dropped
    EXPECT_EQ(inventory->Items()[0]->ToString(), gone->ToString());
}

TEST_F(InventoryTest, BrokenRecordShapesAreRecordFaults) {
    // Unlike an unreadable item text, these shapes leave no single entry to keep, so the load
    // returns false and the inventory stays empty.
    const char* bad[] = {
        "{\"ItemsData\":\"not an array\"}",
        "{\"ItemsData\":[1,2]}",
    };
    for (const char* text : bad) {
        Inventory inventory;
        engine::LogCapture log;
        EXPECT_FALSE(inventory.TrySetValues(text)) << text;
        EXPECT_TRUE(inventory.Items().empty());
    }
    // A type number that is no item kind, a type given as text, and an object where the array
    // belongs.
    const char* badSlots[] = {
        "{\"Slots\":[{\"Name\":\"Hand\",\"Type\":9,\"ItemData\":\"\"}],\"SkinName\":null}",
        "{\"Slots\":[{\"Name\":\"Hand\",\"Type\":\"x\",\"ItemData\":\"\"}],\"SkinName\":null}",
        "{\"Slots\":{}}",
    };
    for (const char* text : badSlots) {
        Equipped equipped;
        // A new Equipped already wears the defaults, so being unchanged is checked against its own
        // earlier text and not against emptiness.
        const std::string before = equipped.SerializedData();
        engine::LogCapture log;
        EXPECT_FALSE(equipped.TrySetValues(text)) << text;
        EXPECT_EQ(equipped.SerializedData(), before);
    }
}

}  // namespace
}  // namespace Data::PlayerInfo
