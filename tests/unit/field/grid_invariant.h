/*
 * Recomputes the occupancy grid from the block list and compares it cell by cell with the stored
 * one. Tests call it after a load or a removal to find cells that were not filled or not freed.
 */
#pragma once
// The occupancy grid's invariant: every cell holds 10 for each in-grid block covering it.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "field/block_field.h"

inline ::testing::AssertionResult GridMatchesBlocks(const CBlockField& field) {
    constexpr int n = CBlockField::kGridSize;
    std::array<int, CBlockField::kGridCells> expected{};
    for (auto* node = field.m_Blocks.head; node != nullptr; node = node->next) {
        const CBlock& b = *node->element;
        if (b.m_InGrid == 0) continue;
        // Rounded down before the cast, because a cast alone cuts towards zero and would put -0.5
        // into cell 0.
        const int c0 = static_cast<int>(std::floor(b.m_Cell[0]));
        const int r0 = static_cast<int>(std::floor(b.m_Cell[1]));
        const int l0 = static_cast<int>(std::floor(b.m_Cell[2]));
        // Overlapping blocks add up, so two of them give 20. Cells outside the grid are skipped,
        // since their index would hit another cell or leave the array.
        for (int c = c0; c < c0 + b.CoveredColumns(); ++c)
            for (int r = r0; r < r0 + b.CoveredRows(); ++r)
                for (int l = l0; l < l0 + b.CoveredLayers(); ++l)
                    if (c >= 0 && c < n && r >= 0 && r < n && l >= 0 && l < n)
                        expected[static_cast<std::size_t>(c * n * n + r * n + l)] += 10;
    }
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r)
            for (int l = 0; l < n; ++l) {
                const int want = expected[static_cast<std::size_t>(c * n * n + r * n + l)];
                // Stops at the first difference and names the cell.
                if (field.GridCell(c, r, l) != want) {
                    return ::testing::AssertionFailure()
                           << "cell (" << c << ", " << r << ", " << l << ") holds "
                           << int{field.GridCell(c, r, l)} << ", blocks cover it " << want / 10
                           << " times";
                }
            }
    return ::testing::AssertionSuccess();
}
