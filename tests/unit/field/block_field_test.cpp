/*
 * Exercises CBlock and CBlockField without balls or a running game. Blocks live in an ordered
 * list, and a separate grid counts 10 for each block holding a cell; AddBlock touches only the
 * list, so the Place helper also sets style, size, cell and position before it occupies the cells.
 * Most checks read the grid through GridCell or hold it against the list with GridMatchesBlocks.
 * The switch tests set the state of several blocks, call PropagateSwitch once and then read the
 * moves and the sounds recorded by the audio backend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "field/block_field.h"
#include "field/block_style.h"
#include "field/field.h"
#include "framework/audio.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/window/window.h"
#include "support/os_support.h"
#include "unit/field/grid_invariant.h"

namespace {

TEST(Block, StartsWithEveryFieldDefined) {
    const CBlock b;
    EXPECT_EQ(b.m_HalfSize, (math::Vec3{6, 3, 3}));
    EXPECT_EQ(b.m_Colour, 0xFFFFFFFFu);
    EXPECT_EQ(b.m_Bonus, -1);
    EXPECT_EQ(b.m_Hits, 1);
    EXPECT_EQ(b.m_Kind, -1) << "no style applied: no kind, no mesh";
    EXPECT_FLOAT_EQ(b.m_Solidity, 0.2f);
    EXPECT_FLOAT_EQ(b.m_FallSpeed, 12.0f);
    EXPECT_FLOAT_EQ(b.m_Rate, 5.0f);
    EXPECT_FLOAT_EQ(b.m_SpawnPeriod, 3.5f);
    EXPECT_FLOAT_EQ(b.m_HopTimer, 3.0f);
    // On from the start, and Place does not set it itself, so a block counts as held in the grid
    // as soon as its cells are occupied.
    EXPECT_EQ(b.m_InGrid, 1);
    EXPECT_EQ(b.m_SpawnFree, 1);
    EXPECT_EQ(b.m_Material.Diffuse, (gfx::ColorValue{1, 1, 1, 1}));
    EXPECT_EQ(b.m_BoxMaterials[1].Diffuse, (gfx::ColorValue{0, 0, 1, 1}));
    EXPECT_EQ(b.m_BoxMaterials[3].Specular, (gfx::ColorValue{1, 1, 1, 0}));
}

TEST(Block, ColourMaterialAndSwitchMaterial) {
    CBlock b;
    // The bytes run alpha, red, green, blue: 80, FF, 00, 33. Diffuse and ambient both take them as
    // fractions of 255, while specular and power stay fixed.
    b.SetColour(0x80FF0033);
    EXPECT_EQ(b.m_Colour, 0x80FF0033u);
    EXPECT_FLOAT_EQ(b.m_Material.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(b.m_Material.Diffuse.b, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(b.m_Material.Diffuse.a, 0x80 / 255.0f);
    EXPECT_EQ(b.m_Material.Ambient, b.m_Material.Diffuse);
    EXPECT_EQ(b.m_Material.Specular, (gfx::ColorValue{0.15f, 0.15f, 0.15f, 0}));
    EXPECT_FLOAT_EQ(b.m_Material.Power, 100.0f);

    b.SetSwitchMaterial();
    EXPECT_EQ(b.m_SwitchMaterial.Diffuse, (gfx::ColorValue{1, 0, 0, 1})) << "off: red";
    b.m_Active = 1;
    // The material is worked out from m_Active at the time of the call, so changing the flag shows
    // only after calling this again.
    b.SetSwitchMaterial();
    EXPECT_EQ(b.m_SwitchMaterial.Diffuse, (gfx::ColorValue{0, 1, 0, 1})) << "on: green";
}

// Builds the field and audio singletons anew for each test around a field object of its own, so
// neither grid counts nor recorded sounds leak between tests.
class BlockFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_FieldObject.Construct();
        g_Field.LayoutFromSize(10, 10);
        g_AudioObject.Construct();
        window.CreateHeadless(1024, 768);
        // The recording backend has to be in place before Init, which would otherwise start
        // without it.
        g_Audio.SetBackend(audio);
        g_Audio.Init(window);
        // Drops whatever Init recorded, so SoundsPlayed counts only what the test itself caused.
        audio->ClearCalls();
    }
    void TearDown() override {
        g_AudioObject.Destroy();
        g_FieldObject.Destroy();
    }

    // How often a sound was asked for since the set-up.
    int SoundsPlayed(int slot) const {
        const auto& calls = audio->Calls();
        // Compares whole strings, so asking for slot 1 does not also count slot 18.
        return static_cast<int>(
            std::count(calls.begin(), calls.end(), "PlaySound " + std::to_string(slot)));
    }

    // A member rather than a local in SetUp, so it is already catching message boxes when Init
    // runs and stays until the fixture goes.
    testsupport::ScopedMessageBoxSink sink{[](const os::MessageBoxCall&) {}};  // no music
    platform::Window window;
    std::shared_ptr<platform::RecordingAudioBackend> audio =
        std::make_shared<platform::RecordingAudioBackend>();

    // A block of a style at a cell, placed and counted in the grid as the level reader does.
    CBlock* Place(int style, float column, float row, float layer) {
        CBlock* b = field.AddBlock(0, 0, 0);
        b->m_Style = style;
        GetBlockStyleTransform(b);
        b->m_HalfSize = BlockStyleHalfSize(style);
        b->m_Cell = {column, row, layer};
        b->m_Position = g_Field.CellCentre(column, row, layer);
        // Comes last because the cells to count follow from the style's size and from m_Cell,
        // which are both set above.
        field.OccupyBlockCells(*b);
        return b;
    }

    CBlockField field;
};

TEST_F(BlockFieldTest, AddBlockAppendsInOrderWithOnePass) {
    CBlock* a = field.AddBlock(1, 2, 3);
    CBlock* b = field.AddBlock(0, 0, 0);
    ASSERT_EQ(field.m_Blocks.head->element, a);
    ASSERT_EQ(field.m_Blocks.head->next->element, b);
    EXPECT_EQ(a->m_Position, (math::Vec3{1, 2, 3}));
    EXPECT_EQ(a->m_Passes, 1);
    EXPECT_EQ(field.GridCell(0, 0, 0), 0) << "blocks enter the grid only when placed";
}

TEST_F(BlockFieldTest, FindBlockAtComparesPositionsExactly) {
    Place(0, 1, 1, 0);
    CBlock* second = Place(0, 2, 1, 0);
    Place(0, 2, 1, 0);  // a later block at the same place is not found
    // An exact comparison works because CellCentre gives the same floats for the same cell each
    // time; a shift of just 0.25 already finds nothing.
    EXPECT_EQ(field.FindBlockAt(g_Field.CellCentre(2, 1, 0)), second);
    math::Vec3 nudged = g_Field.CellCentre(2, 1, 0);
    nudged[0] += 0.25f;
    EXPECT_EQ(field.FindBlockAt(nudged), nullptr);
}

TEST_F(BlockFieldTest, GridBoundsSpanFirstAndLastCells) {
    // The odd starting values show what is written: x and y are replaced, z keeps its 7. An empty
    // field yields low 20 and high 0, an inverted range that no block could produce.
    math::Vec3 low{-1, -1, 7}, high{-1, -1, 7};
    field.GetGridBounds(low, high);
    EXPECT_EQ(low, (math::Vec3{20, 20, 7})) << "empty field: z untouched";
    EXPECT_EQ(high, (math::Vec3{0, 0, 7}));

    Place(0, 3, 5, 0);
    // From cell (6, 2) the block covers columns 6 to 8 and rows 2 to 4. With the single block at
    // (3, 5) the bounds become (3, 2) to (8, 5), so the far cells count and not just the corner.
    Place(165, 6, 2, 1);  // 3 columns, 3 rows
    field.GetGridBounds(low, high);
    EXPECT_EQ(low, (math::Vec3{3, 2, 7}));
    EXPECT_EQ(high, (math::Vec3{8, 5, 7}));
}

TEST_F(BlockFieldTest, ShiftAllBlocksMovesCellsAndPositionsButNotTheGrid) {
    CBlock* b = Place(0, 3, 5, 1);
    // The first argument picks the axis, true for columns and false for rows; the second picks the
    // direction, true for plus one.
    field.ShiftAllBlocks(true, true);
    EXPECT_EQ(b->m_Cell, (math::Vec3{4, 5, 1}));
    EXPECT_EQ(b->m_Position, g_Field.CellCentre(4, 5, 1));
    field.ShiftAllBlocks(false, false);
    EXPECT_EQ(b->m_Cell, (math::Vec3{4, 4, 1}));
    EXPECT_EQ(b->m_Position, g_Field.CellCentre(4, 4, 1));
    // Cell (3, 5, 1) still holds its 10 although the block has moved on, so the grid no longer
    // matches the list after this call.
    EXPECT_EQ(field.GridCell(3, 5, 1), 10) << "the editor's shift leaves the grid";
}

TEST_F(BlockFieldTest, LowestEdgeOverLayerZeroBlocksUnderThePoint) {
    Place(0, 2, 1, 0);    // x span (-36, -24], bottom edge 51 - 6 * 1 - 3 = 42
    Place(0, 2, 4, 0);    // same column, lower: bottom 24
    Place(0, 2, 8, 1);    // layer 1 is ignored
    Place(165, 5, 0, 0);  // 3 columns wide, 3 rows: x span (0, 36], bottom 51 + 3 - 18 = 36
    // The centre of column 2 is x -30, so the offsets of 6 below land exactly on the block's edges
    // at -24 and -36.
    const float x2 = g_Field.CellCentre(2, 0, 0)[0];
    // Two layer 0 blocks cover this x, with bottoms at 42 and 24, and the lower one wins. Where no
    // block covers the point the answer is 1000.
    EXPECT_FLOAT_EQ(field.GetLowestEdgeAt({x2, 0, 0}, 10, 10), 24.0f);
    EXPECT_FLOAT_EQ(field.GetLowestEdgeAt({x2 + 6, 0, 0}, 10, 10), 24.0f) << "right edge inside";
    EXPECT_FLOAT_EQ(field.GetLowestEdgeAt({x2 - 6, 0, 0}, 10, 10), 1000.0f) << "left edge out";
    EXPECT_FLOAT_EQ(field.GetLowestEdgeAt({30, 0, 0}, 10, 10), 36.0f);
    EXPECT_FLOAT_EQ(field.GetLowestEdgeAt({50, 0, 0}, 10, 10), 1000.0f);
}

TEST_F(BlockFieldTest, GridAccessorIgnoresCellsOutsideAndNeverWraps) {
    // One step past each end of each axis. In a flat array an unchecked column or row of 20 could
    // land in a neighbouring line, which is why the whole grid is scanned afterwards.
    for (const auto& cell : std::vector<std::array<int, 3>>{
             {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {20, 0, 0}, {0, 20, 0}, {0, 0, 20}}) {
        field.SetGridCell(cell[0], cell[1], cell[2], 10);
        field.AddToGridCell(cell[0], cell[1], cell[2], 10);
        EXPECT_EQ(field.GridCell(cell[0], cell[1], cell[2]), 0);
    }
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 20; ++r)
            for (int l = 0; l < 20; ++l)
                ASSERT_EQ(field.GridCell(c, r, l), 0) << "an outside write reached the grid";

    field.AddToGridCell(19, 19, 19, -10);
    EXPECT_EQ(field.GridCell(19, 19, 19), 0) << "taking 10 from an empty cell stays 0";
    // 250 plus 10 would be 260, so the count stops at 255 instead of wrapping to 4, just as it
    // stops at 0 on the way down.
    field.SetGridCell(19, 19, 19, 250);
    field.AddToGridCell(19, 19, 19, 10);
    EXPECT_EQ(field.GridCell(19, 19, 19), 255);
}

TEST_F(BlockFieldTest, GridInvariantHoldsThroughPlacingFreeingAndClearing) {
    CBlock* big = Place(309, 0, 0, 0);  // 2 columns, 1 row, 4 layers
    // The far corner of the big block: it covers columns 0 to 1 and layers 0 to 3, and each of
    // those cells counts 10.
    EXPECT_EQ(field.GridCell(1, 0, 3), 10);
    EXPECT_TRUE(GridMatchesBlocks(field));
    CBlock* shared = Place(0, 1, 0, 2);  // shares cell (1, 0, 2) with the big block
    EXPECT_EQ(field.GridCell(1, 0, 2), 20);
    EXPECT_TRUE(GridMatchesBlocks(field));

    // A pusher pushed out past column 0: its cells outside the grid are not held.
    CBlock* outside = Place(74, -1, 5, 0);  // 2 columns: -1 (outside) and 0
    EXPECT_EQ(field.GridCell(0, 5, 0), 10);
    EXPECT_TRUE(GridMatchesBlocks(field));

    field.FreeBlockCells(*shared);
    // FreeBlockCells reads the flag but leaves clearing it to the caller, and the order matters:
    // with the flag already 0 it would free nothing and leave the 10s behind.
    shared->m_InGrid = 0;
    EXPECT_TRUE(GridMatchesBlocks(field));
    field.FreeBlockCells(*shared);  // not in the grid any more: nothing happens
    EXPECT_TRUE(GridMatchesBlocks(field));
    field.FreeBlockCells(*outside);
    outside->m_InGrid = 0;
    field.FreeBlockCells(*big);
    big->m_InGrid = 0;
    EXPECT_TRUE(GridMatchesBlocks(field));

    // Values other than the defaults, so that a Clear which reset them would be noticed.
    field.m_GeneratorCount = 2;
    field.m_GeneratorMixers = 1;
    field.m_SoundThrottle = 0.5f;
    field.Clear();
    EXPECT_EQ(field.m_Blocks.head, nullptr);
    EXPECT_TRUE(GridMatchesBlocks(field));
    EXPECT_EQ(field.m_GeneratorCount, 2) << "Clear leaves the counters";
    EXPECT_EQ(field.m_GeneratorMixers, 1);
    EXPECT_FLOAT_EQ(field.m_SoundThrottle, 0.5f);
}

TEST_F(BlockFieldTest, StyleMeshAndRotationForTheEditorView) {
    struct Case {
        int style, mesh, passesOut, blockPasses;
    };
    // passesOut -1: the argument is not written; blockPasses: m_Passes afterwards (from 1).
    const Case cases[] = {{0, 0, -1, 1},   {15, 15, 2, 1},   {88, 37, -1, 2}, {303, 95, -1, 2},
                          {97, 42, -1, 1}, {312, -1, -1, 1}, {999, -1, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CBlock b;
        b.m_Style = c.style;
        // -1 marks an argument that was not written, and the rotation starts at 9 so that leaving
        // it alone would show as well.
        int passes = -1;
        math::Vec3 rotation{9, 9, 9};
        EXPECT_EQ(field.GetStyleMeshAndRotation(&b, &passes, rotation, 0.1f), c.mesh);
        EXPECT_EQ(passes, c.passesOut);
        EXPECT_EQ(b.m_Passes, c.blockPasses);
        EXPECT_EQ(b.m_Style, c.style);
        // Styles 312 and 999 have no row in the table; they give mesh -1 and a zero rotation
        // instead of failing.
        const BlockStyle* row = FindBlockStyle(c.style);
        EXPECT_EQ(rotation, row != nullptr ? row->rotation : (math::Vec3{0, 0, 0}));
    }
    CBlock spinner;
    spinner.m_Style = 14;
    math::Vec3 rotation{};
    // The passes pointer may be null. The angle is kept in the block, so two calls of 0.5 at rate
    // 5 add up to 5.0.
    field.GetStyleMeshAndRotation(&spinner, nullptr, rotation, 0.5f);
    field.GetStyleMeshAndRotation(&spinner, nullptr, rotation, 0.5f);
    EXPECT_FLOAT_EQ(spinner.m_Angle, 5.0f) << "rate 5 for a second";
    EXPECT_EQ(rotation, (math::Vec3{0, 5.0f, 0}));
}

TEST_F(BlockFieldTest, ResetStyle237MaterialsTouchesOnlyBoxes) {
    CBlock* box = Place(STYLE_BOX, 0, 0, 0);
    CBlock* other = Place(0, 5, 0, 0);
    // Both blocks get a blanked material; only the box gets its red back, and the blank one left
    // on the other block proves that it was skipped.
    box->m_BoxMaterials[2] = {};
    other->m_BoxMaterials[2] = {};
    field.ResetStyle237Materials();
    EXPECT_EQ(box->m_BoxMaterials[2].Diffuse, (gfx::ColorValue{1, 0, 0, 1}));
    EXPECT_EQ(other->m_BoxMaterials[2].Diffuse, (gfx::ColorValue{}));
}

// The switch link. Each case sets up switches in one row and layer (plus perhaps one elsewhere),
// tells the field that `s` changed, and lists which switches are released (their move set).
struct SwitchSetup {
    // An entry with 0 hits stands for a switch that has just been destroyed.
    int style;
    float column, row;
    bool on;
    int hits;
};
struct SwitchCase {
    const char* name;
    std::vector<SwitchSetup> switches;  // switches[0] is s
    std::vector<math::Vec3> moves;      // m_Move of each switch afterwards
    int releaseSounds;                  // sound 18: once a release, a pair once for both
};

class SwitchPropagation : public BlockFieldTest,
                          public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchPropagation, ReleasesTheRightSwitches) {
    const SwitchCase& c = GetParam();
    std::vector<CBlock*> blocks;
    for (const SwitchSetup& s : c.switches) {
        CBlock* b = Place(s.style, s.column, s.row, 0);
        // State is written straight into the blocks, so nothing reacts until the single
        // PropagateSwitch call below.
        b->m_Active = s.on ? 1 : 0;
        b->m_Hits = s.hits;
        blocks.push_back(b);
    }
    field.PropagateSwitch(blocks[0]);
    // Fatal on a mismatch, because the loop uses the same index for both vectors.
    ASSERT_EQ(blocks.size(), c.moves.size());
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i]->m_Move, c.moves[i]) << "switch " << i;
    EXPECT_EQ(SoundsPlayed(18), c.releaseSounds);
    EXPECT_TRUE(GridMatchesBlocks(field)) << "the link moves nothing in the grid";
}

// Style 83 leaves to the left and style 84 to the right; the two are each other's opposites in the
// cases below.
constexpr math::Vec3 kStays{0, 0, 0};
constexpr math::Vec3 kLeft{-1, 0, 0};
constexpr math::Vec3 kRight{1, 0, 0};

// In the case where a destroyed switch releases switched-on opposites, s is an 83 with no hits
// left. The 84 at column 5 is on and leaves, the 84 at column 7 is off and stays, and the 83 at
// column 8 stays because it shares the style of s. That is one release and one sound.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchPropagation,
    ::testing::Values(SwitchCase{"alone_slides_out", {{83, 2, 3, true, 50}}, {kLeft}, 1},
                      SwitchCase{"same_style_neighbour_does_not_hold_it",
                                 {{84, 2, 3, true, 50}, {84, 5, 3, true, 50}},
                                 {kRight, kStays},
                                 1},
                      SwitchCase{"waits_for_an_opposite_switch_that_is_off",
                                 {{83, 2, 3, true, 50}, {84, 5, 3, false, 50}},
                                 {kStays, kStays},
                                 0},
                      SwitchCase{"leaves_with_an_opposite_switch_that_is_on",
                                 {{83, 2, 3, true, 50}, {84, 5, 3, true, 50}},
                                 {kLeft, kRight},
                                 1},
                      SwitchCase{"other_rows_do_not_count",
                                 {{83, 2, 3, true, 50}, {84, 5, 4, false, 50}},
                                 {kLeft, kStays},
                                 1},
                      SwitchCase{
                          "destroyed_alone_does_not_slide", {{83, 2, 3, false, 0}}, {kStays}, 0},
                      SwitchCase{"destroyed_releases_switched_on_opposites",
                                 {{83, 2, 3, false, 0},
                                  {84, 5, 3, true, 50},
                                  {84, 7, 3, false, 50},
                                  {83, 8, 3, true, 50}},
                                 {kStays, kRight, kStays, kStays},
                                 1},
                      SwitchCase{"destroyed_releases_each_opposite_with_its_own_sound",
                                 {{83, 2, 3, false, 0}, {84, 5, 3, true, 50}, {84, 7, 3, true, 50}},
                                 {kStays, kRight, kRight},
                                 2}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
