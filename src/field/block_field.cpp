/*
 * Keeps a list of blocks together with two structures derived from it: a hit index and a grid of
 * one byte per cell. Adding or shifting blocks files them in the hit index, while the grid changes
 * only through its own calls, so code that moves a block frees its cells, changes m_Cell and then
 * occupies the new ones, as UpdateFalling does. The switch, style and bounds queries walk the list
 * itself. Cells outside the grid read as 0 and ignore writes.
 */
#include "field/block_field.h"

#include <algorithm>
#include <cmath>

#include "field/block_style.h"
#include "field/field.h"
#include "framework/audio.h"

ZL_DEFINE_STATIC_OBJECT(CBlockField, g_GameBlockField);
ZL_DEFINE_STATIC_OBJECT(CBlockField, g_EditorBlockField);

namespace {

// A cell coordinate held as a float, as a whole number. Values far outside the grid (and NaN)
// all become one value outside it, so the conversion never overflows.
int CellCoordinate(float value) {
    // The range test is negated because NaN fails both comparisons and so lands here too.
    if (!(value > -1000.0f && value < 1000.0f)) return -1000;
    // Floor, not a plain cast: -0.5 must give -1, outside the grid, where a cast would give cell
    // 0.
    return static_cast<int>(std::floor(value));
}

// Layers lie next to each other, then rows, then columns: cell (1, 2, 3) is n * n + 2 * n + 3.
// Returns -1 outside the grid, which callers must test before indexing.
int GridIndex(int column, int row, int layer) {
    constexpr int n = CBlockField::kGridSize;
    if (column < 0 || column >= n || row < 0 || row >= n || layer < 0 || layer >= n) return -1;
    return column * n * n + row * n + layer;
}

constexpr int kSoundSwitchRelease = 18;

// Once per release; a pair released together sounds once for both.
void PlaySwitchReleaseSound() {
    g_Audio.Play(kSoundSwitchRelease, false, true);
}

// Sets only the direction along x, so releasing a switch twice leaves the same move.
void ReleaseSwitch(CBlock& block) {
    block.m_Move = {block.m_Style == STYLE_SWITCH_LEFT ? -1.0f : 1.0f, 0.0f, 0.0f};
}

}  // namespace

CBlockField::CBlockField() = default;

void CBlockField::Clear() {
    m_HitIndex.Clear();
    m_Blocks.Clear();
    ClearGrid();
}

// The position is set before filing. Neither m_Cell nor the grid is touched, so the caller sets
// the cell and occupies it.
CBlock* CBlockField::AddBlock(float x, float y, float z) {
    auto* block = new CBlock;
    block->m_Position = {x, y, z};
    block->m_Passes = 1;
    m_Blocks.AppendElement(block);
    m_HitIndex.File(*block);
    return block;
}

void CBlockField::RefileAllBlocks(bool fromScratch) {
    if (fromScratch) m_HitIndex.EmptyBuckets();
    for (auto* node = m_Blocks.head; node != nullptr; node = node->next)
        m_HitIndex.File(*node->element);
}

// Compares floats exactly, so the point has to be the very position stored; with duplicates the
// first in the list wins.
CBlock* CBlockField::FindBlockAt(const math::Vec3& point) {
    for (auto* node = m_Blocks.head; node != nullptr; node = node->next) {
        if (node->element->m_Position == point) return node->element;
    }
    return nullptr;
}

// An empty field leaves low at kGridSize and high at 0, that is low above high. The layer
// components are not written.
void CBlockField::GetGridBounds(math::Vec3& low, math::Vec3& high) {
    low[0] = low[1] = static_cast<float>(kGridSize);
    high[0] = high[1] = 0.0f;
    for (auto* node = m_Blocks.head; node != nullptr; node = node->next) {
        const CBlock& b = *node->element;
        // One cell is 6 by 3 in half size: a block at column 4 with half width 12 adds floor(2 -
        // 1) = 1 and ends at column 5.
        const float lastColumn = b.m_Cell[0] + std::floor(b.m_HalfSize[0] / 6.0f - 1.0f);
        const float lastRow = b.m_Cell[1] + std::floor(b.m_HalfSize[1] / 3.0f - 1.0f);
        low[0] = std::min(low[0], b.m_Cell[0]);
        low[1] = std::min(low[1], b.m_Cell[1]);
        high[0] = std::max(high[0], lastColumn);
        high[1] = std::max(high[1], lastRow);
    }
}

void CBlockField::ShiftAllBlocks(bool forward, bool alongColumns) {
    const float step = forward ? 1.0f : -1.0f;
    for (auto* node = m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& b = *node->element;
        b.m_Cell[alongColumns ? 0 : 1] += step;
        // Recomputed from the cell, so any offset from the cell centre is dropped.
        b.m_Position = g_Field.CellCentre(b.m_Cell[0], b.m_Cell[1], b.m_Cell[2]);
        m_HitIndex.File(b);
    }
}

// Given the switch s that has just been switched on or destroyed: a switched-on switch slides
// out at once when its row and layer hold no switch of the other style, waits while the
// opposite switch is off, and leaves together with it once both are on; a destroyed switch
// releases every switched-on switch of the other style in its row and layer.
void CBlockField::PropagateSwitch(CBlock* s) {
    constexpr int kMaxRemembered = 20;
    CBlock* remembered[kMaxRemembered];
    int rememberedCount = 0;
    bool oppositeExists = false;

    for (auto* node = m_Blocks.head; node != nullptr; node = node->next) {
        CBlock* r = node->element;
        if (r == s || r->m_Kind != BLOCK_KIND_SWITCH) continue;
        if (r->m_Position[1] != s->m_Position[1] || r->m_Position[2] != s->m_Position[2]) continue;
        // A destroyed s (no hits left) only collects its partners here; they are released after
        // the walk.
        if (r->m_Active != 0 && s->m_Hits == 0 && r->m_Style != s->m_Style) {
            remembered[rememberedCount++] = r;
            if (rememberedCount == kMaxRemembered) return;
        }
        if (r->m_Style == s->m_Style) continue;
        if (s->m_Active == 0) continue;
        // Set even when the opposite switch is off, which keeps s waiting. When that one is
        // switched on, its own call finds s active and releases both.
        oppositeExists = true;
        if (r->m_Active != 0) {
            ReleaseSwitch(*r);
            ReleaseSwitch(*s);
            PlaySwitchReleaseSound();
        }
    }
    if (!oppositeExists && s->m_Hits > 0) {
        ReleaseSwitch(*s);
        PlaySwitchReleaseSound();
    }
    for (int i = 0; i < rememberedCount; ++i) {
        ReleaseSwitch(*remembered[i]);
        PlaySwitchReleaseSound();
    }
}

// Returns the style's kind, or -1 with zero rotation for an unknown style. *passes is written only
// for the wobbler, so the caller gives it a value first.
int32_t CBlockField::GetStyleMeshAndRotation(CBlock* block, int* passes, math::Vec3& rotation,
                                             float dt) {
    if (block->m_Style == STYLE_WOBBLER && passes != nullptr) *passes = 2;
    const int32_t style = block->m_Style;
    if ((style >= 88 && style <= 91) || style == 298 || style == 299 || style == 302 ||
        style == 303) {
        block->m_Passes = 2;
    }
    const BlockStyle* row = FindBlockStyle(style);
    if (row == nullptr) {
        rotation = {0.0f, 0.0f, 0.0f};
        return -1;
    }
    if (row->kind == BLOCK_KIND_SPINNER) {
        // Each call advances the angle, so a second call in a frame with the same dt would double
        // the spin.
        block->m_Angle += dt * block->m_Rate;
        rotation = {0.0f, block->m_Angle, 0.0f};
    } else {
        rotation = row->rotation;
    }
    return row->kind;
}

void CBlockField::ResetStyle237Materials() {
    for (auto* node = m_Blocks.head; node != nullptr; node = node->next) {
        if (node->element->m_Style == STYLE_BOX) node->element->ResetBoxMaterials();
    }
}

// Looks only at layer 0 and the point's x; returns 1000 when no block spans it.
float CBlockField::GetLowestEdgeAt(const math::Vec3& point, int /*columns*/, int /*rows*/) {
    float lowest = 1000.0f;
    for (auto* node = m_Blocks.head; node != nullptr; node = node->next) {
        const CBlock& b = *node->element;
        if (b.m_Cell[2] != 0.0f) continue;
        const float left = b.m_Position[0] - 6.0f;
        // The left edge is excluded and the right included, so a point on a shared border counts
        // for one block.
        if (point[0] > left && point[0] <= left + 2.0f * b.m_HalfSize[0]) {
            // m_Position is the centre of the block's first cell: at y 30 with half height 6 the
            // lower edge is 30 + 3 - 12 = 21.
            lowest = std::min(lowest, b.m_Position[1] + 3.0f - 2.0f * b.m_HalfSize[1]);
        }
    }
    return lowest;
}

// Unlike Clear, leaves the grid as it is.
bool CBlockField::Release() {
    m_HitIndex.Clear();
    m_Blocks.Clear();
    return true;
}

uint8_t CBlockField::GridCell(int column, int row, int layer) const {
    const int index = GridIndex(column, row, layer);
    return index < 0 ? 0 : m_Grid[static_cast<std::size_t>(index)];
}

uint8_t* CBlockField::CellSlot(int column, int row, int layer) {
    const int index = GridIndex(column, row, layer);
    return index < 0 ? nullptr : &m_Grid[static_cast<std::size_t>(index)];
}

void CBlockField::SetGridCell(int column, int row, int layer, uint8_t value) {
    if (uint8_t* slot = CellSlot(column, row, layer)) *slot = value;
}

void CBlockField::AddToGridCell(int column, int row, int layer, int delta) {
    // The sum is an int and is clamped before narrowing: 250 + 10 stays 255 instead of wrapping to
    // 4.
    if (uint8_t* slot = CellSlot(column, row, layer)) {
        *slot = static_cast<uint8_t>(std::clamp(*slot + delta, 0, 255));
    }
}

void CBlockField::AddToBlockCells(const CBlock& block, int delta) {
    const int column = CellCoordinate(block.m_Cell[0]);
    const int row = CellCoordinate(block.m_Cell[1]);
    const int layer = CellCoordinate(block.m_Cell[2]);
    // Capping the extents at the grid size bounds the loops whatever size the block reports.
    const int columns = std::min(block.CoveredColumns(), kGridSize);
    const int rows = std::min(block.CoveredRows(), kGridSize);
    const int layers = std::min(block.CoveredLayers(), kGridSize);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            for (int l = 0; l < layers; ++l)
                AddToGridCell(column + c, row + r, layer + l, delta);
        }
    }
}

// Adds rather than sets, so overlapping blocks stack and a cell stays occupied until the last one
// is freed. m_InGrid is left to the caller to check.
void CBlockField::OccupyBlockCells(const CBlock& block) {
    AddToBlockCells(block, kCellOccupied);
}

// Needs the same m_Cell and extents as when the cells were occupied, so call it before moving the
// block.
void CBlockField::FreeBlockCells(const CBlock& block) {
    if (block.m_InGrid != 0) AddToBlockCells(block, -kCellOccupied);
}
