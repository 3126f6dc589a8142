// The editor's key commands on g_EditorBlockField: cursor moves and bounds, adding, deleting,
// painting, retexturing, reshaping, the size keys, the fill and the shifts.
#include <gtest/gtest.h>

#include "field/block_style.h"
#include "field/field.h"
#include "unit/editor/editor_fixture.h"

namespace {

// Sends key presses through the fixture's frame helpers and then reads the globals the editor
// works on: g_Editor for sizes and counts, g_EditorBlockField for the block list, g_Field for the
// layout. Each test starts on an empty 10 x 10 x 10 level with the cursor on cell (0, 0, 0), and
// larger levels are reached with the size keys. Blocks() is indexed in list order, so a test that
// names an index also depends on the order of adding. Changes to the list are mostly followed by
// EditorGridHolds(), because the list and the occupied cells have to change together.
class EditorCommands : public EditorFixture {
protected:
    // The base fixture goes first because NewLevel works on the globals it prepares.
    void SetUp() override {
        EditorFixture::SetUp();
        g_Editor.NewLevel(true);
    }
    // The first style whose blocks are `columns` x `rows` x `layers` cells.
    static int StyleOfSize(int columns, int rows, int layers) {
        // A cell is 12 x 6 x 6 units, so a style of 2 x 1 x 1 cells has the half size (12, 3, 3).
        // The products are small whole numbers, exact in a float, which makes the equality test
        // sound.
        for (int s = 0; s < kBlockStyleCount; ++s) {
            const math::Vec3 h = BlockStyleHalfSize(s);
            if (h[0] == 6.0f * columns && h[1] == 3.0f * rows && h[2] == 3.0f * layers) return s;
        }
        // Callers assert that the result is not negative before they use it, since SelectStyle(-1)
        // would never end.
        return -1;
    }
    // Steps forward with the real key, so the cursor's shape, cell and colour are updated as they
    // are for a player. The step wraps after the last style, so a lower style is reached too, but
    // a style outside 0 to kLastStyle would loop forever.
    void SelectStyle(int style) {
        while (Cursor().m_Style != style)
            Press(KEY_W);
    }
};

// The other tests count on these starting values, for example when ten presses of a size key are
// meant to reach 20.
TEST_F(EditorCommands, NewLevelPutsAWhiteOneCellCursorOnTheFirstCell) {
    EXPECT_EQ(g_Editor.m_Columns, 10);
    EXPECT_EQ(g_Editor.m_Rows, 10);
    EXPECT_EQ(g_Editor.m_Layers, 10);
    EXPECT_EQ(Cursor().m_Cell, (math::Vec3{0, 0, 0}));
    EXPECT_EQ(Cursor().m_Position, g_Field.CellCentre(0, 0, 0));
    EXPECT_EQ(Cursor().m_HalfSize, (math::Vec3{6, 3, 3}));
    EXPECT_EQ(Cursor().m_Colour, 0xFFFFFFFFu);
    EXPECT_TRUE(g_EditorBlockField.m_Blocks.head == nullptr);
}

// The cases run on from each other without a reset, so each start is the previous case's cell.
// Thirty presses are more than the ten cells of an axis, which shows the stop at 9 and at 0. Down
// raises the row and Home raises the layer.
TEST_F(EditorCommands, CursorMovesCellByCellAndStaysInsideTheLevel) {
    struct Case {
        int key;
        int presses;
        math::Vec3 cell;
    } cases[] = {
        {KEY_RIGHT, 3, {3, 0, 0}}, {KEY_RIGHT, 30, {9, 0, 0}}, {KEY_LEFT, 30, {0, 0, 0}},
        {KEY_DOWN, 4, {0, 4, 0}},  {KEY_DOWN, 30, {0, 9, 0}},  {KEY_UP, 30, {0, 0, 0}},
        {KEY_HOME, 2, {0, 0, 2}},  {KEY_HOME, 30, {0, 0, 9}},  {KEY_END, 30, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Press(c.key, c.presses);
        EXPECT_EQ(Cursor().m_Cell, c.cell) << "key " << c.key << " x" << c.presses;
        EXPECT_EQ(Cursor().m_Position, g_Field.CellCentre(c.cell[0], c.cell[1], c.cell[2]));
    }
}

// A frame lasts 0.02 s here, so 20 held frames stay under the half second and 30 go past it.
TEST_F(EditorCommands, HeldKeyRepeatsAfterHalfASecond) {
    KeyFrame({KEY_RIGHT});  // the press
    for (int i = 0; i < 20; ++i)
        KeyFrame({KEY_RIGHT});  // 0.4 s held
    // The press itself moved the cursor one cell, and holding has added nothing yet.
    EXPECT_EQ(Cursor().m_Cell[0], 1.0f);
    for (int i = 0; i < 10; ++i)
        KeyFrame({KEY_RIGHT});  // 0.6 s: the repeat, then every 0.05 s
    // Repeats from about 0.5 s at 0.05 s steps give at least two more moves by 0.6 s. The lower
    // bound leaves room for rounding in the summed frame times.
    EXPECT_GE(Cursor().m_Cell[0], 3.0f);
}

// Enter is a toggle: on free cells it adds a copy of the cursor, on an occupied cell it deletes.
// Style, colour and texture are all changed first, so a property left at its default in the new
// block would show.
TEST_F(EditorCommands, EnterAddsTheCursorsBlockAndDeletesItAgain) {
    Press(KEY_W, 6);  // style 6: two hits
    Press(KEY_S);     // red + 4 wraps to 3: the colour changes
    Press(KEY_NUMPAD6, 2);
    Press(KEY_NUMPAD8);
    MoveCursorTo(2, 3, 1);
    Press(KEY_ENTER);
    ASSERT_EQ(Blocks().size(), 1u);
    const CBlock& b = *Blocks()[0];
    EXPECT_EQ(b.m_Cell, (math::Vec3{2, 3, 1}));
    EXPECT_EQ(b.m_Position, g_Field.CellCentre(2, 3, 1));
    EXPECT_EQ(b.m_Style, 6);
    EXPECT_EQ(b.m_Hits, 2);
    // The block takes the colour the cursor is shown in, which differs from m_Colour when the
    // cursor is hidden.
    EXPECT_EQ(b.m_Colour, Cursor().m_EditorColour);
    EXPECT_EQ(b.m_TexCell[0], 2);
    EXPECT_EQ(b.m_TexCell[1], 1);
    EXPECT_EQ(g_Editor.m_BlockCount, 1);
    EXPECT_TRUE(EditorGridHolds());

    // The cursor has not moved, so this press finds the block just added.
    Press(KEY_ENTER);
    EXPECT_TRUE(Blocks().empty());
    EXPECT_TRUE(EditorGridHolds());
}

// Water is more than a texture column: the added block must carry the m_Water flag as well.
TEST_F(EditorCommands, WaterCursorAddsAWaterBlock) {
    Press(KEY_Y);
    Press(KEY_ENTER);
    ASSERT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(Blocks()[0]->m_TexCell[0], TEXTURE_COLUMN_WATER);
    EXPECT_EQ(Blocks()[0]->m_Water, 1);
}

// The two-cell cursor on column 3 covers columns 3 and 4, so the block in column 5 survives. One
// block is left, which also shows that a deleting Enter does not add the cursor's block in the
// same press.
TEST_F(EditorCommands, WideCursorDeletesEveryBlockInItsBox) {
    AddAt({{3, 2, 0}, {4, 2, 0}, {5, 2, 0}});
    const int wide = StyleOfSize(2, 1, 1);
    ASSERT_GE(wide, 0);
    SelectStyle(wide);
    MoveCursorTo(3, 2, 0);
    Press(KEY_ENTER);
    ASSERT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(Blocks()[0]->m_Cell, (math::Vec3{5, 2, 0}));
    EXPECT_TRUE(EditorGridHolds());
}

// Filling the level by key would take thousands of frames, so all but the first block are put in
// directly, with the count set by hand.
TEST_F(EditorCommands, AtTheBlockLimitEnterOnlyDeletes) {
    AddAt({{0, 0, 0}});
    // The rest of the 1500 blocks as Enter would leave them.
    for (int i = 1; i < CEditor::kMaxBlocks; ++i) {
        // AddBlock's arguments do not place the block where it is wanted, so cell and centre are
        // set here. With i = 1499 the cell is (9, 9, 14): the 1500 blocks fill layers 0 to 14 of a
        // 10 x 10 floor.
        CBlock* b = g_EditorBlockField.AddBlock(0, 0, 0);
        b->m_Cell = {static_cast<float>(i % 10), static_cast<float>((i / 10) % 10),
                     static_cast<float>(i / 100)};
        b->m_Position = g_Field.CellCentre(b->m_Cell[0], b->m_Cell[1], b->m_Cell[2]);
        // The editor's blocks mark their cells in g_GameBlockField's grid although they are listed
        // in g_EditorBlockField. Without this call the cursor would not find them and the grid
        // check would fail.
        g_GameBlockField.OccupyBlockCells(*b);
    }
    // The loop does not touch the count, and the limit is judged by it.
    g_Editor.m_BlockCount = CEditor::kMaxBlocks;
    MoveCursorTo(0, 0, 16);  // a free cell (layer 16 of a 20-layer level)
    Press(KEY_L, 10);
    // Layer 16 exists only once L has taken the level from 10 to 20 layers, and a size change
    // sends the cursor back to the first cell, so the move has to follow it.
    MoveCursorTo(0, 0, 16);
    Press(KEY_ENTER);
    EXPECT_EQ(g_Editor.m_BlockCount, CEditor::kMaxBlocks);
    MoveCursorTo(0, 0, 0);
    // Deleting still works at the limit and brings the count down to 1499.
    Press(KEY_ENTER);
    EXPECT_EQ(g_Editor.m_BlockCount, CEditor::kMaxBlocks - 1);
    EXPECT_TRUE(EditorGridHolds());
}

// m_Colour holds the alpha that belongs to the level, m_EditorColour the one drawn in the editor.
// They part at the hidden step, where alpha 0 is drawn as 0x40 so that the block can still be seen
// and edited. Z steps down through the three states and A steps back up.
TEST_F(EditorCommands, VisibilityKeysStepThroughOpaqueSeeThroughAndHidden) {
    // Both colours are set together, because each is checked separately below. Red alone also
    // shows that only the alpha byte changes.
    Cursor().m_Colour = Cursor().m_EditorColour = 0xFFFF0000;
    struct Step {
        int key;
        uint32_t colour;
        uint32_t shown;
    } steps[] = {{KEY_Z, 0x78FF0000, 0x78FF0000},
                 {KEY_Z, 0x00FF0000, 0x40FF0000},
                 {KEY_A, 0x78FF0000, 0x78FF0000},
                 {KEY_A, 0xFFFF0000, 0xFFFF0000}};
    for (const Step& s : steps) {
        Press(s.key);
        EXPECT_EQ(Cursor().m_Colour, s.colour);
        EXPECT_EQ(Cursor().m_EditorColour, s.shown);
        // The cursor's material follows the shown colour.
        EXPECT_FLOAT_EQ(Cursor().m_Material.Diffuse.a, static_cast<float>(s.shown >> 24) / 255.0f);
        EXPECT_EQ(Cursor().m_Material.Power, 0.0f);
    }
}

// From style 0, 59 steps reach a style of three hits, and there Z must leave the cursor opaque.
TEST_F(EditorCommands, StrongStylesCannotBeHidden) {
    Press(KEY_W, 59);
    Press(KEY_Z);
    EXPECT_EQ(Cursor().m_Colour, 0xFFFFFFFFu);
    EXPECT_EQ(Cursor().m_Hits, 3);
}

// The cases build on one another. Red goes FF - 4 = FB, then FB + 8 = 103, kept as 03; blue goes
// FF - 12 = F3, then F3 + 16 = 103, again 03. No carry or borrow may reach the neighbouring
// component, nor the alpha byte.
TEST_F(EditorCommands, ColourComponentsWrapInEightBits) {
    struct Case {
        int key;
        int presses;
        uint32_t colour;
    } cases[] = {
        {KEY_X, 1, 0xFFFBFFFF}, {KEY_S, 2, 0xFF03FFFF}, {KEY_C, 1, 0xFF03FBFF},
        {KEY_D, 1, 0xFF03FFFF}, {KEY_V, 3, 0xFF03FFF3}, {KEY_F, 4, 0xFF03FF03},
    };
    for (const Case& c : cases) {
        Press(c.key, c.presses);
        EXPECT_EQ(Cursor().m_Colour, c.colour) << "key " << c.key;
        EXPECT_EQ(Cursor().m_EditorColour, c.colour);
    }
    // Red 2 less 4 is 254.
    Cursor().m_Colour = Cursor().m_EditorColour = 0xFF02FFFF;
    // The plain steps above never take a component below zero, so the borrow is tried from a value
    // set by hand.
    Press(KEY_X);
    EXPECT_EQ(Cursor().m_Colour, 0xFFFEFFFFu);
}

// The atlas is 8 x 8 cells, so one step back from 0 gives 7, and three steps on from row 7 give 10
// - 8 = 2.
TEST_F(EditorCommands, TextureKeysWrapWithinTheAtlas) {
    Press(KEY_NUMPAD4);
    EXPECT_EQ(Cursor().m_TexCell[0], 7);
    Press(KEY_NUMPAD6);
    EXPECT_EQ(Cursor().m_TexCell[0], 0);
    Press(KEY_NUMPAD2);
    EXPECT_EQ(Cursor().m_TexCell[1], 7);
    Press(KEY_NUMPAD8, 3);
    EXPECT_EQ(Cursor().m_TexCell[1], 2);
    Press(KEY_NUMPAD0);
    EXPECT_EQ(Cursor().m_AltAtlas, 1);
}

// The block is given texture (5, 4), the other atlas and red F7 (FF - 8). The cursor is then reset
// and changed while staying on that cell, so what the control keys bring back can only come from
// the block.
TEST_F(EditorCommands, ControlKeysTakeTextureAndColourFromTheBlockAtTheCursor) {
    Press(KEY_NUMPAD6, 5);
    Press(KEY_NUMPAD8, 4);
    Press(KEY_NUMPAD0);
    Press(KEY_X, 2);
    Press(KEY_ENTER);
    Press(KEY_NUMPAD5);
    Press(KEY_NUMPAD6);
    Press(KEY_NUMPAD0);
    // Left control takes texture and atlas but leaves the colour white; the colour comes with
    // right control below.
    Press(KEY_LCONTROL);
    EXPECT_EQ(Cursor().m_TexCell[0], 5);
    EXPECT_EQ(Cursor().m_TexCell[1], 4);
    EXPECT_EQ(Cursor().m_AltAtlas, 1);
    EXPECT_EQ(Cursor().m_Colour, 0xFFFFFFFFu);
    Press(KEY_RCONTROL);
    EXPECT_EQ(Cursor().m_Colour, 0xFFF7FFFFu);
}

TEST_F(EditorCommands, StyleKeysWrapAndReshapeTheCursor) {
    // One step back from style 0 lands on the last style, and the next step forward returns to 0.
    Press(KEY_Q);
    EXPECT_EQ(Cursor().m_Style, CEditor::kLastStyle);
    Press(KEY_W);
    EXPECT_EQ(Cursor().m_Style, 0);

    // A wide style on the last column moves the cursor one column left.
    const int wide = StyleOfSize(2, 1, 1);
    ASSERT_GE(wide, 0);
    // Column 9 is the last one, and a block two columns wide starting there would reach column 10,
    // so its first cell must become 8.
    Press(KEY_RIGHT, 9);
    Press(KEY_Z);  // see-through: the style step makes it opaque again
    SelectStyle(wide);
    EXPECT_EQ(Cursor().m_HalfSize, (math::Vec3{12, 3, 3}));
    EXPECT_EQ(Cursor().m_Cell[0], 8.0f);
    EXPECT_EQ(Cursor().m_Position, g_Field.CellCentre(8, 0, 0));
    EXPECT_EQ(Cursor().m_Colour >> 24, 0xFFu);
    // And stays inside on the right.
    Press(KEY_RIGHT, 5);
    EXPECT_EQ(Cursor().m_Cell[0], 8.0f);
}

// The new first cell on each axis is 20 less the style's size there: 20 - 2 = 18 columns, 20 - 4 =
// 16 rows, 20 - 3 = 17 layers.
TEST_F(EditorCommands, AStyleStepKeepsTheWholeCursorInsideTheLevel) {
    struct Case {
        int columns, rows, layers;  // the style's cells
        math::Vec3 cell;            // where the cursor on the last cell ends
    } cases[] = {
        {2, 1, 1, {18, 19, 19}},
        {1, 4, 3, {19, 16, 17}},
        {1, 1, 4, {19, 19, 16}},
    };
    for (const Case& c : cases) {
        const int style = StyleOfSize(c.columns, c.rows, c.layers);
        SCOPED_TRACE(testing::Message() << "style " << style);
        ASSERT_GE(style, 0);
        // A new level also drops the block added by the previous case, which the size check of 1
        // below relies on.
        g_Editor.NewLevel(true);
        Press(KEY_U, 10);
        Press(KEY_K, 10);
        Press(KEY_L, 10);
        MoveCursorTo(19, 19, 19);
        // The style is set directly to the one before, so the single press of W makes the whole
        // jump. Stepping there from 0 could pass other large styles that had already pulled the
        // cursor inwards.
        Cursor().m_Style = style - 1;
        Press(KEY_W);
        EXPECT_EQ(Cursor().m_Cell, c.cell);
        EXPECT_EQ(Cursor().m_Position, g_Field.CellCentre(c.cell[0], c.cell[1], c.cell[2]));
        // What Enter adds there stays a block of the level the game can read back.
        Press(KEY_ENTER);
        ASSERT_EQ(Blocks().size(), 1u);
        const CBlock& b = *Blocks()[0];
        // First cell plus covered cells may equal the level's size but not pass it: 18 + 2 = 20
        // still fits.
        EXPECT_LE(b.m_Cell[0] + static_cast<float>(b.CoveredColumns()), 20.0f);
        EXPECT_LE(b.m_Cell[1] + static_cast<float>(b.CoveredRows()), 20.0f);
        EXPECT_LE(b.m_Cell[2] + static_cast<float>(b.CoveredLayers()), 20.0f);
        EXPECT_TRUE(EditorGridHolds());
    }
}

TEST_F(EditorCommands, SizeKeysStayBetweenTenAndTwentyAndResetTheCursor) {
    Press(KEY_J);
    EXPECT_EQ(g_Editor.m_Columns, 10);
    // The cursor is moved and recoloured first so that the reset by U can be seen.
    Press(KEY_RIGHT, 3);
    Press(KEY_X);
    Press(KEY_U);
    EXPECT_EQ(g_Editor.m_Columns, 11);
    EXPECT_EQ(Cursor().m_Cell, (math::Vec3{0, 0, 0}));
    EXPECT_EQ(Cursor().m_Colour, 0xFFFFFFFFu);
    // The field's layout follows the level: half of a 12-unit column times 11, plus the border.
    EXPECT_FLOAT_EQ(g_Field.m_HalfWidth, 6.0f * 11 + g_Field.m_Border);
    Press(KEY_U, 15);
    EXPECT_EQ(g_Editor.m_Columns, 20);
    Press(KEY_RIGHT, 3);
    Press(KEY_U);  // at 20: nothing, the cursor stays
    EXPECT_EQ(Cursor().m_Cell[0], 3.0f);

    Press(KEY_K, 2);
    EXPECT_EQ(g_Editor.m_Rows, 12);
    Press(KEY_I, 5);
    EXPECT_EQ(g_Editor.m_Rows, 10);
    Press(KEY_L, 12);
    EXPECT_EQ(g_Editor.m_Layers, 20);
    Press(KEY_O);
    EXPECT_EQ(g_Editor.m_Layers, 19);
}

// The block keeps its cell while its centre is worked out again for the new width; otherwise it
// would be drawn where that cell lay at 10 columns.
TEST_F(EditorCommands, BlocksFollowTheLayoutWhenTheFieldWidens) {
    AddAt({{1, 1, 0}});
    Press(KEY_U, 4);
    EXPECT_EQ(Blocks()[0]->m_Position, g_Field.CellCentre(1, 1, 0));
}

// The fill goes down from the block and appends as it goes, so layers 2, 1 and 0 land at indices
// 1, 2 and 3, which is what 3 - l picks. The added blocks are of style 0 and carry the shown
// colour of a hidden block.
TEST_F(EditorCommands, FillPutsHiddenBlocksUnderEveryBlockOnce) {
    AddAt({{4, 5, 3}});
    Press(KEY_F9);
    ASSERT_EQ(Blocks().size(), 4u);
    for (int l = 2; l >= 0; --l) {
        const CBlock& b = *Blocks()[static_cast<std::size_t>(3 - l)];
        EXPECT_EQ(b.m_Cell, (math::Vec3{4, 5, static_cast<float>(l)}));
        EXPECT_EQ(b.m_Position, g_Field.CellCentre(4, 5, static_cast<float>(l)));
        EXPECT_EQ(b.m_Colour, 0x40FFFFFFu);
        EXPECT_EQ(b.m_Style, 0);
    }
    EXPECT_EQ(g_Editor.m_BlockCount, 4);
    EXPECT_TRUE(EditorGridHolds());
    // With the cells below already taken, a second fill adds nothing, so no cell gets two blocks.
    Press(KEY_F9);
    EXPECT_EQ(Blocks().size(), 4u);

    // Key 0 takes every see-through block away again.
    Press(KEY_0);
    ASSERT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(Blocks()[0]->m_Cell, (math::Vec3{4, 5, 3}));
    EXPECT_TRUE(EditorGridHolds());
}

// The block in layer 4 fills 3 and 2 and stops at the one in layer 1, which then fills layer 0
// itself: two blocks plus three. F10 uses the see-through alpha 0x78 where F9 uses 0x40.
TEST_F(EditorCommands, SeeThroughFillStopsAtTheFirstBlockBelow) {
    AddAt({{2, 2, 4}, {2, 2, 1}});
    Press(KEY_F10);
    // Layers 3 and 2 above the block in layer 1, and layer 0 below it.
    ASSERT_EQ(Blocks().size(), 5u);
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_EQ(Blocks()[i]->m_Colour, 0x78FFFFFFu);
    EXPECT_EQ(Blocks()[2]->m_Cell, (math::Vec3{2, 2, 3}));
    EXPECT_EQ(Blocks()[3]->m_Cell, (math::Vec3{2, 2, 2}));
    EXPECT_EQ(Blocks()[4]->m_Cell, (math::Vec3{2, 2, 0}));
    EXPECT_TRUE(EditorGridHolds());
}

// Keys 1 to 4 shift left, right, up and down. A shift is refused for the whole level when one
// block would leave it, so blocks never lose their places relative to each other.
TEST_F(EditorCommands, ShiftKeysMoveTheLevelInsideItsBounds) {
    AddAt({{0, 1, 0}, {3, 9, 0}});
    Press(KEY_1);  // the leftmost column is 0: no shift
    EXPECT_EQ(Blocks()[0]->m_Cell[0], 0.0f);
    Press(KEY_2, 2);
    EXPECT_EQ(Blocks()[0]->m_Cell[0], 2.0f);
    EXPECT_EQ(Blocks()[1]->m_Cell[0], 5.0f);
    EXPECT_EQ(Blocks()[1]->m_Position, g_Field.CellCentre(5, 9, 0));
    Press(KEY_4);  // the bottom row is the last: no shift
    EXPECT_EQ(Blocks()[1]->m_Cell[1], 9.0f);
    Press(KEY_3);
    EXPECT_EQ(Blocks()[0]->m_Cell[1], 0.0f);
    EXPECT_TRUE(EditorGridHolds());
}

// N marks the block at the cursor as moving left, and M then turns the same block to the right.
TEST_F(EditorCommands, MovingKeysMarkOneCellBlocks) {
    AddAt({{1, 1, 0}});
    Press(KEY_N);
    EXPECT_EQ(Blocks()[0]->m_Moving, 1);
    EXPECT_EQ(Blocks()[0]->m_Move, (math::Vec3{-1, 0, 0}));
    Press(KEY_M);
    EXPECT_EQ(Blocks()[0]->m_Move, (math::Vec3{1, 0, 0}));

    // A larger block does not move, and the rest of that frame's keys go unread.
    const int wide = StyleOfSize(2, 1, 1);
    ASSERT_GE(wide, 0);
    SelectStyle(wide);
    MoveCursorTo(4, 4, 0);
    Press(KEY_ENTER);
    ASSERT_EQ(Blocks().size(), 2u);
    // N on the wide block ends the key handling for this frame, so the Right pressed with it must
    // leave the cursor on column 4. The empty frame after it releases both keys.
    KeyFrame({KEY_N, KEY_RIGHT});
    KeyFrame({});
    EXPECT_EQ(Blocks()[1]->m_Moving, 0);
    EXPECT_EQ(Cursor().m_Cell, (math::Vec3{4, 4, 0}));
}

// Both indices start on their last value, 10 and 15, so a single press shows the wrap to 0.
TEST_F(EditorCommands, BackdropAndFloorKeysWrap) {
    g_Field.m_BackdropIndex = 10;
    g_Field.m_FloorIndex = 15;
    Press(KEY_TAB);
    Press(KEY_T);
    EXPECT_EQ(g_Field.m_BackdropIndex, 0);
    EXPECT_EQ(g_Field.m_FloorIndex, 0);
}

}  // namespace
