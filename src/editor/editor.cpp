/*
 * Builds the cursor cube and its material, lays out the field for a level size, and adds or
 * removes blocks in bulk. A block exists in three places that must agree: the list in
 * g_EditorBlockField, the occupancy grid of g_GameBlockField and the number in m_BlockCount. Code
 * that adds a block therefore fills its cells and raises the count itself. Removal takes two
 * steps: the caller marks blocks as destroyed while walking the list, then RemoveDestroyed takes
 * out that many.
 */
#include "editor/editor.h"

#include <array>
#include <cmath>

#include "field/block_field.h"
#include "field/block_style.h"
#include "field/field.h"

ZL_DEFINE_STATIC_OBJECT(CEditor, g_Editor);

namespace {

constexpr uint32_t kHiddenShownAlpha = 0x40;  // a hidden block as the editor shows it
constexpr uint32_t kRgbMask = 0x00FFFFFF;

// Rounds down instead of towards zero: -0.5 gives cell -1, which the bounds check rejects, where a
// plain cast would give cell 0.
int Cell(float value) {
    return static_cast<int>(std::floor(value));
}

bool IsSecondPassStyle(int32_t style) {
    return (style >= 88 && style <= 91) || style == 97 || style == 98 || style == 100 ||
           style == 136 || style == 137 || style == 151 || (style >= 158 && style <= 164);
}

}  // namespace

CEditor::CEditor() {
    m_LevelIndex = 0;
    // Zero half sizes and zero passes mean "not set yet"; LayoutField replaces them with a
    // one-cell shape and one pass.
    m_Cursor.m_HalfSize = {0.0f, 0.0f, 0.0f};
    m_Cursor.m_Passes = 0;
    m_Cursor.m_Colour = 0x00FFFFFF;
    m_Cursor.m_EditorColour = 0x00FFFFFF;
}

bool CEditor::ApplyCursorColour() {
    SetCursorMaterial(m_Cursor.m_Colour);
    return true;
}

void CEditor::SetCursorMaterial(uint32_t argb) {
    gfx::Material m;
    m.Diffuse = gfx::ColorValueFromArgb(argb);
    m.Ambient = m.Diffuse;
    m.Specular = {};
    m.Emissive = {};
    m.Power = 0.0f;
    m_Cursor.m_Material = m;
}

// Sets both colours alike. ChangeVisibility is the place where they differ: a hidden pen has alpha
// 0 in one and 0x40 in the other.
void CEditor::SetCursorColour(uint32_t argb) {
    m_Cursor.m_Colour = argb;
    m_Cursor.m_EditorColour = argb;
    SetCursorMaterial(argb);
}

void CEditor::LayoutField() {
    CBlock& c = m_Cursor;
    c.m_Cell = {0.0f, 0.0f, 0.0f};
    // Only zeros are filled in, so a larger shape picked with the style keys survives a size
    // change.
    if (c.m_HalfSize[0] == 0.0f) c.m_HalfSize[0] = 6.0f;
    if (c.m_HalfSize[1] == 0.0f) c.m_HalfSize[1] = 3.0f;
    if (c.m_HalfSize[2] == 0.0f) c.m_HalfSize[2] = 3.0f;
    if (c.m_Passes == 0) c.m_Passes = 1;

    g_Field.LayoutFromSize(m_Columns, m_Rows);

    c.m_Position = g_Field.CellCentre(0.0f, 0.0f, 0.0f);
    c.m_EditorColour = CBlock::kWhite;
    c.SetColour(CBlock::kWhite);

    // Cells are the lasting data and positions are derived from them. The cells do not change
    // here, so the occupancy grid needs no rebuild.
    for (auto* node = g_EditorBlockField.m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& b = *node->element;
        b.m_Position = g_Field.CellCentre(b.m_Cell[0], b.m_Cell[1], b.m_Cell[2]);
    }
}

// Needs m_Style set beforehand. It overwrites m_Hits, so a caller wanting another value, as
// LoadLevel does for hidden blocks, must set it afterwards.
void CEditor::ApplyStyleRules(CBlock& block) {
    block.m_HalfSize = BlockStyleHalfSize(block.m_Style);
    block.m_Passes = IsSecondPassStyle(block.m_Style) ? 2 : 1;
    block.m_Hits = 1;
    if (block.m_Style == 6 || block.m_Style == 29) block.m_Hits = 2;
    if (block.m_Style == 59 || block.m_Style == 60) block.m_Hits = 3;
}

void CEditor::RebuildGrid() {
    g_GameBlockField.ClearGrid();
    for (auto* node = g_EditorBlockField.m_Blocks.head; node != nullptr; node = node->next)
        g_GameBlockField.OccupyBlockCells(*node->element);
}

// `count` must be the number of blocks just marked with zero hits and zero solidity, because
// m_BlockCount drops by one per pass without a check.
void CEditor::RemoveDestroyed(int count) {
    for (int i = 0; i < count; ++i) {
        g_EditorBlockField.RemoveOneDestroyed();
        --m_BlockCount;
    }
}

// A block at layer 3 with nothing under it gets new blocks at layers 2, 1 and 0. If another
// block's first layer is at layer 1, only layer 2 is filled.
void CEditor::FillUnderBlocks(uint32_t alpha) {
    constexpr int n = CBlockField::kGridSize;
    // Which cells hold the first layer of some block: only those stop the fill.
    std::array<bool, CBlockField::kGridCells> front{};
    const auto at = [](int c, int r, int l) {
        return static_cast<std::size_t>((c * n + r) * n + l);
    };
    const auto inside = [](int c, int r, int l) {
        return c >= 0 && c < n && r >= 0 && r < n && l >= 0 && l < n;
    };
    const auto markFront = [&](const CBlock& b) {
        const int c0 = Cell(b.m_Cell[0]), r0 = Cell(b.m_Cell[1]), l0 = Cell(b.m_Cell[2]);
        for (int j = 0; j < b.CoveredColumns(); ++j)
            for (int i = 0; i < b.CoveredRows(); ++i)
                if (inside(c0 + j, r0 + i, l0)) front[at(c0 + j, r0 + i, l0)] = true;
    };
    CList<CBlock>& blocks = g_EditorBlockField.m_Blocks;
    for (auto* node = blocks.head; node != nullptr; node = node->next)
        markFront(*node->element);

    // F9 passes 0 and F10 passes 0x78, so a white pen gives 0x40FFFFFF or 0x78FFFFFF. Both are
    // below kSeeThroughLimit, so DeleteSeeThroughBlocks can take the filling out again.
    const uint32_t colour =
        (m_Cursor.m_Colour & kRgbMask) | ((alpha == 0 ? kHiddenShownAlpha : (alpha & 0xFF)) << 24);
    // Blocks added by this pass are appended and visited too (they find no free cell).
    for (auto* node = blocks.head; node != nullptr; node = node->next) {
        const CBlock b = *node->element;
        const int c0 = Cell(b.m_Cell[0]), r0 = Cell(b.m_Cell[1]), l0 = Cell(b.m_Cell[2]);
        for (int i = 0; i < b.CoveredRows(); ++i) {
            for (int j = 0; j < b.CoveredColumns(); ++j) {
                if (!inside(c0 + j, r0 + i, 0)) continue;
                int free = 0;
                for (int l = l0 - 1; l >= 0 && !front[at(c0 + j, r0 + i, l)]; --l)
                    ++free;
                for (int l = 1; l <= free; ++l) {
                    // One column is 12 units along x, one row 6 units down y, and one layer nearer
                    // the play layer 6 units up z.
                    CBlock* added =
                        g_EditorBlockField.AddBlock(b.m_Position[0] + 12.0f * static_cast<float>(j),
                                                    b.m_Position[1] - 6.0f * static_cast<float>(i),
                                                    b.m_Position[2] + 6.0f * static_cast<float>(l));
                    added->m_Cell = {static_cast<float>(c0 + j), static_cast<float>(r0 + i),
                                     static_cast<float>(l0 - l)};
                    added->m_Style = 0;
                    added->SetColour(colour);
                    added->m_EditorColour = colour;
                    added->m_Passes = 1;
                    added->m_Hits = 1;
                    // Counted in the grid like every other editor block, so that its removal
                    // frees only its own cells.
                    g_GameBlockField.OccupyBlockCells(*added);
                    // Marking at once stops a second block over the same cells, or the added block
                    // itself when the walk reaches it, from filling them again.
                    markFront(*added);
                    ++m_BlockCount;
                }
            }
        }
    }
}

void CEditor::DeleteSeeThroughBlocks() {
    int count = 0;
    for (auto* node = g_EditorBlockField.m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& b = *node->element;
        // Alpha is the top byte, so comparing whole words ranks by alpha first: 0x78FFFFFF is
        // removed, 0xFF000000 stays.
        if (b.m_Colour >= kSeeThroughLimit) continue;
        // Blocks are only marked during the walk; taking them out here would pull the current node
        // from under the loop.
        b.m_Hits = 0;
        b.m_Solidity = 0.0f;
        ++count;
    }
    RemoveDestroyed(count);
}

bool CEditor::Release() {
    g_EditorBlockField.Clear();
    m_BlockCount = 0;
    return true;
}
