/*
 * Exercises the authoring tools on rooms already built into scene objects: dressing blocks with
 * looks, repairing blocks that were moved or retyped, and hanging background walls under a room's
 * centre. The block tests build a room from grid text, find its blocks by name and let the tool
 * change them in place. Old looks and broken blocks leave at the end of the frame, so those tests
 * run a frame before they look again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "run_map/BlockPrefabs.h"
#include "run_map/MapNavMeshBaker.h"
#include "run_map/RoomBlock.h"
#include "run_map/tests/MapTestWorld.h"

namespace Game::testing {
namespace {

class RoomAuthoringTest : public MapWorldTest {
protected:
    // Counting from zero, row 1 holds a pillar at column 1 and a pair of water blocks at columns 4
    // and 5. The tests address the blocks by these numbers.
    Room& WaterRoom() {
        std::vector<std::string> faults;
        auto grid = RoomGrid::Parse(GridText("W", SizeType::Small, SizeType::Small,
                                             {"...........", ".#..~~....."}),
                                    "w.grid", faults);
        return BuildRoom(*grid, {300, 0, 0});
    }
    // Builds the object's name from row and then column, as in Block_1_4. A missing block gives
    // null, which is also how a test sees that validation destroyed it.
    static RoomBlock* BlockAt(Room& room, int row, int column) {
        engine::Transform* t = room.GetTransform().Find(
            "Blocks/Block_" + std::to_string(row) + "_" + std::to_string(column));
        return t ? t->GetGameObject().GetComponent<RoomBlock>() : nullptr;
    }
};

TEST_F(RoomAuthoringTest, BlocksAreDressedWithOneLookAtTheirCentre) {
    Room& room = WaterRoom();
    room.GetGameObject().SetActive(true);
    auto look = engine::Templates::FromJson({{"name", "Look"}}, "Look.json");
    std::vector<BlockPrefabs> looks;
    for (BlockType t : {BlockType::Pillar, BlockType::FloorDark, BlockType::FloorLight,
                        BlockType::WaterEnd})
        looks.push_back({t, {look}});
    // The second pass meets blocks that are already dressed; if it added a look instead of
    // replacing one, the child count below would be 2.
    for (int pass = 0; pass < 2; ++pass) {
        room.SetBlocks(looks);
        Frames(1);  // the earlier looks go at the end of the frame
    }
    RoomBlock* pillar = BlockAt(room, 1, 1);
    RoomBlock* water = BlockAt(room, 1, 4);
    ASSERT_TRUE(pillar && water);
    ASSERT_EQ(pillar->GetTransform().ChildCount(), 1) << "a second dressing replaces the first";
    const engine::Transform& copy = *pillar->GetTransform().GetChild(0);
    EXPECT_EQ(copy.LocalPosition(), engine::Vector3::Zero());
    const float yaw = copy.LocalEulerAngles().y;
    // remainder gives the signed distance to the nearest quarter turn: 270 gives 0 and 89.9999
    // gives -0.0001, where a plain modulo would give 89.9999 and fail.
    EXPECT_NEAR(std::remainder(yaw, 90.0f), 0.0f, 1e-3) << "pillars turn by quarter turns";
    // Water keeps its shaped turn: its look is not turned again.
    EXPECT_EQ(water->Type, BlockType::WaterEnd);
    ASSERT_EQ(water->GetTransform().ChildCount(), 1);
    EXPECT_NEAR(water->GetTransform().GetChild(0)->LocalEulerAngles().y, 0.0f, 1e-3);
    room.ClearBlocks();
    Frames(1);
    EXPECT_EQ(pillar->GetTransform().ChildCount(), 0);
}

TEST_F(RoomAuthoringTest, ValidationRemovesBrokenBlocksAndReshapesTheWater) {
    Room& room = WaterRoom();
    room.GetGameObject().SetActive(true);
    // A pillar pushed onto the water, a little off the grid.
    RoomBlock* pillar = BlockAt(room, 1, 1);
    RoomBlock* water = BlockAt(room, 1, 4);
    // The offset of 0.2 by 0.1 shows that a block counts as standing on water without matching its
    // position exactly.
    pillar->GetTransform().SetLocalPosition(water->GetTransform().LocalPosition() +
                                            engine::Vector3{0.2f, 0, 0.1f});
    // And a third water block dug beside the pair.
    RoomBlock* dug = BlockAt(room, 1, 6);
    // Only the type is changed, which leaves the shapes stale. Validation then sees water at
    // columns 4, 5 and 6: column 5 has a neighbour on both sides and becomes a line, column 6 has
    // one and becomes an end.
    dug->Type = BlockType::WaterSingle;
    room.BeginValidationAndFixes();
    EXPECT_TRUE(log->Contains("Destroy Block_1_1"));
    EXPECT_TRUE(log->Contains("Destroyed 1 blocks"));
    Frames(1);
    EXPECT_EQ(BlockAt(room, 1, 1), nullptr);
    EXPECT_EQ(BlockAt(room, 1, 5)->Type, BlockType::WaterLine) << "the middle of three";
    EXPECT_EQ(dug->Type, BlockType::WaterEnd);
}

TEST_F(RoomAuthoringTest, TheBakerPutsTheEmptySetsWallsInEveryRoom) {
    Room& small = MakeRoom("S");
    Room& large = MakeRoom("L", SizeType::Large, SizeType::Large);
    // Takes no list of rooms: it finds both by itself and picks the background by each room's
    // size.
    MapNavMeshBaker::PlaceEmptyBackGrounds();
    ASSERT_EQ(small.Center->ChildCount(), 1);
    EXPECT_EQ(small.Center->GetChild(0)->GetGameObject().Name(), "BackGroundSmall");
    EXPECT_EQ(large.Center->GetChild(0)->GetGameObject().Name(), "BackGroundLarge");
    MapNavMeshBaker::PlaceEmptyBackGrounds();  // again: replaced, not doubled
    // No frame runs in between, so the old background must leave its parent at once, unlike the
    // looks on blocks.
    EXPECT_EQ(small.Center->ChildCount(), 1);
    MapNavMeshBaker::RemoveBackGrounds();
    EXPECT_EQ(small.Center->ChildCount(), 0);
}

}  // namespace
}  // namespace Game::testing
