/*
 * Works out which resting blocks are walled in by opaque ones. Find must run first: it marks the
 * closed cells in a bit set and repeats until no further cell closes. FindHiddenFrom then adds the
 * blocks that are covered only as seen from one eye position. Results are kept by a block's place
 * in the list, so they fit only while the list keeps its order.
 */
#include "field/enclosed_blocks.h"

#include <bit>

#include "field/block_style.h"
#include "field/field.h"

namespace {

// The kinds whose first subset is a full bevelled brick of one cell.
bool IsFullBrickKind(int32_t kind) {
    return kind == 0 || kind == 10;
}

bool AtCellCentre(const CBlock& b) {
    // The comparison is exact, so a block that is off its centre by any amount does not count as
    // being at rest.
    return b.m_HopHeight == 0.0f &&
           b.m_Position == g_Field.CellCentre(b.m_Cell[0], b.m_Cell[1], b.m_Cell[2]);
}

}  // namespace

int EnclosedBlocks::CellIndex(const CBlock& b) {
    int cell[3];
    for (int i = 0; i < 3; ++i) {
        const float v = b.m_Cell[i];
        // The negated form also rejects NaN before the cast. The check after the cast turns away
        // fractional cells such as 2.5.
        if (!(v >= 0.0f && v < static_cast<float>(kSize))) return -1;
        cell[i] = static_cast<int>(v);
        if (static_cast<float>(cell[i]) != v) return -1;
    }
    return (cell[0] * kSize + cell[1]) * kSize + cell[2];
}

bool EnclosedBlocks::IsOpaqueBrickAtRest(const CBlock& b) {
    // One failed condition is enough to refuse the block, since a tilt, a gap or transparency
    // could let sight through its cell.
    return IsFullBrickKind(b.m_Kind) && b.m_Hits > 0 && b.m_Passes > 0 &&
           (b.m_Colour >> 24) == 0xFF && b.m_Material.Diffuse.a >= 1.0f && b.IsSingleCell() &&
           b.m_HalfSize == math::Vec3{6.0f, 3.0f, 3.0f} && b.m_Rotation == math::Vec3{} &&
           b.m_Style != STYLE_BOX && AtCellCentre(b);
}

bool EnclosedBlocks::DrawsStaticallyInItsCell(const CBlock& b) {
    // Weaker than the brick test: a see-through or differently shaped block can be hidden by its
    // neighbours even though it does not close its own cell.
    if (b.m_Hits <= 0 || !b.IsSingleCell() || !AtCellCentre(b)) return false;
    if (IsExplosiveKind(b.m_Kind) || b.m_Kind == BLOCK_KIND_WOBBLER ||
        b.m_Kind == BLOCK_KIND_INDESTRUCTIBLE || b.m_Kind == BLOCK_KIND_PUSHER ||
        b.m_Kind == BLOCK_KIND_SWITCH)
        return false;
    switch (b.m_Style) {
        case STYLE_WOBBLER:
        case STYLE_BOX:
        case STYLE_GENERATOR:
        case 156:
        case 157:
        case 160:
        case 161:
        case 162:
        case 163:
            return false;
        default:
            return true;
    }
}

void EnclosedBlocks::Find(const CList<CBlock>& blocks) {
    m_Opaque.fill(0);
    m_Occupants.fill(0);
    m_Candidates.clear();
    bool any = false;
    for (const auto* node = blocks.head; node != nullptr; node = node->next) {
        const CBlock& b = *node->element;
        const int i = CellIndex(b);
        // Counting stops at 2, because later only alone or shared matters.
        if (i >= 0 && m_Occupants[static_cast<std::size_t>(i)] < 2)
            ++m_Occupants[static_cast<std::size_t>(i)];
        if (i >= 0 && IsOpaqueBrickAtRest(b)) {
            m_Opaque[static_cast<std::size_t>(i) / 64] |= uint64_t{1} << (i % 64);
            any = true;
        }
        // One entry for each list node, with -1 for unsuitable blocks, keeps the places in step
        // with the list.
        m_Candidates.push_back(i >= 0 && DrawsStaticallyInItsCell(b) ? i : -1);
    }
    m_Buried.assign(m_Candidates.size(), 0);
    m_Hidden.clear();
    if (!any) return;
    // A buried block that is alone in its cell closes the cell as a brick would: no line of
    // sight enters it, so the blocks around it may be buried in turn.
    for (bool more = true; more;) {
        // A newly closed cell may bury a block passed over earlier, hence another round. The loop
        // ends because a further round needs a newly set bit, and no bit is cleared here.
        more = false;
        for (std::size_t place = 0; place < m_Candidates.size(); ++place) {
            const int cell = m_Candidates[place];
            if (cell < 0 || m_Buried[place] != 0 || !Buried(cell)) continue;
            m_Buried[place] = 1;
            const auto word = static_cast<std::size_t>(cell) / 64;
            const uint64_t bit = uint64_t{1} << (cell % 64);
            if ((m_Opaque[word] & bit) == 0 && m_Occupants[static_cast<std::size_t>(cell)] == 1) {
                m_Opaque[word] |= bit;
                more = true;
            }
        }
    }
}

void EnclosedBlocks::FindHiddenFrom(const math::Vec3& eye) {
    // The closed cells are left as they are: a block hidden from this eye may be visible from
    // another, so it must not close its cell.
    m_Hidden = m_Buried;
    for (std::size_t place = 0; place < m_Candidates.size(); ++place) {
        const int cell = m_Candidates[place];
        if (cell >= 0 && m_Hidden[place] == 0 && HiddenFrom(cell, eye)) m_Hidden[place] = 1;
    }
}

bool EnclosedBlocks::HiddenFrom(int cell, const math::Vec3& eye) const {
    const int l = cell % kSize, r = cell / kSize % kSize, c = cell / (kSize * kSize);
    const math::Vec3 centre =
        g_Field.CellCentre(static_cast<float>(c), static_cast<float>(r), static_cast<float>(l));
    // The sides of each axis the eye may look at: +1 the side of the higher cell number,
    // -1 the lower, 0 both. Columns grow along x, rows against y, layers against z.
    const auto sides = [](float eyeAt, float centreAt, float half, int towardHigher) {
        if (eyeAt > centreAt + half) return towardHigher;
        if (eyeAt < centreAt - half) return -towardHigher;
        return 0;
    };
    // An eye 20 units right of the centre is beyond the half width of 6, so along x only the
    // higher columns must be closed. An eye level with the block on an axis needs both directions
    // closed.
    const int side[3] = {sides(eye.x, centre.x, 6.0f, 1), sides(eye.y, centre.y, 3.0f, -1),
                         sides(eye.z, centre.z, 3.0f, -1)};
    for (int axis = 0; axis < 3; ++axis)
        for (int dir : {1, -1})
            if ((side[axis] == 0 || side[axis] == dir) && !ClosedBeyond(c, r, l, axis, dir))
                return false;
    return true;
}

bool EnclosedBlocks::EveryClosedCell(
    const std::function<bool(int column, int row, int layer)>& test) const {
    for (std::size_t word = 0; word < m_Opaque.size(); ++word) {
        for (uint64_t bits = m_Opaque[word]; bits != 0; bits &= bits - 1) {
            // Clearing the lowest set bit after each test makes the loop visit closed cells only:
            // bit 3 of word 1 is cell 67. With no closed cell the result is true.
            const int i = static_cast<int>(word * 64) + std::countr_zero(bits);
            if (!test(i / (kSize * kSize), i / kSize % kSize, i % kSize)) return false;
        }
    }
    return true;
}

bool EnclosedBlocks::Opaque(int column, int row, int layer) const {
    // Cells outside the grid count as open, so a block at the grid's edge is never buried.
    if (column < 0 || row < 0 || layer < 0 || column >= kSize || row >= kSize || layer >= kSize)
        return false;
    const int i = (column * kSize + row) * kSize + layer;
    return (m_Opaque[static_cast<std::size_t>(i) / 64] >> (i % 64) & 1u) != 0;
}

bool EnclosedBlocks::ClosedBeyond(int column, int row, int layer, int axis, int dir) const {
    for (int d = 1; d <= kDepth; ++d) {
        const int step = dir * d;
        if (!Opaque(column + (axis == 0 ? step : 0), row + (axis == 1 ? step : 0),
                    layer + (axis == 2 ? step : 0)))
            return false;
    }
    return true;
}

bool EnclosedBlocks::Buried(int cell) const {
    const int l = cell % kSize, r = cell / kSize % kSize, c = cell / (kSize * kSize);
    for (int axis = 0; axis < 3; ++axis)
        for (int dir : {1, -1})
            if (!ClosedBeyond(c, r, l, axis, dir)) return false;
    return true;
}
