// A sliding or dropping block against the other blocks: moving blocks only turn back, while
// pushers, drop blocks and switches destroy what they meet.
#include <cmath>

#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "machine/bonus_manager.h"

namespace {

// In CollidePushedBlock these kinds are tested against layer-0 blocks only; other movers just
// report the contact.
bool DestroysWhatItMeets(const CBlock& b) {
    return b.m_Kind == BLOCK_KIND_PUSHER || b.m_Kind == BLOCK_KIND_DROPPER ||
           b.m_Kind == BLOCK_KIND_SWITCH;
}

// The exploding cell of an explosive block destroys the blocks with a cell beside, above or
// below it in its layer. Returns how many of them are to be removed.
int ExplodeCell(const math::Vec3& cell) {
    int counted = 0;
    for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& q = *node->element;
        // This also passes over the explosive block that set the blast off, because the caller has
        // already zeroed its hits.
        if (q.m_Hits == 0) continue;
        for (int ri = 0; ri < q.CoveredRows() && q.m_Hits != 0; ++ri) {
            for (int ci = 0; ci < q.CoveredColumns() && q.m_Hits != 0; ++ci) {
                const float c = q.m_Cell[0] + static_cast<float>(ci);
                const float r = q.m_Cell[1] + static_cast<float>(ri);
                if (q.m_Cell[2] != cell[2]) continue;
                // For a cell at column 5, row 7 the two tests take (4, 7), (6, 7), (5, 6) and (5,
                // 8), but no diagonal.
                const bool beside = r == cell[1] && std::fabs(c - cell[0]) == 1.0f;
                const bool aboveOrBelow = c == cell[0] && std::fabs(r - cell[1]) == 1.0f;
                if (!beside && !aboveOrBelow) continue;
                // Zero hits ends both cell loops, so a block with several neighbouring cells drops
                // its bonus once.
                q.m_Hits = 0;
                const math::Vec3 at{q.m_Position[0] + 12.0f * static_cast<float>(ci),
                                    q.m_Position[1] - 6.0f * static_cast<float>(ri),
                                    q.m_Position[2]};
                g_Bonuses.AddBonusIfAny(at[0], at[1], at[2], q.m_Bonus, false);
                // An explosive neighbour keeps its solidity and is not counted: MayBeRemoved holds
                // it back while that stays above 0.
                if (!IsExplosiveKind(q.m_Kind)) {
                    q.m_Solidity = 0.0f;
                    g_Explosions.Create(EffectsDevice(), at[0], at[1], at[2], q.m_Colour, 0, 0);
                    ++counted;
                }
            }
        }
    }
    return counted;
}

}  // namespace

// The first contact in list order decides the result and ends the search, so a call destroys at
// most one block directly and the others through ExplodeCell.
int CBlockField::CollidePushedBlock(CBlock* m, bool sideways) {
    const bool destroyer = DestroysWhatItMeets(*m);
    const float mx = m->m_Position[0], my = m->m_Position[1];
    for (auto* node = m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& p = *node->element;
        if (&p == m) continue;
        if (destroyer && p.m_Cell[2] != 0.0f) continue;
        // A multi-cell block without hits is already shrinking and no longer in the way; a
        // single-cell one still is.
        if (!p.IsSingleCell() && p.m_Hits == 0) continue;
        for (int ri = 0; ri < p.CoveredRows(); ++ri) {
            for (int ci = 0; ci < p.CoveredColumns(); ++ci) {
                const math::Vec3 at{p.m_Position[0] + 12.0f * static_cast<float>(ci),
                                    p.m_Position[1] - 6.0f * static_cast<float>(ri),
                                    p.m_Position[2]};
                const math::Vec3 cell{p.m_Cell[0] + static_cast<float>(ci),
                                      p.m_Cell[1] + static_cast<float>(ri), p.m_Cell[2]};
                if (!sideways) {
                    // A drop block going down: a cell of a dropping drop block is no obstacle.
                    if (cell[0] != m->m_Cell[0] || cell[2] != m->m_Cell[2]) continue;
                    // The mover reaches 3 up and 3 down. At my = 30 a cell centred at 24 has its
                    // top at 27 and stops it; one at 36 has its top at 39 and does not.
                    const float top = at[1] + 3.0f;
                    if (top < my - 3.0f || top > my + 3.0f) continue;
                    if (p.m_Kind == BLOCK_KIND_DROPPER && p.m_Active != 0) continue;
                    return 1;
                }
                if (cell[1] != m->m_Cell[1]) continue;
                const float layers = static_cast<float>(p.CoveredLayers());
                // A block at layer 2 covering 3 layers meets movers in layers 2 to 4.
                if (!(p.m_Cell[2] <= m->m_Cell[2] && m->m_Cell[2] < p.m_Cell[2] + layers)) continue;
                // Only the edge facing the mover counts, and it must lie strictly inside the
                // mover's width. Moving left at mx = 0, a neighbour centred at -12 has its right
                // edge at -6 and merely touches; at -11 the edge is at -5 and makes contact.
                const float rightEdge = at[0] + 6.0f, leftEdge = at[0] - 6.0f;
                const bool contact =
                    (m->m_Move[0] < 0.0f && rightEdge > mx - 6.0f && rightEdge < mx + 6.0f) ||
                    (m->m_Move[0] > 0.0f && leftEdge > mx - 6.0f && leftEdge < mx + 6.0f);
                if (!contact) continue;
                if (!destroyer) return 1;

                // A block whose fuse already burns has dropped its bonus.
                const bool hadHits = p.m_Hits != 0;
                // Together with zero hits this lets MayBeRemoved release the block at once, even
                // an explosive one whose fuse was burning.
                p.m_Solidity = 0.0f;
                if (!p.IsSingleCell()) {
                    // The offset leads from the met cell back to the block's first cell: third
                    // column, second row gives (-24, 6, 0).
                    for (int i = 0; i < 3; ++i)
                        p.m_DriftDir[i] = p.m_Position[i] - at[i];
                }
                p.m_Hits = 0;
                g_Explosions.Create(EffectsDevice(), at[0], at[1], at[2], p.m_Colour, 0, 0);
                if (hadHits) g_Bonuses.AddBonusIfAny(at[0], at[1], at[2], p.m_Bonus, false);
                if (!IsExplosiveKind(p.m_Kind)) return 1;
                // With two plain neighbours destroyed the result is 3.
                return 1 + ExplodeCell(cell);
            }
        }
    }
    return 0;
}
