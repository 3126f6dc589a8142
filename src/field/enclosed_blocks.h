#pragma once
// Which blocks of a field cannot be seen from anywhere: a single-cell block at rest with opaque
// bricks at rest in the two cells beyond each of its six faces. The drawing skips them; the
// picture stays the same because every line of sight to such a block ends on a brick first
// (while the camera's near plane cuts none of those bricks open: the drawing checks that with
// EveryClosedCell).
// One brick on each side is not enough: the bevels of four bricks meeting along an edge leave a
// narrow channel, and a view along it reaches one brick deep. A buried block alone in its cell
// closes that cell for its neighbours as a brick does, since no line of sight reaches it.
// From a given eye fewer sides matter: only the faces the eye is in front of (see
// FindHiddenFrom). A view straight down a channel between bricks can still reach a deeper
// block's bevel at a pixel or two.
//
// Only blocks whose drawing changes nothing but the picture are skipped (no pulse, wobble or
// spin advanced by the drawing itself), so skipping one leaves the game's state as drawing it
// would.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "field/block.h"
#include "framework/list.h"

class EnclosedBlocks {
public:
    // Finds the buried blocks of the list (one walk over the blocks).
    void Find(const CList<CBlock>& blocks);
    // The block at this place in the list is buried on all six sides (valid until the blocks
    // change).
    bool IsEnclosed(std::size_t place) const {
        return place < m_Buried.size() && m_Buried[place] != 0;
    }
    // The block at this place in the list draws statically in its whole cell of the grid, so
    // leaving it out changes nothing but the picture (valid until the blocks change).
    bool DrawsStatically(std::size_t place) const {
        return place < m_Candidates.size() && m_Candidates[place] >= 0;
    }

    // Finds the blocks that cannot be seen from `eye` (in the coordinates of the blocks'
    // positions), after Find: the buried ones, and those with two closed cells beyond each
    // face that the eye is in front of. A line of sight enters a block's cell through such a
    // face, so it meets the closed cells first; where the eye is level with a block along an
    // axis, both of that axis's sides are asked.
    void FindHiddenFrom(const math::Vec3& eye);
    // Without an eye, the buried blocks.
    bool IsHidden(std::size_t place) const {
        if (m_Hidden.empty()) return IsEnclosed(place);
        return place < m_Hidden.size() && m_Hidden[place] != 0;
    }

    // The test holds for every cell that hides what lies behind it (a brick, or a buried
    // block alone in its cell), after Find; it stops at the first that fails.
    bool EveryClosedCell(const std::function<bool(int column, int row, int layer)>& test) const;

    // A brick that fills its cell with an opaque body and stands at its cell's centre.
    static bool IsOpaqueBrickAtRest(const CBlock& block);
    // A block whose drawing advances none of its own state and stays inside its cell.
    static bool DrawsStaticallyInItsCell(const CBlock& block);

private:
    static int CellIndex(const CBlock& block);  // -1 when not a whole cell of the grid
    bool Opaque(int column, int row, int layer) const;
    // The kDepth cells beyond the cell along `axis` (0 column, 1 row, 2 layer), toward the
    // higher numbers for dir 1 and the lower for -1, are all closed.
    bool ClosedBeyond(int column, int row, int layer, int axis, int dir) const;
    bool Buried(int cell) const;
    bool HiddenFrom(int cell, const math::Vec3& eye) const;

    static constexpr int kSize = 20;
    static constexpr int kDepth = 2;
    std::array<uint64_t, (kSize * kSize * kSize + 63) / 64> m_Opaque{};
    std::array<uint8_t, kSize * kSize * kSize> m_Occupants{};  // blocks whose cell it is (0..2)
    std::vector<int32_t> m_Candidates;  // per place in the list: the cell, -1 when it may show
    std::vector<uint8_t> m_Buried;      // per place in the list
    std::vector<uint8_t> m_Hidden;      // per place in the list
};
