// Which blocks the drawing may leave out: a 7 x 7 x 7 cube of opaque bricks with one other
// block put in it. Only the inner 3 x 3 x 3 cells lie two bricks deep on every side, so at most
// those 27 are buried; the block put in decides which of them still may be seen.
#include <set>
#include <tuple>

#include "field/enclosed_blocks.h"
#include "unit/scene/level_fixture.h"

namespace scenetest {
namespace {

using Cell = std::tuple<int, int, int>;

struct InsertCase {
    const char* name;
    uint16_t style;  // the block put in
    uint32_t colour;
    Cell at;
    std::set<Cell> drawnInside;  // inner cells that must still be drawn
};

class EnclosedBlocksTest : public LevelSceneFixture {};

TEST_F(EnclosedBlocksTest, ABuriedBlockClosesItsCellOnlyWhenNoSightCanReachIt) {
    const InsertCase cases[] = {
        // A see-through cage buried at the centre: nothing reaches it, so the bricks around it
        // are as hidden as bricks around a brick.
        {"cage at the centre", 59, 0xFFFFFFFF, {3, 3, 3}, {}},
        // One brick deep the cage may be seen through a bevel channel, and through it the two
        // bricks behind it.
        {"cage one brick deep", 59, 0xFFFFFFFF, {3, 3, 1}, {{3, 3, 2}, {3, 3, 3}}},
        // A pulsing charge is drawn to advance its pulse, so its cell stays open.
        {"pulsing charge at the centre",
         61,
         0xFFFFFFFF,
         {3, 3, 3},
         {{3, 3, 3}, {2, 3, 3}, {4, 3, 3}, {3, 2, 3}, {3, 4, 3}, {3, 3, 2}, {3, 3, 4}}},
        // A see-through brick is a candidate but no wall: buried itself, it closes its cell.
        {"see-through brick at the centre", 0, 0x80FFFFFF, {3, 3, 3}, {}},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LevelBlock> blocks;
        for (uint32_t x = 0; x < 7; ++x)
            for (uint32_t y = 0; y < 7; ++y)
                for (uint32_t z = 0; z < 7; ++z) {
                    const bool put = Cell(x, y, z) == c.at;
                    LevelBlock b = Block(x, y, z, put ? c.style : 0);
                    b.colour = put ? c.colour : 0xFF808080;
                    blocks.push_back(b);
                }
        LoadBlocks(blocks);
        EnclosedBlocks enclosed;
        enclosed.Find(g_GameBlockField.m_Blocks);

        std::size_t place = 0;
        for (CBlock* b : Blocks()) {
            const Cell cell(static_cast<int>(b->m_Cell[0]), static_cast<int>(b->m_Cell[1]),
                            static_cast<int>(b->m_Cell[2]));
            const auto [x, y, z] = cell;
            const bool inner = x >= 2 && x <= 4 && y >= 2 && y <= 4 && z >= 2 && z <= 4;
            const bool buried = inner && c.drawnInside.count(cell) == 0;
            EXPECT_EQ(enclosed.IsEnclosed(place), buried) << x << ' ' << y << ' ' << z;
            ++place;
        }
        EXPECT_EQ(place, 343u);
    }
}

}  // namespace
}  // namespace scenetest
