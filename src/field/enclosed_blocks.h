#pragma once
// Which blocks of a field cannot be seen from anywhere: a single-cell block at rest with opaque
// bricks at rest in the two cells beyond each of its six faces. The drawing skips them; the
// picture stays the same because every line of sight to such a block ends on a brick first
// (while the camera's near plane cuts none of those bricks open: the drawing checks that).
// One brick on each side is not enough: the bevels of four bricks meeting along an edge leave a
// narrow channel, and a view along it reaches one brick deep.
//
// Only blocks whose drawing changes nothing but the picture are skipped (no pulse, wobble or
// spin advanced by the drawing itself), so skipping one leaves the game's state as drawing it
// would.

#include <array>
#include <cstddef>
#include <cstdint>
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

    // A brick that fills its cell with an opaque body and stands at its cell's centre.
    static bool IsOpaqueBrickAtRest(const CBlock& block);
    // A block whose drawing advances none of its own state and stays inside its cell.
    static bool DrawsStaticallyInItsCell(const CBlock& block);

private:
    static int CellIndex(const CBlock& block);  // -1 when not a whole cell of the grid
    bool Opaque(int column, int row, int layer) const;
    bool Buried(int cell) const;

    static constexpr int kSize = 20;
    static constexpr int kDepth = 2;
    std::array<uint64_t, (kSize * kSize * kSize + 63) / 64> m_Opaque{};
    std::vector<int32_t> m_Candidates;  // per place in the list: the cell, -1 when it may show
    std::vector<uint8_t> m_Buried;      // per place in the list
};
