/*
 * Turns a room's text form into blocks and back, and holds the layout rules for both text and
 * scene rooms. Parse reads a one-line JSON header and a character grid, and yields a grid only if
 * it added no fault. Blocks turns the characters into typed cells centred on the origin. FixWater
 * and RemoveBrokenBlocks work on such lists, whether they come from here or from Room.
 * UnshapedWater and ApplyFixWater match FixWater's results to characters by walking the grid in
 * the order Blocks used.
 */
#include "run_map/RoomGrid.h"

#include <cmath>
#include <sstream>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace Game {

namespace {
struct SizeName {
    const char* name;
    SizeType size;
};
// Serves both directions, reading in ReadSize and writing in NameOf, so a new size needs its row
// here.
constexpr SizeName kSizes[] = {{"Small", SizeType::Small},
                               {"Medium", SizeType::Medium},
                               {"Large", SizeType::Large},
                               {"SuperSmall", SizeType::SuperSmall}};

const char* NameOf(SizeType size) {
    for (const SizeName& s : kSizes)
        if (s.size == size) return s.name;
    return "?";
}

// Takes a size by name or by its number, 0 to 3. On failure out keeps its former value.
bool ReadSize(const engine::Json& value, SizeType& out) {
    if (value.is_string()) {
        for (const SizeName& s : kSizes)
            if (value.get<std::string>() == s.name) {
                out = s.size;
                return true;
            }
        return false;
    }
    if (value.is_number_integer()) {
        const int64_t n = value.get<int64_t>();
        if (n < 0 || n > 3) return false;
        out = static_cast<SizeType>(n);
        return true;
    }
    return false;
}

// The block a cell character stands for; false for a character that is no block.
bool TypeOf(char c, BlockType& out) {
    switch (c) {
        // The start and centre marks are dark floor as well, so their cells still get a block.
        case '.': case 'S': case 'C': out = BlockType::FloorDark; return true;
        case ':': out = BlockType::FloorLight; return true;
        case '#': out = BlockType::Pillar; return true;
        // '~' is water whose shape is not settled yet. It reads as WaterSingle until ApplyFixWater
        // writes the real shape.
        case 'o': case '~': out = BlockType::WaterSingle; return true;
        case 'e': out = BlockType::WaterEnd; return true;
        case 'a': out = BlockType::WaterAngle; return true;
        case '-': out = BlockType::WaterLine; return true;
        case 'w': out = BlockType::Water1Wall; return true;
        case 'b': out = BlockType::WaterBottom; return true;
        default: return false;
    }
}

int WholeUnits(float size) {
    // The small addend keeps a size that float rounding left just under a whole number from losing
    // a cell; 27.5 still gives 27.
    return static_cast<int>(std::floor(size + 1e-4f));
}

// Degrees about the vertical axis: +z is 0, +x is 90, -x is -90.
float YawOf(engine::Vector3 forward) {
    return std::atan2(forward.x, forward.z) * 57.29577951308232f;
}

float NormalisedYaw(float yaw) {
    float y = std::fmod(yaw, 360.0f);
    if (y < 0) y += 360.0f;
    // Rounding to thousandths can lift 359.9999 to 360, hence the last test, which turns it into
    // 0. A yaw of -90 comes out as 270.
    y = std::round(y * 1000.0f) / 1000.0f;
    return y >= 360.0f ? 0.0f : y;
}

// A square test on the floor plane; height is ignored.
bool Within(const engine::Vector3& a, const engine::Vector3& b, float d) {
    return std::abs(a.x - b.x) <= d && std::abs(a.z - b.z) <= d;
}
}  // namespace

char RoomGrid::CharOf(BlockType type) {
    switch (type) {
        case BlockType::Pillar: return '#';
        case BlockType::WaterSingle: return 'o';
        case BlockType::WaterEnd: return 'e';
        case BlockType::WaterAngle: return 'a';
        case BlockType::WaterLine: return '-';
        case BlockType::FloorDark: return '.';
        case BlockType::FloorLight: return ':';
        case BlockType::Water1Wall: return 'w';
        case BlockType::WaterBottom: return 'b';
    }
    return '.';
}

std::optional<RoomGrid> RoomGrid::Parse(const std::string& text, const std::string& file,
                                        std::vector<std::string>& faults) {
    // The list may already hold faults from other files, so success is judged by growth, not by
    // emptiness.
    const size_t before = faults.size();
    auto fault = [&](const std::string& what) { faults.push_back(file + ": " + what); };
    std::istringstream in(text);
    std::string header;
    std::getline(in, header);
    RoomGrid grid;
    engine::Json json;
    try {
        json = engine::Json::parse(header);
    } catch (const std::exception&) {
        // Without a readable header nothing else can be checked, so parsing stops here. Later
        // faults are gathered, so that one run reports them together.
        fault("the first line is not a JSON header");
        return std::nullopt;
    }
    if (!json.is_object()) {
        fault("the first line is not a JSON header");
        return std::nullopt;
    }
    bool hasName = false, hasLength = false, hasWidth = false, hasStart = false;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const engine::Json& v = it.value();
        if (key == "name") {
            hasName = v.is_string() && !v.get<std::string>().empty();
            if (hasName) grid.name = v.get<std::string>();
            else fault("\"name\" must be a text that is not empty");
        } else if (key == "LengthSize") {
            hasLength = ReadSize(v, grid.LengthSize);
            if (!hasLength) fault("\"LengthSize\" must be Small, Medium, Large or SuperSmall");
        } else if (key == "WidthSize") {
            hasWidth = ReadSize(v, grid.WidthSize);
            if (!hasWidth) fault("\"WidthSize\" must be Small, Medium or Large");
            else if (grid.WidthSize == SizeType::SuperSmall) {
                // SuperSmall is a valid name but has no width. Clearing the flag skips the grid
                // size check, which would otherwise demand rows of 0 blocks.
                fault("\"WidthSize\" SuperSmall has no width");
                hasWidth = false;
            }
        } else if (key == "StartPoint") {
            hasStart = v.is_number() && std::abs(v.get<double>()) <= 3600;
            if (hasStart) grid.startYaw = v.get<float>();
            else fault("\"StartPoint\" must be a facing in degrees (-3600 .. 3600)");
        } else {
            fault("unknown header field \"" + key + "\"");
        }
    }
    // These test presence, not the flags above, so a field that is there but wrong is reported
    // once, not also as missing.
    if (!json.contains("name")) fault("the header has no \"name\"");
    if (!json.contains("LengthSize")) fault("the header has no \"LengthSize\"");
    if (!json.contains("WidthSize")) fault("the header has no \"WidthSize\"");
    if (!json.contains("StartPoint")) fault("the header has no \"StartPoint\"");

    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the '\r' of a Windows line ending, which would count as one more cell.
        // Empty lines at the end of the text are dropped below for the same reason, while an empty
        // line between rows stays and counts.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        grid.rows.push_back(line);
    }
    while (!grid.rows.empty() && grid.rows.back().empty()) grid.rows.pop_back();
    // Only with both sizes known can the grid be measured: Small by Small needs 17 rows of 11
    // characters.
    if (hasLength && hasWidth) {
        const int rows = WholeUnits(Room::GetStaticLength(grid.LengthSize));
        const int cols = WholeUnits(Room::GetStaticWidth(grid.WidthSize));
        if (grid.RowCount() != rows)
            fault("a " + std::string(NameOf(grid.LengthSize)) + " length needs " +
                  std::to_string(rows) + " rows, the grid has " + std::to_string(grid.RowCount()));
        for (int r = 0; r < grid.RowCount(); ++r)
            if (static_cast<int>(grid.rows[static_cast<size_t>(r)].size()) != cols)
                fault("row " + std::to_string(r + 1) + " has " +
                      std::to_string(grid.rows[static_cast<size_t>(r)].size()) +
                      " blocks, a " + NameOf(grid.WidthSize) + " width needs " +
                      std::to_string(cols));
    }
    int starts = 0, centres = 0;
    for (int r = 0; r < grid.RowCount(); ++r) {
        const std::string& row = grid.rows[static_cast<size_t>(r)];
        for (size_t c = 0; c < row.size(); ++c) {
            BlockType t;
            if (!TypeOf(row[c], t))
                fault("row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                      ": '" + std::string(1, row[c]) + "' is no block");
            starts += row[c] == 'S';
            centres += row[c] == 'C';
        }
    }
    // Exactly one of each, since FindCell takes the first match and falls back to the origin
    // without one.
    if (starts != 1) fault("needs one start 'S', has " + std::to_string(starts));
    if (centres != 1) fault("needs one centre 'C', has " + std::to_string(centres));
    if (faults.size() != before) return std::nullopt;
    return grid;
}

std::string RoomGrid::Write() const {
    engine::Json header;
    header["name"] = name;
    header["LengthSize"] = NameOf(LengthSize);
    header["WidthSize"] = NameOf(WidthSize);
    header["StartPoint"] = startYaw;
    // The header has to stay on one line, because Parse reads just the first line as JSON.
    std::string out = header.dump() + "\n";
    for (const std::string& row : rows) out += row + "\n";
    return out;
}

int RoomGrid::Columns() const {
    return rows.empty() ? 0 : static_cast<int>(rows.front().size());
}

engine::Vector3 RoomGrid::CellPosition(int column, int row) const {
    // The grid is centred on the origin and its first row lies at the far +z end: with 11 columns
    // and 17 rows, cell (0, 0) is at x = -5, z = 8. The sizes in use all give odd counts, so
    // positions are whole numbers.
    return {static_cast<float>(column) - (static_cast<float>(Columns()) - 1) * 0.5f, 0,
            (static_cast<float>(RowCount()) - 1) * 0.5f - static_cast<float>(row)};
}

// Row by row, left to right, skipping characters that are no block. UnshapedWater and
// ApplyFixWater count along in this order, so a change here must be made there too. Yaw starts at
// 0, as the text does not store it.
std::vector<RoomGrid::Block> RoomGrid::Blocks() const {
    std::vector<Block> blocks;
    for (int r = 0; r < RowCount(); ++r) {
        const std::string& row = rows[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            BlockType t;
            if (!TypeOf(row[static_cast<size_t>(c)], t)) continue;
            blocks.push_back({"Block_" + std::to_string(r) + "_" + std::to_string(c),
                              CellPosition(c, r), t, 0, false});
        }
    }
    return blocks;
}

namespace {
engine::Vector3 FindCell(const RoomGrid& grid, char wanted) {
    for (int r = 0; r < grid.RowCount(); ++r) {
        const std::string& row = grid.rows[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.size()); ++c)
            if (row[static_cast<size_t>(c)] == wanted) return grid.CellPosition(c, r);
    }
    return engine::Vector3::Zero();
}
}  // namespace

engine::Vector3 RoomGrid::StartPosition() const {
    return FindCell(*this, 'S');
}
engine::Vector3 RoomGrid::CenterPosition() const {
    return FindCell(*this, 'C');
}

int RoomGrid::UnshapedWater() const {
    std::vector<Block> blocks = Blocks();
    FixWater(blocks);
    int wrong = 0;
    size_t i = 0;
    for (const std::string& row : rows)
        for (char c : row) {
            BlockType t;
            if (!TypeOf(c, t)) continue;
            // A '~' counts as wrong whatever shape it would get; other water counts when its
            // character differs from the computed shape.
            if (IsWater(t) && (c == '~' || CharOf(blocks[i].type) != c)) ++wrong;
            ++i;
        }
    return wrong;
}

void RoomGrid::ApplyFixWater() {
    std::vector<Block> blocks = Blocks();
    FixWater(blocks);
    size_t i = 0;
    for (std::string& row : rows)
        for (char& c : row) {
            BlockType t;
            if (!TypeOf(c, t)) continue;
            // Only water is rewritten. Writing floor back through CharOf would turn 'S' and 'C'
            // into '.' and lose the marks.
            if (IsWater(t)) c = CharOf(blocks[i].type);
            ++i;
        }
}

BlockDirection RoomGrid::GetDirection(engine::Vector3 offset) {
    const float length = offset.Magnitude();
    if (length < 1e-6f) return BlockDirection::None;
    const engine::Vector3 n = offset * (1.0f / length);
    // On a unit vector, rounding snaps to the nearest axis. An exact diagonal rounds to 1 on both,
    // and the forward test, being first, takes it.
    const float forward = std::round(n.z), right = std::round(n.x);
    if (forward == 1) return BlockDirection::Front;
    if (forward == -1) return BlockDirection::Back;
    if (right == 1) return BlockDirection::Right;
    if (right == -1) return BlockDirection::Left;
    return BlockDirection::None;
}

void RoomGrid::FixWater(std::vector<Block>& blocks) {
    // Neighbours are read from this copy, so the result does not depend on the order in which
    // blocks are reshaped.
    const std::vector<Block> before = blocks;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].removed || !IsWater(before[i].type)) continue;
        const engine::Vector3 self = before[i].position;
        std::vector<engine::Vector3> toNeighbour;
        int directionSum = 0;
        for (size_t j = 0; j < before.size(); ++j) {
            if (j == i || before[j].removed || !IsWater(before[j].type)) continue;
            const engine::Vector3 offset = before[j].position - self;
            // Lets in the side neighbours at distance 1 and keeps out diagonals at about 1.41. The
            // slack allows for slightly uneven positions.
            if (offset.Magnitude() > 1.05f) continue;
            const BlockDirection d = GetDirection(offset);
            if (d == BlockDirection::None) continue;
            toNeighbour.push_back(offset.Normalized());
            directionSum += static_cast<int>(d);
        }
        Block& b = blocks[i];
        engine::Vector3 towardBlock = engine::Vector3::Zero();
        // Despite its name this points away from the neighbours, as it is the negated sum of their
        // directions. Opposite neighbours cancel out.
        for (const engine::Vector3& v : toNeighbour) towardBlock = towardBlock - v;
        switch (toNeighbour.size()) {
            case 0:
                b.type = BlockType::WaterSingle;
                b.yaw = 0;
                break;
            case 1:
                b.type = BlockType::WaterEnd;
                // The end faces away from its one neighbour: with water at +x the vector is -x, so
                // the yaw is -90, stored as 270.
                b.yaw = YawOf(towardBlock);
                break;
            case 2:
                // Parity tells a straight pair from a corner. This holds only while opposite
                // directions have values of equal parity and directions at right angles do not, so
                // keep that when touching BlockDirection.
                if (directionSum % 2 == 0) {
                    b.type = BlockType::WaterLine;
                    // A straight pair cancels to zero in towardBlock, so the first neighbour gives
                    // the axis.
                    b.yaw = YawOf(toNeighbour[0]);
                } else {
                    b.type = BlockType::WaterAngle;
                    // The sum of the two directions points between them: water at +z and +x gives
                    // 45, and the added 45 makes 90.
                    b.yaw = YawOf(towardBlock * -1.0f) + 45.0f;
                }
                break;
            case 3:
                b.type = BlockType::Water1Wall;
                // Two of the three cancel, leaving the open side. Water at +z, +x and -z leaves
                // -x, so -90 less 90 is -180, stored as 180.
                b.yaw = YawOf(towardBlock) - 90.0f;
                break;
            default:
                b.type = BlockType::WaterBottom;
                b.yaw = 0;
                break;
        }
        b.yaw = NormalisedYaw(b.yaw);
    }
}

// Flags solid blocks that share a spot with open water, and pillars that share one with another
// pillar. Floor under a pillar stays. Records are flagged, not erased, so callers can match them
// by index.
int RoomGrid::RemoveBrokenBlocks(std::vector<Block>& blocks) {
    auto isOpenWater = [](BlockType t) {
        return t >= BlockType::WaterSingle && t <= BlockType::WaterLine;
    };
    int destroyed = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        Block& b = blocks[i];
        if (b.removed) continue;
        const bool solid = b.type == BlockType::Pillar || b.type == BlockType::FloorDark ||
                           b.type == BlockType::FloorLight;
        if (!solid) continue;
        bool broken = false;
        for (size_t j = 0; j < blocks.size() && !broken; ++j) {
            // Blocks already flagged no longer count, so of two pillars on one spot the first goes
            // and the second stays.
            if (j == i || blocks[j].removed) continue;
            if (!Within(b.position, blocks[j].position, 0.3f)) continue;
            broken = isOpenWater(blocks[j].type) ||
                     (b.type == BlockType::Pillar && blocks[j].type == BlockType::Pillar);
        }
        if (!broken) continue;
        b.removed = true;
        ++destroyed;
        engine::Log::Info("Destroy " + b.name);
    }
    engine::Log::Info("Destroyed " + std::to_string(destroyed) + " blocks");
    return destroyed;
}

}  // namespace Game
