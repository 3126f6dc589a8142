#pragma once
// Which blocks of a field cannot be seen from anywhere: a single-cell block at rest with opaque
// bricks at rest in the two cells beyond each of its six faces. The drawing skips them; the
// picture stays the same because every line of sight to such a block ends on a brick first.
// One brick on each side is not enough: the bevels of four bricks meeting along an edge leave a
// narrow channel, and a view along it reaches one brick deep.
//
// Only blocks whose drawing changes nothing but the picture are skipped (no pulse, wobble or
// spin advanced by the drawing itself), so skipping one leaves the game's state as drawing it
// would.

#include <array>
#include <cstdint>

#include "field/block.h"
#include "framework/list.h"

class EnclosedBlocks {
public:
    // Marks the cells of the opaque bricks at rest among the blocks.
    void Find(const CList<CBlock>& blocks);
    // The block is buried on all six sides (valid until the blocks change).
    bool IsEnclosed(const CBlock& block) const;

    // A brick that fills its cell with an opaque body and stands at its cell's centre.
    static bool IsOpaqueBrickAtRest(const CBlock& block);
    // A block whose drawing advances none of its own state and stays inside its cell.
    static bool DrawsStaticallyInItsCell(const CBlock& block);

private:
    static int CellIndex(const CBlock& block);  // -1 when not a whole cell of the grid
    bool Opaque(int column, int row, int layer) const;

    static constexpr int kSize = 20;
    static constexpr int kDepth = 2;
    std::array<uint64_t, (kSize * kSize * kSize + 63) / 64> m_Opaque{};
    bool m_Any = false;
};
