// One fixed update step of the block field: spinners, generators, moving blocks, boxes, hit
// pulses, drop blocks, pistons, sliding pushers and switches, then the collisions of the movers,
// the removals, the explosive chain and the multi-cell shrink.
#include <cmath>
#include <vector>

#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/field.h"
#include "framework/audio.h"
#include "framework/font.h"
#include "game/game_progress.h"
#include "machine/bonus_manager.h"
#include "machine/machine.h"
#include "machine/mixer_manager.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"

// Index into the direction table of UpdateGenerator, from 0 to 4. It is static, so the generators
// share one sequence of directions.
int32_t CBlockField::s_SpawnDirectionCycle = 0;

namespace {

constexpr int kSoundBreakApart1 = 0;
constexpr int kSoundBreakApart2 = 19;

// The work lists of one update step. They grow as needed (the game held 200 of each).
struct WorkLists {
    std::vector<CBlock*> moving;    // moving blocks between the walls
    std::vector<CBlock*> dropping;  // drop blocks that wait for the cell below
    std::vector<CBlock*> switches;  // sliding switches that moved on by 6 units
    // Blocks destroyed during the list walk. Update calls RemoveOneDestroyed once for each of them
    // afterwards, so no removal is asked for while the list is being followed.
    int switchesDestroyed = 0;
    int dropsDestroyed = 0;
    int pushersDestroyed = 0;
};

void Blast(const CBlock& b, const math::Vec3& at) {
    g_Explosions.Create(EffectsDevice(), at[0], at[1], at[2], b.m_Colour, 0, 0);
}

// Destroyed by a wall, the field's bottom or the machine.
void Destroy(CBlock& b) {
    // This only marks the block. The caller must also add one to its count in WorkLists, because
    // that count makes Update ask for the removal.
    b.m_Hits = 0;
    Blast(b, b.m_Position);
}

void MoveBy(CBlock& b, float distance) {
    for (int i = 0; i < 3; ++i)
        b.m_Position[i] += distance * b.m_Move[i];
}

// Centre x of the block's column, measured from the inner edge of the left border. With a half
// width of 6, column 0 lies 6 units in and column 3 lies 7 * 6 = 42 units in.
float ColumnX(const CBlock& b) {
    return (2.0f * b.m_Cell[0] + 1.0f) * b.m_HalfSize[0] - g_Field.m_HalfWidth + g_Field.m_Border;
}

bool AtSideWall(const CBlock& b) {
    const float W = g_Field.m_HalfWidth;
    return b.m_Position[0] - b.m_HalfSize[0] <= -W || b.m_Position[0] + b.m_HalfSize[0] >= W;
}

int CellOf(float value) {
    return static_cast<int>(std::floor(value));
}

// The pulse between 0.85 and 1 of hit indestructible and generator blocks and of switches.
void Pulse(float& value, float& rate, uint8_t& pulsing, float amount) {
    // The amount carries the sign of the rate, so flipping the rate turns the motion round. A
    // positive rate shrinks the value to 0.85 and the negative one brings it back; passing 1 ends
    // the pulse and restores the positive rate for the next one.
    value -= amount;
    if (value > 1.0f) {
        value = 1.0f;
        pulsing = 0;
        rate = -rate;
    } else if (value < 0.85f) {
        value = 0.85f;
        rate = -rate;
    }
}

int MixerKindForLevel(int level) {
    const auto random = [](int range) {
        // The clock is the seed of the draw, so the kind depends on the time alone: 0 to 2 for
        // levels 7 to 10, 0 to 5 for levels 11 to 100.
        os::Srand(os::TimeGetTime());
        return os::Rand() % range;
    };
    if (level >= 1 && level <= 2) return 0;
    if (level >= 3 && level <= 4) return 1;
    if (level >= 5 && level <= 6) return 2;
    if (level >= 7 && level <= 10) return random(3);
    if (level >= 11 && level <= 100) return random(6);
    return 0;
}

void UpdateGenerator(CBlockField& field, CBlock& b, float dt) {
    const float x = b.m_Position[0], y = b.m_Position[1], z = b.m_Position[2];
    b.m_SpawnFree = 1;
    for (auto* node = g_Mixers.m_List.head; node != nullptr; node = node->next) {
        const CMixer& m = *node->element;
        const float r = m.m_Radius;
        // The exit is blocked if the mixer's bounding square meets the block's own cell or the one
        // below it, from 9 under to 3 above the centre.
        if (m.m_Position[0] + r >= x - 6.0f && m.m_Position[0] - r <= x + 6.0f &&
            m.m_Position[1] + r >= y - 9.0f && m.m_Position[1] - r <= y + 3.0f) {
            b.m_SpawnFree = 0;
            break;
        }
    }
    // Both returns come before the timer is lowered, so it stands still while the limit is reached
    // or the exit is blocked. With 2 generators and a factor of 3, releases stop at 6 mixers.
    if (field.m_GeneratorMixers >= field.m_GeneratorCount * field.m_SpawnLimitFactor) return;
    if (b.m_SpawnFree == 0) return;
    b.m_SpawnTimer -= dt;
    if (b.m_SpawnTimer >= 0.0f) return;
    b.m_SpawnTimer = b.m_SpawnPeriod;

    static constexpr float kDirections[5][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 1}};
    int32_t& cycle = CBlockField::s_SpawnDirectionCycle;
    if (cycle < 0 || cycle > 4) cycle = 0;
    const float* dir = kDirections[cycle];
    // Only a generator in layer 0 releases and counts a mixer. One in another layer still restarts
    // its timer, shows the two effects and moves the shared cycle on.
    if (b.m_Cell[2] == 0.0f) {
        g_Mixers.Spawn(MixerKindForLevel(g_GameProgress.m_Level), dir[0], dir[1], 0.0f, x, y - 3.0f,
                       z, false);
        ++field.m_GeneratorMixers;
    }
    g_Explosions.Create(EffectsDevice(), x, y - 3.0f, z, 0xFFFF00FF, 8, 2);
    g_Explosions.Create(EffectsDevice(), x, y - 3.0f, z, 0xFFFFBB00, 0, 2);
    cycle = cycle < 4 ? cycle + 1 : 0;
}

// Returns false when the block reached a side wall and its rules end for this step.
bool UpdateMovingBlock(CBlockField& field, CBlock& b, float dt, WorkLists& work) {
    const float speed = dt * b.m_FallSpeed * 3.0f;
    b.m_StepOffset += speed * b.m_Move[0];
    if (std::fabs(b.m_StepOffset) < 12.0f) {
        MoveBy(b, speed);
    } else {
        const int column = CellOf(b.m_Cell[0]), row = CellOf(b.m_Cell[1]);
        const int layer = CellOf(b.m_Cell[2]);
        // The occupancy leaves the old cell and enters the new one together with the block's
        // column. The snap to the column centre drops any overshoot, so errors do not add up: an
        // offset of 12.2 becomes 0.
        field.AddToGridCell(column, row, layer, -CBlockField::kCellOccupied);
        const int next = b.m_Move[0] > 0.0f ? column + 1 : column - 1;
        b.m_Cell[0] = static_cast<float>(next);
        field.AddToGridCell(next, row, layer, CBlockField::kCellOccupied);
        b.m_Position[0] = ColumnX(b);
        b.m_StepOffset = 0.0f;
    }
    const float W = g_Field.m_HalfWidth, hx = b.m_HalfSize[0];
    if (b.m_Position[0] - hx <= -W) {
        b.m_Move[0] = 1.0f;
        // The gap of 0.1 puts the block clear of the inclusive wall test. Returning false also
        // keeps it off the moving list, where a collision would reverse the new direction.
        b.m_Position[0] = hx - W + 0.1f;
        return false;
    }
    if (b.m_Position[0] + hx >= W) {
        b.m_Move[0] = -1.0f;
        b.m_Position[0] = W - hx - 0.1f;
        return false;
    }
    work.moving.push_back(&b);
    return true;
}

void UpdateBox(CBlock& b, float dt) {
    b.m_Scale += 1.5f * dt;
    if (b.m_Scale > 1.0f) b.m_Scale = 1.0f;
    if (b.m_ParachuteFade > 0.0f && b.m_ParachuteFade < 1.0f) {
        for (gfx::Material& m : b.m_BoxMaterials) {
            m.Diffuse.a = b.m_ParachuteFade;
            m.Ambient.a = b.m_ParachuteFade;
        }
    }
    CFont::PingPong(b.m_SwingSpeed, -0.0942478f, 0.0942478f, 0.35f, b.m_SwingAngle, dt);
    // The parachute starts to fade within the last 9 units of the fall; at a rate of 2.5 it goes
    // from 1 to 0 in 0.4 units of time.
    if (b.m_FallDistance < 9.0f && b.m_ParachuteFade > 0.0f) {
        b.m_ParachuteFade -= 2.5f * dt;
        if (b.m_ParachuteFade < 0.0f) b.m_ParachuteFade = 0.0f;
    }
    // The pause between two series of hops. The value -1 marks it as begun, so the timer is not
    // restarted on the next step; when the timer runs out, the hop count is loaded again.
    if (b.m_HopsLeft == 0) {
        b.m_HopsLeft = -1;
        b.m_HopTimer = b.m_HopDelay;
    }
    if (b.m_HopTimer > 0.0f) {
        b.m_HopTimer -= dt;
        if (b.m_HopTimer < 0.0f) {
            b.m_HopsLeft = b.m_HopCount;
            b.m_HopTimer = 0.0f;
        }
    }
    if (b.m_FallDistance < 0.5f) {
        CFont::BounceStep(15.0f, b.m_HopCount, b.m_HopsLeft, b.m_HopDir, 0.0f, 0.0f, 1.0f, 2.0f,
                          b.m_HopHeight, dt);
    }
}

// The machine breaks apart under a drop block while balls are in play.
void BreakMachineApart() {
    CMachine& m = g_Machine;
    m.m_BreakingApart = 1;
    m.m_ShieldTime = 0.0f;
    m.m_ShieldMaterial.Diffuse.a = 0.125f;
    m.m_ShieldMaterial.Ambient.a = 0.125f;
    m.m_Weapon = WEAPON_NONE;
    // The burst state has to be set before the set is emptied, while there are still balls to
    // receive it.
    g_BallSet.SetAllBallsState(CBallSet::STATE_BURST);
    g_BallSet.RemoveAll();
    g_Audio.Play(kSoundBreakApart1, false, true);
    g_Audio.Play(kSoundBreakApart2, false, true);
    const math::Vec3& p = m.m_Position;
    g_Explosions.Create(EffectsDevice(), p[0], p[1] - 14.0f, p[2], 0xFFFFFF00, 0, 0);
    g_Explosions.Create(EffectsDevice(), p[0] + 4.5f, p[1] - 11.0f, p[2] - 3.0f, 0xFFFF0000, 0, 0);
    g_Explosions.Create(EffectsDevice(), p[0] - 4.5f, p[1] - 11.0f, p[2] - 3.0f, 0xFFFF0000, 0, 0);
}

// Returns false when the drop block was destroyed and its rules end for this step.
bool UpdateDropBlock(CBlock& b, float dt, WorkLists& work) {
    const float H = g_Field.m_HalfHeight, hy = b.m_HalfSize[1], hx = b.m_HalfSize[0];
    if (b.m_Active != 0) {
        const float d = dt * b.m_FallSpeed * 5.0f;
        // The distance is not reset when a row is done, so the goal grows with the step count: 6
        // units for a count of 0, 12 for a count of 1.
        b.m_DropDistance -= d;
        if (std::fabs(b.m_DropDistance) >=
            (3.0f * static_cast<float>(b.m_StepCount) + 3.0f) * 2.0f) {
            ++b.m_StepCount;
            b.m_Active = 0;
            // Snaps to the row in m_Cell[1], which Update already raised when the drop began. With
            // a half height of 3, row 2 is centred 3 + 12 = 15 units below the top border.
            b.m_Position[1] = H - g_Field.m_Border - hy - 2.0f * b.m_Cell[1] * hy;
        } else {
            b.m_Position[1] -= d;
        }
    }
    const float x = b.m_Position[0], y = b.m_Position[1];
    const float bottom = y - hy;
    float limit = g_Field.m_Walls[CField::WALL_BOTTOM].m_Position[1];
    if (g_Machine.m_ShieldTime > 0.0f) limit += 1.5f;
    if (!(bottom > limit && y + hy < H)) {
        Destroy(b);
        ++work.dropsDestroyed;
        return false;
    }
    const CMachine& m = g_Machine;
    // The two overlap if none of the four gaps exists; edges that just meet count as a touch.
    // m_Height reaches both up and down from the machine's centre, so it acts as a half height.
    const bool touches =
        !(bottom > m.m_Position[1] + m.m_Height || y + hy < m.m_Position[1] - m.m_Height ||
          m.m_Position[0] - m.m_HalfWidth > x + hx || m.m_Position[0] + m.m_HalfWidth < x - hx);
    if (touches) {
        Destroy(b);
        ++work.dropsDestroyed;
        if (g_BallSet.m_BallCount >= 1) BreakMachineApart();
        return false;
    }
    work.dropping.push_back(&b);
    return true;
}

void UpdatePiston(CBlock& b, float dt) {
    const bool left = b.m_Style == STYLE_PUSHER_LEFT;
    // The styles mirror each other: at the same positive rate the left piston moves from 0 towards
    // 1.5 and the right one from 0 towards -1.5. Past an end the offset is clamped and the rate
    // changes sign.
    b.m_PistonOffset += (left ? dt : -dt) * b.m_Rate;
    const float low = left ? 0.0f : -1.5f, high = left ? 1.5f : 0.0f;
    if (b.m_PistonOffset < low || b.m_PistonOffset > high) {
        b.m_PistonOffset = b.m_PistonOffset < low ? low : high;
        b.m_Rate = -b.m_Rate;
    }
}

void UpdateSlidingPusher(CBlock& b, float dt, WorkLists& work) {
    const float speed = dt * b.m_FallSpeed * 15.0f;
    b.m_StepOffset += speed * b.m_Move[0];
    if (std::fabs(b.m_StepOffset) >= 12.0f) {
        // m_Cell[0] is not changed here, so it must already name the target column when the slide
        // begins; otherwise the snap would put the block back where it started.
        b.m_Position[0] = ColumnX(b);
        b.m_StepOffset = 0.0f;
        b.m_Active = 0;
    } else {
        MoveBy(b, speed);
    }
    if (AtSideWall(b)) {
        Destroy(b);
        ++work.pushersDestroyed;
    }
}

void UpdateSlidingSwitch(CBlockField& field, CBlock& b, float dt, WorkLists& work) {
    Pulse(b.m_SwitchPulse, b.m_Rate, b.m_HitPulse, dt * b.m_Rate * 0.1f);
    if (b.m_Move[0] != 0.0f) {
        const float speed = dt * b.m_FallSpeed * 15.0f;
        b.m_StepOffset += speed * b.m_Move[0];
        MoveBy(b, speed);
        // A sliding switch leaves its cell once it has moved a whole cell.
        if (std::fabs(b.m_StepOffset) >= 12.0f && b.m_InGrid != 0) {
            // m_InGrid lets this run only once, although the switch slides on and its offset stays
            // beyond 12.
            field.FreeBlockCells(b);
            b.m_InGrid = 0;
        }
    }
    if (AtSideWall(b)) {
        Destroy(b);
        ++work.switchesDestroyed;
        return;
    }
    // Its collisions are tested every 6 units.
    if (std::fabs(b.m_StepOffset) >= 6.0f * static_cast<float>(b.m_StepCount)) {
        // With a count of 1 the test falls due at 6 units, with 2 at 12; counting up sets the next
        // mark.
        ++b.m_StepCount;
        work.switches.push_back(&b);
    }
}

bool IsNeighbourCell(const math::Vec3& cell, const math::Vec3& e) {
    // The blast reaches the next higher layer number but not the lower one, and the four side
    // neighbours in its own layer. From (4, 2, 0) it hits (4, 2, 1), (3, 2, 0), (5, 2, 0), (4, 1,
    // 0) and (4, 3, 0).
    if (cell[2] == e[2] + 1.0f && cell[0] == e[0] && cell[1] == e[1]) return true;
    if (cell[2] != e[2]) return false;
    if (cell[0] == e[0]) return std::fabs(cell[1] - e[1]) == 1.0f;
    return cell[1] == e[1] && std::fabs(cell[0] - e[0]) == 1.0f;
}

// Burnt-out fuses explode into their neighbours; multi-cell blocks with no hits left shrink
// away. Returns how many blocks are to be removed.
int UpdateExplosionsAndShrinking(CBlockField& field, float dt) {
    // The first walk collects the blasts of this step, the second spreads them. An explosive block
    // hit in the second walk is looked at again in the next step at the earliest, so a chain
    // advances at most one link per step.
    int counted = 0;
    std::vector<math::Vec3> centres;
    for (auto* node = field.m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& b = *node->element;
        if (b.m_Hits != 0) continue;
        if (IsExplosiveKind(b.m_Kind)) {
            if (b.m_Solidity > 0.0f) b.m_Solidity -= dt;
            if (b.m_Solidity <= 0.0f) {
                ++counted;
                centres.push_back(b.m_Cell);
                Blast(b, b.m_Position);
            }
        } else if (!b.IsSingleCell()) {
            if (b.m_Solidity <= 0.0f || b.m_Scale <= 0.0f) {
                ++counted;
            } else {
                b.m_Solidity = 0.0f;
                b.m_Scale -= dt * b.m_Rate * 0.7f;
                b.m_Presence = 0.0f;
                for (int i = 0; i < 3; ++i)
                    b.m_Position[i] -= dt * b.m_Rate * 0.6f * b.m_DriftDir[i];
            }
        }
    }
    if (centres.empty()) return counted;

    CBlock* lastSwitch = nullptr;
    for (auto* node = field.m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& q = *node->element;
        for (const math::Vec3& e : centres) {
            // A block without hits is already dealt with. This keeps one that lies between two
            // blasts, or has several cells in reach, from being counted twice.
            if (q.m_Hits == 0) break;
            for (int ri = 0; ri < q.CoveredRows() && q.m_Hits != 0; ++ri) {
                for (int ci = 0; ci < q.CoveredColumns() && q.m_Hits != 0; ++ci) {
                    const math::Vec3 cell{q.m_Cell[0] + static_cast<float>(ci),
                                          q.m_Cell[1] + static_cast<float>(ri), q.m_Cell[2]};
                    if (!IsNeighbourCell(cell, e)) continue;
                    q.m_Hits = 0;
                    const math::Vec3 at{q.m_Position[0] + 12.0f * static_cast<float>(ci),
                                        q.m_Position[1] - 6.0f * static_cast<float>(ri),
                                        q.m_Position[2]};
                    g_Bonuses.AddBonusIfAny(at[0], at[1], at[2], q.m_Bonus, false);
                    if (q.m_Kind == BLOCK_KIND_SWITCH) lastSwitch = &q;
                    // An explosive neighbour is not counted: its own fuse starts.
                    if (!IsExplosiveKind(q.m_Kind)) {
                        ++counted;
                        q.m_Solidity = 0.0f;
                        Blast(q, at);
                    }
                }
            }
        }
    }
    if (lastSwitch != nullptr) field.PropagateSwitch(lastSwitch);
    return counted;
}

}  // namespace

// The first walk only moves blocks and collects work. Collisions are tested after it, when the
// other blocks have reached their new places too, and removals follow once the lists of block
// pointers are no longer needed.
void CBlockField::Update(float dt) {
    WorkLists work;
    if (m_SoundThrottle > 0.0f) m_SoundThrottle -= dt;
    if (m_SoundThrottle < 0.0f) m_SoundThrottle = 0.0f;

    for (auto* node = m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& b = *node->element;
        const int style = b.m_Style;
        if (b.m_Kind == BLOCK_KIND_SPINNER) b.m_Angle += dt * b.m_Rate;
        if (style == 100 || style == 151 || (style >= 158 && style <= 164))
            b.m_Angle += dt * b.m_Rate;
        if (style == STYLE_GENERATOR) UpdateGenerator(*this, b, dt);
        if (b.m_Moving != 0 && b.m_Hits > 0 && b.m_FallDistance == 0.0f &&
            !UpdateMovingBlock(*this, b, dt, work)) {
            continue;
        }
        if (style == STYLE_BOX) UpdateBox(b, dt);
        if ((b.m_Kind == BLOCK_KIND_INDESTRUCTIBLE || style == STYLE_GENERATOR) &&
            b.m_HitPulse != 0) {
            Pulse(b.m_Scale, b.m_Rate, b.m_HitPulse, dt * b.m_Rate * 0.4f);
        }
        if (b.m_Kind == BLOCK_KIND_DROPPER && !UpdateDropBlock(b, dt, work)) continue;
        if (style == STYLE_PUSHER_LEFT || style == STYLE_PUSHER_RIGHT) UpdatePiston(b, dt);
        if (b.m_Kind == BLOCK_KIND_PUSHER && b.m_Active != 0) UpdateSlidingPusher(b, dt, work);
        if (b.m_Kind == BLOCK_KIND_SWITCH && b.m_Active != 0)
            UpdateSlidingSwitch(*this, b, dt, work);
    }

    for (CBlock* b : work.moving) {
        if (CollidePushedBlock(b, true) != 0) b->m_Move[0] = -b->m_Move[0];
    }
    for (CBlock* b : work.dropping) {
        // A drop starts only from rest, at z 0, and when the collision test reports nothing in the
        // way.
        if (b->m_Active != 0 || CollidePushedBlock(b, false) != 0) continue;
        if (b->m_Position[2] != 0.0f) continue;
        // The next drop: the block takes the cell one row lower at once.
        b->m_Active = 1;
        const int column = CellOf(b->m_Cell[0]), row = CellOf(b->m_Cell[1]);
        const int layer = CellOf(b->m_Cell[2]);
        // The lower cell is taken as soon as the drop begins, so the grid shows it as occupied
        // during the whole fall. UpdateDropBlock later snaps the block to this new row.
        AddToGridCell(column, row, layer, -kCellOccupied);
        AddToGridCell(column, row + 1, layer, kCellOccupied);
        b->m_Cell[1] += 1.0f;
    }
    int switchCount = work.switchesDestroyed;
    for (CBlock* b : work.switches)
        switchCount += CollidePushedBlock(b, true);

    // These removals come before the explosive pass, which would itself count multi-cell blocks
    // with zero hits that are still in the list.
    for (int i = 0; i < switchCount; ++i)
        RemoveOneDestroyed();
    for (int i = 0; i < work.dropsDestroyed; ++i)
        RemoveOneDestroyed();
    for (int i = 0; i < work.pushersDestroyed; ++i)
        RemoveOneDestroyed();

    const int exploded = UpdateExplosionsAndShrinking(*this, dt);
    for (int i = 0; i < exploded; ++i)
        RemoveOneDestroyed();
    // Moving, dropping, sliding, hopping and drifting blocks: the balls find them where they are.
    RefileAllBlocks();
}
