// The ball's contact with the blocks: the first block in list order that the ball penetrates
// is the only one hit in a step; the ball bounces off its shallowest face (a large ball goes
// through), the block takes the hit, and fire balls and explosive blocks destroy the blocks
// next to the hit cell.
#include <cmath>
#include <cstdint>

#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "field/ball.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "framework/audio.h"
#include "machine/bonus_manager.h"

namespace {

// Finds the block a ball has run into and works out what the hit does. UpdateBlocks asks
// FindFirstBlockHit for the block, face and cell, turns the ball with BounceOffFace unless it is
// large, and passes the hit to ApplyBlockHit, which may go on to ExplodeNeighbours. Destroyed
// blocks are only marked by zeroed hits and counted on the way; they leave the shared block list
// after the walks, one RemoveOneDestroyed call per counted block, so the counts must match the
// marks.
constexpr int kSoundBlockHit = 3;
constexpr float kNoDepth = 1000.0f;
// A hidden block that a ball hits shows at this alpha.
constexpr uint32_t kRevealedAlpha = 0x78000000;

// The ends count as overlapping: 0..2 and 2..5 meet.
bool SpansOverlap(float lowA, float highA, float lowB, float highB) {
    return lowA <= highB && highA >= lowB;
}

void Blast(const CBlock& block, const math::Vec3& at) {
    g_Explosions.Create(EffectsDevice(), at[0], at[1], at[2], block.m_Colour, 0, 0);
}

void DropBonus(const CBlock& block, const math::Vec3& at) {
    g_Bonuses.AddBonusIfAny(at[0], at[1], at[2], block.m_Bonus, false);
}

}  // namespace

// Writes the hit only when it returns true, so a caller can keep an earlier result through failed
// tests.
bool CBall::TestBlockHit(CBlock& b, BlockHit& hit) const {
    const float x = m_Position[0], y = m_Position[1], z = m_Position[2], r = m_Radius;
    const float bx = b.m_Position[0], by = b.m_Position[1], bz = b.m_Position[2];
    // The layer test first: it reads only the start of the record and skips most blocks of a
    // layered level.
    if (std::fabs(z - bz) >= 6.0f) return false;
    // A block of several cells drops out as soon as its hits are 0. A one-cell block with 0 hits
    // can still be struck while it has solidity, as an explosive one is while its fuse burns.
    if (!b.IsSingleCell() && b.m_Hits == 0) return false;
    if (b.m_Kind == BLOCK_KIND_SWITCH && b.m_Move[0] != 0.0f) return false;
    // A pusher set moving by a hit is not struck again while it is active.
    if (b.m_Kind == BLOCK_KIND_PUSHER && b.m_Active != 0) return false;
    if (b.m_Solidity <= 0.0f) return false;
    const float hx = b.m_HalfSize[0], hy = b.m_HalfSize[1];
    // The position is the centre of the first cell, 12 wide and 6 high, and larger blocks extend
    // right and down from it. With half size 12 x 3 at x = 0 the block spans -6 to 18.
    const float left = bx - 6.0f, right = bx + 2.0f * hx - 6.0f;
    const float bottom = by - 2.0f * hy + 3.0f, top = by + 3.0f;
    const bool ySpan = SpansOverlap(y - r, y + r, bottom, top);
    const bool xSpan = SpansOverlap(x - r, x + r, left, right);

    // A face gets a depth only if the ball's opposite extreme lies within the block. For a
    // one-cell block at the origin and a ball of radius 2.5 at (-8, 0), the left depth is 0.5 and
    // bottom and top are 5.5, so the left face wins. Depth 0 stands for no contact, so exact
    // touching is no hit, nor is a ball reaching past the block on all four sides.
    float depth[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (ySpan && left <= x + r && x + r <= right) depth[FACE_LEFT] = std::fabs(x + r - left);
    if (ySpan && left <= x - r && x - r <= right) depth[FACE_RIGHT] = std::fabs((x - r) - right);
    if (xSpan && bottom <= y + r && y + r <= top) depth[FACE_BOTTOM] = std::fabs((y + r) - bottom);
    if (xSpan && bottom <= y - r && y - r <= top) depth[FACE_TOP] = std::fabs((y - r) - top);

    // The shallowest face wins; a tie goes to the earlier face.
    int face = FACE_NONE;
    float best = kNoDepth;
    for (int f = 0; f < 4; ++f) {
        if (depth[f] > 0.0f && depth[f] < best) {
            best = depth[f];
            face = f;
        }
    }
    if (face == FACE_NONE) return false;

    const math::Vec3& c = b.m_Cell;
    hit.block = &b;
    hit.face = face;
    // Names the cell at the struck end, from which blasts and neighbours are worked out. For half
    // size 12 x 3 a hit from the right gives position bx + 12 and column + 1. Rows are numbered
    // downward, so the bottom face of a block two rows high gives by - 6 and row + 1.
    switch (face) {
        case FACE_LEFT:
            hit.position = {bx, by, bz};
            hit.cell = c;
            break;
        case FACE_RIGHT:
            hit.position = {bx + 2.0f * hx - 12.0f, by, bz};
            hit.cell = {c[0] + hx / 6.0f - 1.0f, c[1], c[2]};
            break;
        case FACE_BOTTOM:
            hit.position = {bx, by - 2.0f * hy + 6.0f, bz};
            hit.cell = {c[0], c[1] + hy / 3.0f - 1.0f, c[2]};
            break;
        default:
            hit.position = {bx, by, bz};
            hit.cell = c;
            break;
    }
    return true;
}

bool CBall::FindFirstBlockHitInList(BlockHit& hit) const {
    for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next) {
        if (TestBlockHit(*node->element, hit)) return true;
    }
    return false;
}

bool CBall::FindFirstBlockHit(BlockHit& hit) const {
    // Of the blocks filed where the ball's box is, the one first in the list that it touches.
    const float x = m_Position[0], y = m_Position[1], z = m_Position[2], r = m_Radius;
    // The largest value means that nothing has been found yet.
    uint64_t first = UINT64_MAX;
    BlockHit candidate;
    const bool searched = g_GameBlockField.HitIndex().ForEachCandidate(
        x - r, x + r, y - r, y + r, z - 6.0f, z + 6.0f, [&](const BlockHitIndex::Entry& e) {
            // Candidates need not come in list order, so the lowest order touched so far is kept.
            // Later ones are passed over before the costlier contact test, and so is the same
            // block if it is met twice.
            if (e.order >= first) return;
            if (TestBlockHit(*e.block, candidate)) {
                first = e.order;
                hit = candidate;
            }
        });
    // A ball whose box is not a number meets no bucket: the list decides.
    if (!searched) return FindFirstBlockHitInList(hit);
    return first != UINT64_MAX;
}

// Sets the ball 1.05 radii off the face, a gap of 0.125 for radius 2.5, so that the next step does
// not find the same contact. The direction changes only if it led into the block.
void CBall::BounceOffFace(const CBlock& b, int face) {
    const float bx = b.m_Position[0], by = b.m_Position[1];
    const float hx = b.m_HalfSize[0], hy = b.m_HalfSize[1], r = m_Radius;
    math::Vec3& p = m_Position;
    math::Vec3& d = m_Direction;
    switch (face) {
        case FACE_LEFT:
            p[0] = bx - 6.0f - 1.05f * r;
            if (d[0] > 0.0f) d[0] = -d[0];
            break;
        case FACE_RIGHT:
            p[0] = bx + 2.0f * hx - 6.0f + 1.05f * r;
            if (d[0] < 0.0f) d[0] = -d[0];
            break;
        case FACE_BOTTOM:
            p[1] = by - 2.0f * hy + 3.0f - 1.05f * r;
            if (d[1] > 0.0f) d[1] = -d[1];
            break;
        default:
            p[1] = by + 3.0f + 1.05f * r;
            if (d[1] < 0.0f) d[1] = -d[1];
            break;
    }
}

void CBall::UpdateBlocks() {
    BlockHit hit;
    if (!FindFirstBlockHit(hit)) return;
    if (!g_BallSet.HasMode(CBallSet::MODE_LARGE)) {
        BounceOffFace(*hit.block, hit.face);
        if (m_InPlay != 0 && g_BallSet.m_ZigZagTimer != 0.0f) ZigZagTurn();
    }
    const int destroyed = ApplyBlockHit(hit);
    // The hit points into the list, so removal waits until ApplyBlockHit is done with the block.
    for (int i = 0; i < destroyed; ++i)
        g_GameBlockField.RemoveOneDestroyed();
}

int CBall::ApplyBlockHit(const BlockHit& hit) {
    CBlock& b = *hit.block;
    const bool fire = g_BallSet.HasMode(CBallSet::MODE_FIRE);
    const bool explosive = IsExplosiveKind(b.m_Kind);
    CBlock* switchToPropagate = nullptr;
    bool destroyed = false;

    // These cases skip the count of hits: even an indestructible block is destroyed at once.
    if (g_BallSet.HasMode(CBallSet::MODE_LARGE) || fire || explosive) {
        // An explosive block whose fuse already burns has dropped its bonus.
        const bool hadHits = b.m_Hits != 0;
        b.m_Solidity = 0.0f;
        b.m_Hits = 0;
        if (b.m_Kind == BLOCK_KIND_SWITCH) switchToPropagate = &b;
        Blast(b, hit.position);
        if (hadHits) DropBonus(b, hit.position);
        destroyed = true;
    } else {
        bool pushed = false;
        // Keeps a block already at 0 from being counted down further; it falls through to the
        // destruction below.
        if (b.m_Hits != 0) {
            // A colour below 0x01000000 has alpha 0, so the block is hidden. This style gains a
            // hit when it is found, 3 becoming 4, and loses hits once it is visible.
            if (b.m_Style == STYLE_EMITTER_2 && b.m_Colour < 0x01000000u) {
                ++b.m_Hits;
            } else {
                --b.m_Hits;
                if (b.m_Style == STYLE_EMITTER_2 && b.m_Hits != 0) g_Explosions.ReactToBlocks();
            }
            if (b.m_Kind == BLOCK_KIND_PUSHER) pushed = true;
            if (b.m_Kind == BLOCK_KIND_SWITCH) {
                b.m_Active = b.m_Active != 0 ? 0 : 1;
                b.SetSwitchMaterial();
                if (b.m_Active != 0) switchToPropagate = &b;
            }
            // A plain one-cell block shows the hits it has left.
            if (b.IsSingleCell() && b.m_Kind != BLOCK_KIND_INDESTRUCTIBLE &&
                b.m_Kind != BLOCK_KIND_PUSHER && b.m_Kind != BLOCK_KIND_SWITCH &&
                b.m_Style != STYLE_GENERATOR) {
                b.m_Passes = b.m_Hits;
            }
        }
        if (b.m_Kind == BLOCK_KIND_INDESTRUCTIBLE || b.m_Style == STYLE_GENERATOR) {
            b.m_Rate = std::fabs(b.m_Rate);
            b.m_HitPulse = 1;
        }
        // Keeps the RGB part and replaces the alpha: 0x00FF8040 becomes 0x78FF8040. It has to
        // follow the test for a hidden emitter above, which reads the old colour.
        if (b.m_Colour < 0x01000000u) b.SetColour((b.m_Colour & 0x00FFFFFFu) | kRevealedAlpha);
        if (b.m_Hits != 0) {
            g_Audio.Play(kSoundBlockHit, false, true);
        } else {
            b.m_Solidity = 0.0f;
            destroyed = true;
            Blast(b, hit.position);
            DropBonus(b, hit.position);
        }
        if (pushed) {
            b.m_Active = 1;
            b.m_StepOffset += 0.1f * b.m_Move[0];
            b.m_Position[0] += b.m_StepOffset;
            // The hit index files blocks by place, so a moved block must be filed again or
            // FindFirstBlockHit would look for it where it was.
            g_GameBlockField.RefileBlock(b);
            const int met = g_GameBlockField.CollidePushedBlock(&b, true);
            // A surviving pusher gives up its grid cell and claims the next at once, though it has
            // made just its first step: from column 4 a left pusher goes to 3. m_Cell must follow,
            // since neighbour blasts compare it.
            if (b.m_Hits != 0) {
                const int column = static_cast<int>(b.m_Cell[0]);
                const int row = static_cast<int>(b.m_Cell[1]);
                const int layer = static_cast<int>(b.m_Cell[2]);
                const int next = b.m_Style == STYLE_PUSHER_LEFT ? column - 1 : column + 1;
                g_GameBlockField.AddToGridCell(column, row, layer, -CBlockField::kCellOccupied);
                g_GameBlockField.AddToGridCell(next, row, layer, CBlockField::kCellOccupied);
                b.m_Cell[0] = static_cast<float>(next);
            }
            // Blocks met by the push are removed here and are not part of the returned count.
            for (int i = 0; i < met; ++i)
                g_GameBlockField.RemoveOneDestroyed();
        }
    }
    if (switchToPropagate != nullptr) g_GameBlockField.PropagateSwitch(switchToPropagate);

    int count = destroyed ? 1 : 0;
    // A ball that is merely large destroys the block without touching its neighbours.
    if (destroyed && (fire || explosive)) count += ExplodeNeighbours(hit.cell);
    return count;
}

// Every block with hits left that has a cell (in its first layer) directly below, above, one
// layer nearer the camera, right or left of the hit cell loses all its hits. An explosive
// neighbour is left to its own fuse and is not counted.
int CBall::ExplodeNeighbours(const math::Vec3& k) {
    const math::Vec3 neighbours[5] = {{k[0], k[1] + 1, k[2]},
                                      {k[0], k[1] - 1, k[2]},
                                      {k[0], k[1], k[2] + 1},
                                      {k[0] + 1, k[1], k[2]},
                                      {k[0] - 1, k[1], k[2]}};
    int counted = 0;
    CBlock* switchToPropagate = nullptr;
    for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& q = *node->element;
        // Passes over the struck block itself, whose hits are already 0, and blocks marked
        // earlier, which would otherwise be counted twice.
        if (q.m_Hits == 0) continue;
        bool found = false;
        for (int ri = 0; ri < q.CoveredRows() && !found; ++ri) {
            for (int ci = 0; ci < q.CoveredColumns() && !found; ++ci) {
                const math::Vec3 cell{q.m_Cell[0] + static_cast<float>(ci),
                                      q.m_Cell[1] + static_cast<float>(ri), q.m_Cell[2]};
                bool isNeighbour = false;
                // Exact comparison of floats works because cells hold whole numbers.
                for (const math::Vec3& n : neighbours)
                    isNeighbour = isNeighbour || cell == n;
                if (!isNeighbour) continue;
                // Ends both cell loops, so a wide block with several cells beside the hit gets one
                // blast and counts once.
                found = true;
                q.m_Hits = 0;
                if (q.m_Kind == BLOCK_KIND_SWITCH) switchToPropagate = &q;
                // The centre of the matching cell: column 2, row 1 lies 24 right of and 6 below
                // the block's position.
                const math::Vec3 at{q.m_Position[0] + 12.0f * static_cast<float>(ci),
                                    q.m_Position[1] - 6.0f * static_cast<float>(ri),
                                    q.m_Position[2]};
                if (!IsExplosiveKind(q.m_Kind)) {
                    ++counted;
                    Blast(q, at);
                }
                // An explosive neighbour drops its bonus now too. With its hits at 0, a ball
                // striking it before the fuse ends gets no second one from ApplyBlockHit.
                DropBonus(q, at);
            }
        }
    }
    if (switchToPropagate != nullptr) g_GameBlockField.PropagateSwitch(switchToPropagate);
    return counted;
}
