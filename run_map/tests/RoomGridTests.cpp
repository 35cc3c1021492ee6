/*
 * Pins down the text format of a room grid and the rules applied to its blocks. Text goes through
 * Parse, which yields a grid or a list of faults; the grid yields a flat list of blocks, on which
 * the water shaping and the removal of broken blocks work. ApplyFixWater carries the shapes back
 * into the grid's own rows. Most tests start from a valid small grid and change a few rows or the
 * header.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/testing/EngineFixture.h"
#include "run_map/RoomGrid.h"

namespace Game {
namespace {

using engine::Vector3;

// Returns a header line and 17 rows of 11 floor cells, with the given rows laid over the top. A
// given header replaces the default one entirely, so it must carry all the fields the case needs.
std::string SmallGrid(const std::vector<std::string>& top, const std::string& header = "") {
    std::string text = header.empty()
                           ? R"({"name": "T", "LengthSize": "Small", "WidthSize": "Small", "StartPoint": 0})"
                           : header;
    text += "\n";
    std::vector<std::string> rows(17, std::string(11, '.'));
    for (size_t i = 0; i < top.size(); ++i) rows[i] = top[i];
    // Written after the top rows, so a valid centre and start are present whatever the caller
    // passes. Rows 8 and 15 must be long enough for index 5 if a caller replaces them.
    rows[8][5] = 'C';
    rows[15][5] = 'S';
    for (const auto& r : rows) text += r + "\n";
    return text;
}

TEST(RoomGridParse, ReadsHeaderSizesAndCells) {
    std::vector<std::string> faults;
    auto grid = RoomGrid::Parse(SmallGrid({"#.........."}), "t.grid", faults);
    ASSERT_TRUE(grid) << (faults.empty() ? "" : faults[0]);
    EXPECT_EQ(grid->Columns(), 11);
    EXPECT_EQ(grid->RowCount(), 17);
    // The top-left cell is the far left corner; the centre cell sits at zero.
    Vector3 corner = grid->CellPosition(0, 0);
    EXPECT_FLOAT_EQ(corner.x, -5);
    EXPECT_FLOAT_EQ(corner.z, 8);
    EXPECT_FLOAT_EQ(grid->CenterPosition().x, 0);
    EXPECT_FLOAT_EQ(grid->CenterPosition().z, 0);
    EXPECT_FLOAT_EQ(grid->StartPosition().z, -7);
    // Blocks are listed row by row from the top left, so the first one is the '#' at row 0, column
    // 0.
    EXPECT_EQ(grid->Blocks().front().type, BlockType::Pillar);
    // Written and read again it is the same grid.
    auto again = RoomGrid::Parse(grid->Write(), "t.grid", faults);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rows, grid->rows);
    EXPECT_EQ(again->name, "T");
}

// Each case breaks one rule of the format. Faults count rows from 1, so the short row at index 0
// is reported as row 1. The second start comes from the 'S' that SmallGrid adds itself. The facing
// 1e300 is a valid JSON number but far too large for an int, so it has to be refused before any
// conversion.
TEST(RoomGridParse, NamesEveryFault) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    } cases[] = {
        {"not json", "name: T\n...", "not a JSON header"},
        {"superSmall width",
         SmallGrid({}, R"({"name": "T", "LengthSize": "Small", "WidthSize": "SuperSmall", "StartPoint": 0})"),
         "SuperSmall has no width"},
        {"unknown key",
         SmallGrid({}, R"({"name": "T", "LengthSize": "Small", "WidthSize": "Small", "StartPoint": 0, "Start": 1})"),
         "unknown header field \"Start\""},
        {"missing facing", SmallGrid({}, R"({"name": "T", "LengthSize": "Small", "WidthSize": "Small"})"),
         "no \"StartPoint\""},
        {"short row", SmallGrid({"....."}), "row 1 has 5 blocks"},
        {"odd character", SmallGrid({"....x......"}), "'x' is no block"},
        {"two starts", SmallGrid({"S.........."}), "needs one start 'S', has 2"},
        {"facing out of range",
         SmallGrid({}, R"({"name": "T", "LengthSize": "Small", "WidthSize": "Small", "StartPoint": 1e300})"),
         "\"StartPoint\" must be a facing"},
        {"size name", SmallGrid({}, R"({"name": "T", "LengthSize": "Huge", "WidthSize": "Small", "StartPoint": 0})"),
         "\"LengthSize\" must be"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> faults;
        EXPECT_FALSE(RoomGrid::Parse(c.text, "bad.grid", faults)) << c.what;
        bool found = false;
        // The expected text and the file name at the very start must occur in the same fault, but
        // that fault may stand anywhere in the list.
        for (const auto& f : faults) found |= f.find(c.expected) != std::string::npos &&
                                              f.rfind("bad.grid: ", 0) == 0;
        EXPECT_TRUE(found) << c.what << ": " << (faults.empty() ? "no fault" : faults[0]);
    }
    std::vector<std::string> faults;
    // One extra row after a complete grid makes 18. Here the message is expected as the first
    // fault.
    std::string tall = SmallGrid({}) + "...........\n";
    EXPECT_FALSE(RoomGrid::Parse(tall, "bad.grid", faults));
    ASSERT_FALSE(faults.empty());
    EXPECT_NE(faults[0].find("needs 17 rows, the grid has 18"), std::string::npos);
}

// One block of a small grid and the shape it should get. Column comes before row, and both count
// from zero. The yaw is in degrees, with 0 facing front (+z), 90 right, 180 back and 270 left.
struct WaterCase {
    const char* what;
    std::vector<std::string> rows;  // top rows of a small grid
    int column, row;                // the block looked at
    BlockType type;
    float yaw;
};

TEST(RoomGridRules, WaterTakesItsShapeFromItsNeighbours) {
    // Shape depends on how many of the four sides have water, and on whether two neighbours are
    // opposite or adjacent. In "line along" the neighbour in row 0 lies ahead, toward +z, so the
    // line faces 0; in "line across" the left neighbour gives 270.
    const WaterCase cases[] = {
        {"alone", {"...........", "....~......"}, 4, 1, BlockType::WaterSingle, 0},
        // The end faces away from its one neighbour (the neighbour is to the right: faces left).
        {"end", {"....~~....."}, 4, 0, BlockType::WaterEnd, 270},
        // Along the line, toward the first neighbour found (the left one).
        {"line across", {"...~~~....."}, 4, 0, BlockType::WaterLine, 270},
        {"line along", {"....~......", "....~......", "....~......"}, 4, 1, BlockType::WaterLine, 0},
        // Neighbours right and behind: it faces away from the pair's middle (135), turned 45.
        {"corner", {"....~~.....", "....~......"}, 4, 0, BlockType::WaterAngle, 180},
        {"three sides", {"...~~~.....", "....~......"}, 4, 0, BlockType::Water1Wall, 270},
        {"surrounded", {"....~......", "...~~~.....", "....~......"}, 4, 1, BlockType::WaterBottom, 0},
    };
    for (const WaterCase& c : cases) {
        std::vector<std::string> faults;
        auto grid = RoomGrid::Parse(SmallGrid(c.rows), "w.grid", faults);
        ASSERT_TRUE(grid) << c.what;
        auto blocks = grid->Blocks();
        // Changes the list of blocks only. The grid keeps its plain '~' cells, which is why it
        // still counts unshaped water below, even for the lone block, until ApplyFixWater rewrites
        // the rows.
        RoomGrid::FixWater(blocks);
        // Row by row indexing with 11 columns: row 1, column 4 is entry 15.
        const auto& b = blocks[static_cast<size_t>(c.row * 11 + c.column)];
        EXPECT_EQ(b.type, c.type) << c.what;
        EXPECT_NEAR(b.yaw, c.yaw, 1e-3) << c.what;
        // The grid rewritten by the tool carries the shapes and is then clean.
        EXPECT_GT(grid->UnshapedWater(), 0) << c.what;
        grid->ApplyFixWater();
        EXPECT_EQ(grid->UnshapedWater(), 0) << c.what;
        EXPECT_EQ(grid->rows[static_cast<size_t>(c.row)][static_cast<size_t>(c.column)],
                  RoomGrid::CharOf(c.type))
            << c.what;
    }
}

// Forward is +z and right is +x. In the diagonal case both 0.6 and 0.8 are nearer to 1 than to 0,
// so the order of the questions decides. A zero vector has no direction and gives None.
TEST(RoomGridRules, DirectionsRoundToTheFourSides) {
    EXPECT_EQ(RoomGrid::GetDirection({0, 0, 1}), BlockDirection::Front);
    EXPECT_EQ(RoomGrid::GetDirection({1, 0, 0}), BlockDirection::Right);
    EXPECT_EQ(RoomGrid::GetDirection({0, 0, -1}), BlockDirection::Back);
    EXPECT_EQ(RoomGrid::GetDirection({-1, 0, 0}), BlockDirection::Left);
    // Forward is asked first: a diagonal leaning forward counts as front.
    EXPECT_EQ(RoomGrid::GetDirection({0.6f, 0, 0.8f}), BlockDirection::Front);
    EXPECT_EQ(RoomGrid::GetDirection({0, 0, 0}), BlockDirection::None);
}

// Uses the engine fixture for its log, which the message checks read; the other tests of the grid
// do without an engine.
class RemoveBrokenBlocksTest : public engine::testing::EngineTest {};

TEST_F(RemoveBrokenBlocksTest, SolidBlocksOnOpenWaterAndDoubledPillarsGo) {
    using B = RoomGrid::Block;
    // Offsets of up to 0.3 on an axis still count as the same cell, while floorBeside, a full unit
    // from the water, is left alone. Of the two pillars 0.2 by 0.1 apart, the earlier in the list
    // goes and the later stays, so one pillar remains.
    std::vector<B> blocks = {
        {"water", {0, 0, 0}, BlockType::WaterLine, 0, false},
        {"pillarOnWater", {0.2f, 0, -0.1f}, BlockType::Pillar, 0, false},
        {"floorOnWater", {0.1f, 0, 0.3f}, BlockType::FloorLight, 0, false},
        {"floorBeside", {1, 0, 0}, BlockType::FloorDark, 0, false},
        {"pillarA", {5, 0, 5}, BlockType::Pillar, 0, false},
        {"pillarB", {5.2f, 0, 5.1f}, BlockType::Pillar, 0, false},
        // A wall of water (type 7) is not open water: the floor on it stays.
        {"wallWater", {9, 0, 9}, BlockType::Water1Wall, 0, false},
        {"floorOnWallWater", {9, 0, 9}, BlockType::FloorDark, 0, false},
    };
    // Returns how many blocks were marked. They stay in the vector with removed set, so the loop
    // below can collect their names in list order, and a caller has to skip or erase them itself.
    EXPECT_EQ(RoomGrid::RemoveBrokenBlocks(blocks), 3);
    std::vector<std::string> gone;
    for (const B& b : blocks)
        if (b.removed) gone.push_back(b.name);
    EXPECT_EQ(gone, (std::vector<std::string>{"pillarOnWater", "floorOnWater", "pillarA"}));
    EXPECT_TRUE(log->Contains("Destroy pillarOnWater"));
    EXPECT_TRUE(log->Contains("Destroyed 3 blocks"));
}

}  // namespace
}  // namespace Game
