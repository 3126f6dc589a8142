// CEditor::HandleKeys: the editor's key commands, examined every frame in a fixed order, each
// key read with CInput::KeyRepeat.
#include <cmath>

#include "editor/editor.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/field.h"
#include "framework/input.h"
#include "game/game_app.h"
#include "platform/input/key_codes.h"

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFF;
constexpr uint32_t kSeeThroughAlpha = 0x78;
constexpr uint32_t kHiddenShownAlpha = 0x40;
constexpr int kTextureCells = 8;  // the block atlases are 8 x 8 cells
constexpr int kLastPack = 3;

bool Pressed(int key) {
    return g_Input.KeyRepeat(key);
}

uint32_t WithAlpha(uint32_t argb, uint32_t alpha) {
    return (argb & kRgbMask) | (alpha << 24);
}

// The styles that ApplyStyleRules gives more than one hit; ChangeVisibility refuses to make them
// see-through or hidden.
bool IsStrongStyle(int32_t style) {
    return style == 6 || style == 29 || style == 59 || style == 60;
}

// Applies to the cursor cube only; placed blocks get their passes from ApplyStyleRules, which has
// its own list.
bool IsTwoPassCursorStyle(int32_t style) {
    return style == 80 || style == 81 || style == 83 || style == 84 ||
           (style >= 88 && style <= 91) || style == 97 || style == 98 || style == 100 ||
           style == 136 || style == 137 || style == 152 || (style >= 158 && style <= 164);
}

// `last` is included: with 7, a value of 8 gives 0 and -1 gives 7. An overshoot is not carried
// over, which suits steps of one.
int Wrap(int value, int last) {
    if (value > last) return 0;
    if (value < 0) return last;
    return value;
}

int CellOf(float value) {
    return static_cast<int>(std::floor(value));
}

}  // namespace

// Moves between three levels: opaque 0xFF, see-through 0x78 and hidden. Hidden is alpha 0 in
// m_Colour but 0x40 in m_EditorColour, and the material uses the latter so the cursor stays
// visible.
void CEditor::ChangeVisibility(bool raise) {
    CBlock& c = m_Cursor;
    const uint32_t alpha = c.m_Colour >> 24;
    if (raise) {
        // The test covers both forms of hidden: alpha 0 set by this method, and 0x40 left when the
        // colour was copied from a hidden block.
        const uint32_t to = alpha <= kHiddenShownAlpha ? kSeeThroughAlpha : 0xFF;
        c.m_Colour = WithAlpha(c.m_Colour, to);
        c.m_EditorColour = WithAlpha(c.m_EditorColour, to);
    } else {
        if (IsStrongStyle(c.m_Style)) return;
        if (alpha == 0xFF) {
            c.m_Colour = WithAlpha(c.m_Colour, kSeeThroughAlpha);
            c.m_EditorColour = WithAlpha(c.m_EditorColour, kSeeThroughAlpha);
        } else {
            c.m_Colour = WithAlpha(c.m_Colour, 0);
            c.m_EditorColour = WithAlpha(c.m_EditorColour, kHiddenShownAlpha);
        }
    }
    SetCursorMaterial(c.m_EditorColour);
}

// A component wraps within its byte: 0xFF plus 4 gives 0x03, and 0x02 minus 4 gives 0xFE. The mask
// drops the carry so the neighbouring components do not change.
void CEditor::ChangeComponent(int shift, int delta) {
    CBlock& c = m_Cursor;
    const uint32_t component = ((c.m_Colour >> shift) + static_cast<uint32_t>(delta)) & 0xFF;
    const uint32_t rgb = (c.m_Colour & kRgbMask & ~(0xFFu << shift)) | (component << shift);
    // Alpha comes from m_EditorColour, so a hidden pen stays visible at 0x40 while its colour is
    // edited.
    SetCursorColour((c.m_EditorColour & 0xFF000000u) | rgb);
}

// Each style change makes the pen opaque again, so a style that may not be hidden cannot inherit a
// low alpha.
void CEditor::ChangeStyle(int delta) {
    CBlock& c = m_Cursor;
    c.m_Style = Wrap(c.m_Style + delta, kLastStyle);
    SetCursorColour(WithAlpha(c.m_Colour, 0xFF));
    c.m_HalfSize = BlockStyleHalfSize(c.m_Style);
    if (IsTwoPassCursorStyle(c.m_Style)) c.m_Passes = 2;
    // The cursor stays inside the level: a larger shape steps back until it fits, in height and
    // depth as across. A block added past the level could run outside the grid, and its file
    // would not be read back.
    // `halfPerCell`: the half size one cell spans along the axis; `step`: the cursor's move
    // for one cell back.
    const auto stepBackToFit = [&c](int axis, float halfPerCell, int32_t cells, float step) {
        // With 10 columns, a half size of 12 spans two cells; at cell 9 the sum is 11, so the
        // cursor steps back to 8. At cell 0 it stops even if the shape still does not fit.
        while (c.m_Cell[axis] > 0.0f &&
               c.m_Cell[axis] + c.m_HalfSize[axis] / halfPerCell > static_cast<float>(cells)) {
            c.m_Cell[axis] -= 1.0f;
            c.m_Position[axis] += step;
        }
    };
    // The signs follow the world axes: one column back lowers x, while one row or layer back
    // raises y or z.
    stepBackToFit(0, 6.0f, m_Columns, -12.0f);
    stepBackToFit(1, 3.0f, m_Rows, 6.0f);
    stepBackToFit(2, 3.0f, m_Layers, 6.0f);
}

// `size` refers to one of the three level sizes. A key at the limit changes nothing and skips
// LayoutField, which would otherwise send the cursor home and turn it white.
void CEditor::ChangeSize(int32_t& size, int delta) {
    const int32_t before = size;
    if (delta < 0 && size > kMinSize) --size;
    if (delta > 0 && size < kMaxSize) ++size;
    if (size != before) LayoutField();
}

// Works as a toggle: if a block shares a cell with the cursor's box, all such blocks are deleted
// and nothing is added; otherwise one block is placed.
void CEditor::DeleteOrAddAtCursor() {
    const CBlock& c = m_Cursor;
    const int cc = CellOf(c.m_Cell[0]), cr = CellOf(c.m_Cell[1]), cl = CellOf(c.m_Cell[2]);
    // The last cells are inclusive: a shape two columns wide at column 3 covers columns 3 to 4.
    const int lastC = cc + c.CoveredColumns() - 1;
    const int lastR = cr + c.CoveredRows() - 1;
    const int lastL = cl + c.CoveredLayers() - 1;

    int count = 0;
    for (auto* node = g_EditorBlockField.m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& b = *node->element;
        const int bc = CellOf(b.m_Cell[0]), br = CellOf(b.m_Cell[1]), bl = CellOf(b.m_Cell[2]);
        bool hit = false;
        // One shared cell is enough, so a large block goes as a whole even when the cursor touches
        // just its edge.
        for (int l = bl; l < bl + b.CoveredLayers() && !hit; ++l)
            for (int r = br; r < br + b.CoveredRows() && !hit; ++r)
                for (int col = bc; col < bc + b.CoveredColumns() && !hit; ++col)
                    hit =
                        col >= cc && col <= lastC && r >= cr && r <= lastR && l >= cl && l <= lastL;
        if (!hit) continue;
        b.m_Hits = 0;
        b.m_Solidity = 0.0f;
        ++count;
    }
    if (count > 0) {
        RemoveDestroyed(count);
        return;
    }
    // The limit is tested after the delete case, so a full level can still be thinned out.
    if (m_BlockCount >= kMaxBlocks) return;

    CBlock* b = g_EditorBlockField.AddBlock(c.m_Position[0], c.m_Position[1], c.m_Position[2]);
    b->m_Cell = c.m_Cell;
    b->m_Style = c.m_Style;
    b->m_Water = c.m_Water;
    b->m_AltAtlas = c.m_AltAtlas;
    // Uses the editor colour, so a block placed with a hidden pen is drawn at alpha 0x40 and not
    // at 0.
    b->SetColour(c.m_EditorColour);
    b->m_EditorColour = c.m_EditorColour;
    // Water overrides the chosen texture cell with the first row of the water column; the pen's
    // own choice is kept for when water is switched off.
    if (c.m_Water != 0) {
        b->m_TexCell[0] = TEXTURE_COLUMN_WATER;
        b->m_TexCell[1] = 0;
    } else {
        b->m_TexCell[0] = c.m_TexCell[0];
        b->m_TexCell[1] = c.m_TexCell[1];
    }
    ApplyStyleRules(*b);
    g_GameBlockField.OccupyBlockCells(*b);
    ++m_BlockCount;
}

// The order matters because commands act on the results of earlier ones in the same frame. The
// block under the cursor is looked up again after each group that may add or delete blocks.
void CEditor::HandleKeys() {
    CBlock& c = m_Cursor;
    CBlockField& blocks = g_EditorBlockField;

    // 1..4: the whole level one column or row over, while it stays inside the level.
    {
        // All four keys are read into locals first, so the test below cannot skip a key's
        // KeyRepeat call through short-circuiting.
        const bool left = Pressed(KEY_1), right = Pressed(KEY_2);
        const bool up = Pressed(KEY_3), down = Pressed(KEY_4);
        if (left || right || up || down) {
            math::Vec3 low, high;
            blocks.GetGridBounds(low, high);
            bool shifted = false;
            if (left && low[0] > 0.0f) {
                // The first argument is the direction, true towards higher cells; the second is
                // the axis, true for columns and false for rows.
                blocks.ShiftAllBlocks(false, true);
                shifted = true;
            }
            // With 10 columns, blocks reaching column 8 can still move right; at column 9 the
            // shift is refused.
            if (right && high[0] < static_cast<float>(m_Columns - 1)) {
                blocks.ShiftAllBlocks(true, true);
                shifted = true;
            }
            if (up && low[1] > 0.0f) {
                blocks.ShiftAllBlocks(false, false);
                shifted = true;
            }
            if (down && high[1] < static_cast<float>(m_Rows - 1)) {
                blocks.ShiftAllBlocks(true, false);
                shifted = true;
            }
            // The shift moves only the blocks; their cells in the grid move with them.
            if (shifted) RebuildGrid();
        }
    }

    if (Pressed(KEY_F8)) SaveLevel(CurrentFolder());

    CBlock* at = blocks.FindBlockAt(c.m_Position);
    // Left control takes the texture from the block, right control its colour, and space further
    // down its colour, style and shape.
    if (Pressed(KEY_LCONTROL) && at != nullptr) {
        c.m_TexCell[0] = at->m_TexCell[0];
        c.m_TexCell[1] = at->m_TexCell[1];
        c.m_AltAtlas = at->m_AltAtlas;
    }
    if (Pressed(KEY_RCONTROL) && at != nullptr) SetCursorColour(at->m_EditorColour);

    if (Pressed(KEY_F5) && m_LevelIndex > 0) {
        --m_LevelIndex;
        LoadLevel(CurrentFolder());
    }
    // The index may go one past the last file, which is the place of a new level. With three
    // files, indices 0 to 2 load a file and 3 starts an empty level; pressing F6 again there
    // starts another empty one.
    if (Pressed(KEY_F6)) {
        if (m_LevelIndex < m_FileCount) ++m_LevelIndex;
        if (m_LevelIndex < m_FileCount)
            LoadLevel(CurrentFolder());
        else
            NewLevel(true);
    }
    if (Pressed(KEY_F7)) {
        g_GameApp.m_PackIndex = g_GameApp.m_PackIndex >= kLastPack ? 0 : g_GameApp.m_PackIndex + 1;
        m_FileCount = CountLevelFiles(CurrentFolder());
        m_LevelIndex = 0;
        // The name is the previous pack's file: a level kept after a failed load must not be
        // saved over the new pack's file of that name.
        m_FileName.clear();
        LoadLevel(CurrentFolder());
    }

    // The file keys above may have cleared the field, so the pointer found earlier can refer to a
    // block that no longer exists.
    at = blocks.FindBlockAt(c.m_Position);
    if (Pressed(KEY_SPACE) && at != nullptr) {
        SetCursorColour(at->m_EditorColour);
        c.m_Style = at->m_Style;
        c.m_HalfSize = BlockStyleHalfSize(at->m_Style);
    }
    if (Pressed(KEY_ENTER)) DeleteOrAddAtCursor();

    // F11 and F12 change only the wanted numbers; the blocks receive them when the level is saved.
    if (Pressed(KEY_F11) && m_BonusCounts[static_cast<std::size_t>(m_SelectedBonus)] > 0) {
        --m_BonusCounts[static_cast<std::size_t>(m_SelectedBonus)];
        --m_BonusTotal;
    }
    // Stops when the total reaches the number of blocks, since a block holds one bonus.
    if (Pressed(KEY_F12) && m_BonusTotal < m_BlockCount) {
        ++m_BonusCounts[static_cast<std::size_t>(m_SelectedBonus)];
        ++m_BonusTotal;
    }
    // The selection stays within 0..28, which keeps it a valid index into m_BonusCounts.
    if (Pressed(KEY_INSERT) && m_SelectedBonus > 0) --m_SelectedBonus;
    if (Pressed(KEY_DELETE) && m_SelectedBonus < kBonusKinds - 1) ++m_SelectedBonus;
    // Looked up once more because Enter may just have deleted or added the block here.
    at = blocks.FindBlockAt(c.m_Position);
    if (Pressed(KEY_BACKSPACE) && at != nullptr) PinSelectedBonus(*at);
    if (Pressed(KEY_F4)) ClearAllBonuses();
    if (Pressed(KEY_F3)) UnpinAllBonuses();
    if (Pressed(KEY_F2)) UnpinSelectedBonuses();

    if (Pressed(KEY_F9)) FillUnderBlocks(0);
    if (Pressed(KEY_F10)) FillUnderBlocks(kSeeThroughAlpha);
    if (Pressed(KEY_0)) DeleteSeeThroughBlocks();

    const bool moveLeft = Pressed(KEY_N);
    const bool moveRight = Pressed(KEY_M);
    if (moveLeft || moveRight) {
        at = blocks.FindBlockAt(c.m_Position);
        // A block larger than one cell ends the key handling for this frame, including the keys
        // below.
        if (at != nullptr) {
            // Only a one-cell block can slide between the walls.
            if (!at->IsSingleCell()) return;
            at->m_Moving = 1;
            // If both keys fire, right wins. A magnitude of 1 is also the least that LoadLevel
            // takes as moving.
            at->m_Move = {moveRight ? 1.0f : -1.0f, 0.0f, 0.0f};
        }
    }

    const float columns = static_cast<float>(m_Columns);
    const float rows = static_cast<float>(m_Rows);
    const float layers = static_cast<float>(m_Layers);
    // With 10 columns and a one-cell cursor, cell 8 gives 9 and may move, while cell 9 gives 10
    // and may not. Cell and position must change together: FindBlockAt looks by position, while
    // Enter compares cells.
    if (Pressed(KEY_RIGHT) && c.m_Cell[0] + c.m_HalfSize[0] / 6.0f < columns) {
        c.m_Cell[0] += 1.0f;
        c.m_Position[0] += 12.0f;
    }
    if (Pressed(KEY_LEFT) && c.m_Cell[0] > 0.0f) {
        c.m_Cell[0] -= 1.0f;
        c.m_Position[0] -= 12.0f;
    }
    if (Pressed(KEY_DOWN) && c.m_Cell[1] + c.m_HalfSize[1] / 3.0f < rows) {
        c.m_Cell[1] += 1.0f;
        c.m_Position[1] -= 6.0f;
    }
    if (Pressed(KEY_UP) && c.m_Cell[1] > 0.0f) {
        c.m_Cell[1] -= 1.0f;
        c.m_Position[1] += 6.0f;
    }
    if (Pressed(KEY_END) && c.m_Cell[2] > 0.0f) {
        c.m_Cell[2] -= 1.0f;
        c.m_Position[2] += 6.0f;
    }
    // Home goes to deeper layers and End back towards layer 0, so z falls as the layer number
    // rises.
    if (Pressed(KEY_HOME) && c.m_Cell[2] + c.m_HalfSize[2] / 3.0f < layers) {
        c.m_Cell[2] += 1.0f;
        c.m_Position[2] -= 6.0f;
    }

    if (Pressed(KEY_Z)) ChangeVisibility(false);
    if (Pressed(KEY_A)) ChangeVisibility(true);
    // Shifts 16, 8 and 0 select red, green and blue; each key press changes one of them by 4.
    if (Pressed(KEY_X)) ChangeComponent(16, -4);
    if (Pressed(KEY_S)) ChangeComponent(16, 4);
    if (Pressed(KEY_C)) ChangeComponent(8, -4);
    if (Pressed(KEY_D)) ChangeComponent(8, 4);
    if (Pressed(KEY_V)) ChangeComponent(0, -4);
    if (Pressed(KEY_F)) ChangeComponent(0, 4);
    if (Pressed(KEY_W)) ChangeStyle(1);
    if (Pressed(KEY_Q)) ChangeStyle(-1);

    if (Pressed(KEY_TAB))
        g_Field.m_BackdropIndex = Wrap(g_Field.m_BackdropIndex + 1, CField::kBackdropCount - 1);
    if (Pressed(KEY_T))
        g_Field.m_FloorIndex = Wrap(g_Field.m_FloorIndex + 1, CField::kFloorCount - 1);
    // Affects the pen alone; blocks already placed keep their water setting.
    if (Pressed(KEY_Y)) c.m_Water = c.m_Water != 0 ? 0 : 1;
    if (Pressed(KEY_NUMPAD0)) c.m_AltAtlas = c.m_AltAtlas != 0 ? 0 : 1;
    if (Pressed(KEY_NUMPAD5)) SetCursorColour(CBlock::kWhite);
    if (Pressed(KEY_NUMPAD4)) c.m_TexCell[0] = Wrap(c.m_TexCell[0] - 1, kTextureCells - 1);
    if (Pressed(KEY_NUMPAD6)) c.m_TexCell[0] = Wrap(c.m_TexCell[0] + 1, kTextureCells - 1);
    if (Pressed(KEY_NUMPAD2)) c.m_TexCell[1] = Wrap(c.m_TexCell[1] - 1, kTextureCells - 1);
    if (Pressed(KEY_NUMPAD8)) c.m_TexCell[1] = Wrap(c.m_TexCell[1] + 1, kTextureCells - 1);

    // The size keys follow the on-screen help: "[j- u+]", "[i- k+]", "[o- l+]".
    if (Pressed(KEY_J)) ChangeSize(m_Columns, -1);
    if (Pressed(KEY_U)) ChangeSize(m_Columns, 1);
    if (Pressed(KEY_I)) ChangeSize(m_Rows, -1);
    if (Pressed(KEY_K)) ChangeSize(m_Rows, 1);
    if (Pressed(KEY_O)) ChangeSize(m_Layers, -1);
    if (Pressed(KEY_L)) ChangeSize(m_Layers, 1);

    // The number of model subsets the cursor shows.
    c.m_Hits = 1;
    // Runs after the style keys so that it matches the style chosen in this frame. The numbers are
    // those ApplyStyleRules gives placed blocks.
    if (c.m_Style == 6 || c.m_Style == 29) c.m_Hits = 2;
    if (c.m_Style == 59 || c.m_Style == 60) c.m_Hits = 3;
}
