// The blocks a flying object hits. Missiles, shells, bullets (and the plane against a landed
// parachute box) touch a play-layer block by the bottom edge of one of its cells; mills,
// bombers, bombs, the ion beam and the plane touch any cell of any layer with the block-side
// tests. Missiles, mills, bombers, bombs, planes and the ion beam destroy what they touch and
// fly on; a shell destroys the block and the five around the hit cell; a bullet hits like a ball
// and dies; the wave clears the play layer below it.

#include <cmath>

#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/collision.h"
#include "field/collision_views.h"
#include "field/field.h"
#include "framework/audio.h"
#include "machine/bonus_manager.h"
#include "machine/machine.h"

namespace {

constexpr int kSoundBlockHit = 3;
// A hidden block that a bullet hits shows at this alpha.
constexpr uint32_t kRevealedAlpha = 0x78000000;

struct CellHit {
    int column = 0, row = 0, layer = 0;  // the cell within the block
};

math::Vec3 CellPosition(const CBlock& b, int column, int row, int layer) {
    return {b.m_Position[0] + 12.0f * static_cast<float>(column),
            b.m_Position[1] - 6.0f * static_cast<float>(row),
            b.m_Position[2] - 6.0f * static_cast<float>(layer)};
}

// The first cell (rows outer, columns inner) whose bottom edge the body touches.
bool FindBottomEdgeHit(const field::Sphere& body, const CBlock& b, CellHit& hit) {
    for (int j = 0; j < b.CoveredRows(); ++j) {
        for (int i = 0; i < b.CoveredColumns(); ++i) {
            const math::Vec3 c = CellPosition(b, i, j, 0);
            const field::Edge bottom{c[0], c[1] - 3.0f, b.m_Position[2], 1, 6.0f};
            if (field::BallTouchesEdge(body, bottom)) {
                hit = {i, j, 0};
                return true;
            }
        }
    }
    return false;
}

// The first cell (layers, then rows, then columns) with a touched side. A bomb falls toward
// the play layer and meets only the block's last layer, the one nearest the camera.
bool FindCellSideHit(const field::Sphere& body, const CBlock& b, int type, CellHit& hit) {
    const int layers = b.CoveredLayers();
    const int firstLayer = type == FLYING_BOMB ? layers - 1 : 0;
    for (int k = std::max(firstLayer, 0); k < layers; ++k) {
        for (int j = 0; j < b.CoveredRows(); ++j) {
            for (int i = 0; i < b.CoveredColumns(); ++i) {
                const math::Vec3 cell = CellPosition(b, i, j, k);
                int side = field::kSideNone;
                switch (type) {
                    case FLYING_MILL:
                        side = field::FindTouchedBlockSideInBand(body, cell, 3.0f);
                        break;
                    case FLYING_BOMBER:
                    case FLYING_BOMB:
                        side = field::FindTouchedBlockSideInBand(body, cell, 8.0f);
                        break;
                    case FLYING_PLANE:
                        side = field::FindTouchedBlockSideInBand(body, cell, 10.0f);
                        break;
                    default:  // the ion beam comes from the camera's side
                        side = field::FindTouchedBlockSideAbove(body, cell);
                        break;
                }
                if (side != field::kSideNone) {
                    hit = {i, j, k};
                    return true;
                }
            }
        }
    }
    return false;
}

// What one object's pass over the blocks destroyed and noted.
struct BlockPass {
    int destroyed = 0;
    CBlock* switchToPropagate = nullptr;

    // Solidity and hits 0, counted, the blast at the cell and the block's bonus dropped there.
    void Destroy(CBlock& b, const math::Vec3& at) {
        b.m_Solidity = 0.0f;
        b.m_Hits = 0;
        ++destroyed;
        if (b.m_Kind == BLOCK_KIND_SWITCH) switchToPropagate = &b;
        g_Explosions.Create(EffectsDevice(), at[0], at[1], at[2], b.m_Colour, 0, 0);
        g_Bonuses.AddBonusIfAny(at[0], at[1], at[2], b.m_Bonus, false);
    }

    // The shell's blast: every block with hits left that covers the cell above, below, behind
    // (one layer further), right or left of the hit cell is destroyed too.
    void ExplodeAround(const math::Vec3& k) {
        const math::Vec3 around[5] = {{k[0], k[1] - 1, k[2]},
                                      {k[0], k[1] + 1, k[2]},
                                      {k[0], k[1], k[2] + 1},
                                      {k[0] + 1, k[1], k[2]},
                                      {k[0] - 1, k[1], k[2]}};
        for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr; node = node->next) {
            CBlock& q = *node->element;
            if (q.m_Hits == 0) continue;
            for (int l = 0; l < q.CoveredLayers() && q.m_Hits != 0; ++l) {
                for (int r = 0; r < q.CoveredRows() && q.m_Hits != 0; ++r) {
                    for (int c = 0; c < q.CoveredColumns() && q.m_Hits != 0; ++c) {
                        const math::Vec3 cell{q.m_Cell[0] + static_cast<float>(c),
                                              q.m_Cell[1] + static_cast<float>(r),
                                              q.m_Cell[2] + static_cast<float>(l)};
                        for (const math::Vec3& n : around) {
                            if (cell != n) continue;
                            Destroy(q, CellPosition(q, c, r, l));
                            break;
                        }
                    }
                }
            }
        }
    }

    // A bullet hits like a ball, without a fire ball's or explosive block's blast. Returns the
    // block when it is to be pushed after the pass.
    CBlock* BulletHit(CBlock& b, const math::Vec3& at) {
        if (b.m_Hits != 0) {
            if (b.m_Style == STYLE_EMITTER_2 && b.m_Colour < 0x01000000u)
                ++b.m_Hits;
            else
                --b.m_Hits;
        }
        if (b.m_Style == STYLE_EMITTER_2 && b.m_Hits != 0) g_Explosions.ReactToBlocks();
        CBlock* pushed = b.m_Kind == BLOCK_KIND_PUSHER ? &b : nullptr;
        if (b.m_Kind == BLOCK_KIND_SWITCH) {
            b.m_Active = b.m_Active != 0 ? 0 : 1;
            b.SetSwitchMaterial();
            if (b.m_Active != 0) switchToPropagate = &b;
        }
        if (b.m_Kind == BLOCK_KIND_INDESTRUCTIBLE || b.m_Style == STYLE_GENERATOR) {
            b.m_HitPulse = 1;
            b.m_Rate = std::fabs(b.m_Rate);
        } else if (b.IsSingleCell() && b.m_Kind != BLOCK_KIND_PUSHER &&
                   b.m_Kind != BLOCK_KIND_SWITCH) {
            // A plain one-cell block shows the hits it has left.
            b.m_Passes = b.m_Hits;
        }
        if (b.m_Colour < 0x01000000u) b.SetColour((b.m_Colour & 0x00FFFFFFu) | kRevealedAlpha);
        if (b.m_Hits == 0)
            Destroy(b, at);
        else
            g_Audio.Play(kSoundBlockHit, false, true);
        return pushed;
    }
};

// The pushed block slides one step; when it survives, its grid cell moves with it.
void PushBlock(CBlock& b) {
    b.m_Active = 1;
    b.m_StepOffset += 0.1f * b.m_Move[0];
    b.m_Position[0] += b.m_StepOffset;
    const int met = g_GameBlockField.CollidePushedBlock(&b, true);
    if (b.m_Hits != 0) {
        const int column = static_cast<int>(b.m_Cell[0]);
        const int row = static_cast<int>(b.m_Cell[1]);
        const int layer = static_cast<int>(b.m_Cell[2]);
        g_GameBlockField.AddToGridCell(column, row, layer, -CBlockField::kCellOccupied);
        if (b.m_Style == STYLE_PUSHER_LEFT || b.m_Style == STYLE_PUSHER_RIGHT) {
            const int next = b.m_Style == STYLE_PUSHER_LEFT ? column - 1 : column + 1;
            g_GameBlockField.AddToGridCell(next, row, layer, CBlockField::kCellOccupied);
            b.m_Cell[0] = static_cast<float>(next);
        }
    }
    for (int i = 0; i < met; ++i)
        g_GameBlockField.RemoveOneDestroyed();
}

}  // namespace

void CMachine::HitBlocks(CFlyingObject& o, float dt) {
    const int type = o.m_Type;
    const math::Vec3& p = o.m_Position;
    // The big flyers only meet blocks while they are over the field.
    if (type == FLYING_MILL || type == FLYING_BOMBER || type == FLYING_PLANE) {
        if (std::fabs(p[0]) > g_Field.m_HalfWidth + o.m_Size ||
            std::fabs(p[1]) > g_Field.m_HalfHeight + o.m_Size)
            return;
    }
    const field::Sphere body = field::SphereAt(o.m_Position, o.m_Size);
    BlockPass pass;
    CBlock* pushed = nullptr;
    bool shellBlast = false;
    math::Vec3 shellCell{};

    for (auto* node = g_GameBlockField.m_Blocks.head; node != nullptr && o.m_Alive != 0;
         node = node->next) {
        CBlock& b = *node->element;
        if (!b.IsSingleCell() && b.m_Hits == 0) continue;
        if (b.m_Kind == BLOCK_KIND_SWITCH && b.m_Move[0] != 0.0f) continue;
        if (b.m_Solidity <= 0.0f) continue;

        if (type == FLYING_WAVE) {
            if (b.m_Cell[2] != 0.0f || b.m_Hits == 0 || b.m_Position[1] > p[1] + 3.0f) continue;
            if (o.m_Side == 0.0f) o.m_Side = 1.0f;
            ++o.m_WaveCount;
            if (o.m_WaveCount > 30 && o.m_Side == -1.0f) {
                o.m_Alive = 0;  // on its way back the wave gives out; this block stays
                break;
            }
            b.m_Solidity = 0.0f;
            b.m_Hits = 0;
            ++pass.destroyed;
            if (b.m_Kind == BLOCK_KIND_SWITCH) pass.switchToPropagate = &b;
            g_Bonuses.AddBonusIfAny(b.m_Position[0], b.m_Position[1], b.m_Position[2], b.m_Bonus,
                                    false);
            continue;
        }

        CellHit hit;
        const bool fromBelow = type == FLYING_MISSILE || type == FLYING_SHELL ||
                               type == FLYING_BULLET ||
                               (type == FLYING_PLANE && b.m_Style == STYLE_BOX);
        if (fromBelow) {
            if (b.m_Cell[2] != 0.0f) continue;
            if (type != FLYING_PLANE && b.m_Position[1] - b.m_HalfSize[1] - p[1] > 6.0f) continue;
            if (!FindBottomEdgeHit(body, b, hit)) continue;
        } else if (!FindCellSideHit(body, b, type, hit)) {
            continue;
        }

        const math::Vec3 at = CellPosition(b, hit.column, hit.row, hit.layer);
        if (type == FLYING_SHELL) {
            pass.Destroy(b, at);
            o.m_Alive = 0;
            shellBlast = true;
            shellCell = {b.m_Cell[0] + static_cast<float>(hit.column),
                         b.m_Cell[1] + static_cast<float>(hit.row),
                         b.m_Cell[2] + static_cast<float>(hit.layer)};
        } else if (type == FLYING_BULLET) {
            o.m_Alive = 0;
            pushed = pass.BulletHit(b, at);
        } else {
            pass.Destroy(b, at);  // and it flies on
        }
    }

    if (shellBlast) pass.ExplodeAround(shellCell);
    if (pushed != nullptr) PushBlock(*pushed);
    if (pass.switchToPropagate != nullptr) g_GameBlockField.PropagateSwitch(pass.switchToPropagate);
    if (type != FLYING_SHELL && pass.destroyed > 0) g_GameBlockField.Update(dt);
    for (int i = 0; i < pass.destroyed; ++i)
        g_GameBlockField.RemoveOneDestroyed();
}
