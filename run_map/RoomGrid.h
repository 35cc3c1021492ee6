#pragma once
// A room as authored: a text grid under a one-line JSON header.
//
//   {"name": "Yard", "LengthSize": "Small", "WidthSize": "Small", "StartPoint": 0}
//   ...........
//   ..#.....#..
//   ....o......
//   .....C.....
//   .....S.....
//
// One character per block, one unit apart; the top line is the far end of the room (+z), the
// first column its left side (-x). Rows are the whole units of the room's length, columns of
// its width. "StartPoint" is the way the hero faces on entry, in degrees about the vertical axis.
//   .  FloorDark      :  FloorLight     #  Pillar
//   o  WaterSingle    e  WaterEnd       a  WaterAngle    -  WaterLine
//   w  Water1Wall     b  WaterBottom    ~  water not yet shaped (the grid tool shapes it)
//   S  the hero's start (dark floor)    C  the room's centre (dark floor)
//
// The same rules the level designer runs on a live room (FixWater, RemoveBrokenBlocks) work
// here on a plain list of blocks, so the grid tool and the game agree.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "run_map/Room.h"
#include "run_map/RoomBlock.h"

namespace Game {

enum class BlockDirection : int32_t { Front = 0, Right = 1, Back = 2, Left = 3, None = 10 };

class RoomGrid {
public:
    struct Block {
        std::string name;
        engine::Vector3 position;  // in the room, the centre of the grid at zero
        BlockType type = BlockType::FloorDark;
        float yaw = 0;  // degrees about the vertical axis
        bool removed = false;
    };

    std::string name;
    SizeType LengthSize = SizeType::Small;
    SizeType WidthSize = SizeType::Small;
    float startYaw = 0;
    std::vector<std::string> rows;  // as authored, top line first

    // Reads a grid; every fault goes to faults as "file: ..." and gives none.
    static std::optional<RoomGrid> Parse(const std::string& text, const std::string& file,
                                         std::vector<std::string>& faults);
    // The grid as text, header first; Parse of it gives the same grid.
    std::string Write() const;

    int Columns() const;
    int RowCount() const { return static_cast<int>(rows.size()); }
    // Where a cell lies in the room (the grid's middle at zero).
    engine::Vector3 CellPosition(int column, int row) const;
    // The blocks of every cell, start and centre as dark floor.
    std::vector<Block> Blocks() const;
    engine::Vector3 StartPosition() const;
    engine::Vector3 CenterPosition() const;
    // Water cells whose shape disagrees with their neighbours ("~" included).
    int UnshapedWater() const;
    // Shapes the grid's water as FixWater would.
    void ApplyFixWater();

    static char CharOf(BlockType type);

    // Rules on a block list.
    static BlockDirection GetDirection(engine::Vector3 offset);
    // Gives water blocks the shape and turn their neighbours call for.
    static void FixWater(std::vector<Block>& blocks);
    // Marks blocks that cannot stand where they are; logs each and the total. Returns the count.
    static int RemoveBrokenBlocks(std::vector<Block>& blocks);
};

}  // namespace Game
