// Removal of destroyed blocks with their points, sound, debris and the timed bonus; the reveal
// of hidden blocks; the level-complete test.
#include <cmath>

#include "effects/debris.h"
#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "framework/audio.h"
#include "game/game_progress.h"
#include "machine/bonus_manager.h"
#include "machine/machine.h"
#include "machine/towers.h"

namespace {

constexpr int kSoundRemoved = 0;
constexpr int kSoundRemovedTranslucent = 27;
// Alpha is the top byte of the colour, so any value up to this limit has an alpha of 0x88 or less,
// whatever its red, green and blue.
constexpr uint32_t kTranslucentLimit = 0x88FFFFFF;
constexpr float kSoundPause = 0.12f;
constexpr uint32_t kRevealedAlpha = 0x78000000;

// A destroyed block may go unless it is an explosive block with its fuse burning, or a
// multi-cell block that is still shrinking.
bool MayBeRemoved(const CBlock& b) {
    if (b.m_Hits != 0) return false;
    if (IsExplosiveKind(b.m_Kind) && b.m_Solidity > 0.0f) return false;
    // A plain single-cell block may go as soon as its hits are 0, whatever its solidity.
    return b.IsSingleCell() || b.m_Solidity <= 0.0f;
}

// An emitter block's effect stands at half its position, 2.5 nearer the camera.
void StopEmitterOf(const CBlock& b) {
    // A block at (24, 12, 0) has its effect near (12, 6, -2.5); the test allows 1 either way on
    // each axis.
    const float x = b.m_Position[0] / 2.0f, y = b.m_Position[1] / 2.0f, z = b.m_Position[2] / 2.0f;
    for (auto* node = g_Explosions.m_Effects.head; node != nullptr; node = node->next) {
        CExplosion& e = *node->element;
        const math::Vec3& o = e.m_Origin;
        if (o[0] >= x - 1.0f && o[0] <= x + 1.0f && o[1] >= y - 1.0f && o[1] <= y + 1.0f &&
            o[2] >= z - 3.5f && o[2] <= z - 1.5f) {
            // The effect stays in the list with only its start time changed, and the search ends
            // at the first match.
            e.m_StartTime = STOPPED_TIME;
            return;
        }
    }
}

void SpawnDebris(const CBlock& b) {
    const math::Vec3& p = b.m_Position;
    const auto spawn = [&b](float x, float y, float z, int kind) {
        g_Debris.Spawn(EffectsDevice(), x, y, z, b.m_Colour, b.m_TexCell[0], b.m_TexCell[1],
                       b.m_AltAtlas, kind);
    };
    if (b.IsSingleCell()) {
        spawn(p[0], p[1], p[2], 0);
        return;
    }
    // One piece for each column of the first row, then one in the last row of a block 3 or 4 rows
    // high, 12 or 18 lower. A block of 3 columns and 3 rows gives four pieces.
    for (int i = 0; i < b.CoveredColumns(); ++i)
        spawn(p[0] + 12.0f * static_cast<float>(i), p[1], p[2], 1);
    if (b.CoveredRows() == 4) spawn(p[0], p[1] - 18.0f, p[2], 1);
    if (b.CoveredRows() == 3) spawn(p[0], p[1] - 12.0f, p[2], 1);
}

// With a full super charge a weapon bonus becomes a coin bonus.
int32_t SuperChargedKind(int32_t kind) {
    if (g_Machine.m_SuperCharge != 3) return kind;
    if (kind == 0 || kind == 4) return 24;
    if (kind == 5 || kind == 27) return 23;
    return kind;
}

}  // namespace

// At most one block goes per call, so blocks destroyed together leave over successive calls, in
// list order.
void CBlockField::RemoveOneDestroyed() {
    CListNode<CBlock>* chosen = nullptr;
    for (auto* node = m_Blocks.head; node != nullptr; node = node->next) {
        CBlock* b = node->element;
        // A tower must not aim at a block that is about to go.
        if (g_Towers.m_TargetRight == b) g_Towers.m_TargetRight = nullptr;
        if (g_Towers.m_TargetLeft == b) g_Towers.m_TargetLeft = nullptr;
        if (MayBeRemoved(*b)) {
            chosen = node;
            break;
        }
    }
    if (chosen != nullptr) {
        CBlock& b = *chosen->element;
        CGameProgress& progress = g_GameProgress;
        if (progress.m_GameOver == 0)
            progress.m_Score += static_cast<uint32_t>(BlockRemovalPoints(b.m_Style, b.m_Kind));
        if (b.m_Style == STYLE_GENERATOR) --g_GameBlockField.m_GeneratorCount;
        if (IsEmitterStyle(b.m_Style)) StopEmitterOf(b);
        if (m_SoundThrottle <= 0.0f) {
            g_Audio.Play(b.m_Colour <= kTranslucentLimit ? kSoundRemovedTranslucent : kSoundRemoved,
                         false, true);
            // Adding instead of assigning carries the remainder over: a throttle of -0.02 becomes
            // 0.10.
            m_SoundThrottle += kSoundPause;
        }
        g_GameBlockField.FreeBlockCells(b);
        SpawnDebris(b);
        // Only a block with a negative m_Bonus advances the countdown. From 1 this removal brings
        // it to 0, and the timed bonus appears below where the block stood.
        if (b.m_Bonus < 0 && progress.m_GameOver == 0) --progress.m_BonusCountdown;
        // The list owns the block, so the position is copied for the bonus, and the index gives up
        // its pointer before Remove frees the block.
        const math::Vec3 at = b.m_Position;
        m_HitIndex.Remove(b);
        m_Blocks.Remove(chosen);
        if (progress.m_BonusCountdown <= 0) {
            const int32_t kind = SuperChargedKind(progress.ChooseNextBonusType());
            g_Bonuses.AddBonusIfAny(at[0], at[1], at[2], kind, false);
        }
    }
    // This runs even when nothing was removed, and after the cells were freed, so a block
    // uncovered by this removal shows in the same call.
    RevealHiddenBlocks();
}

void CBlockField::RevealHiddenBlocks() {
    const CBlockField& grid = g_GameBlockField;
    for (auto* node = m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& h = *node->element;
        if (h.m_Colour > CBlock::kHiddenColourLimit || IsEmitterStyle(h.m_Style)) continue;
        const int column = static_cast<int>(std::floor(h.m_Cell[0]));
        const int row = static_cast<int>(std::floor(h.m_Cell[1]));
        // First layer in front of the block: at layer 4 with 2 layers, layers 6 to 19 are
        // searched. A block reaching layer 19 leaves nothing to search and counts as uncovered.
        const int front = static_cast<int>(std::floor(h.m_Cell[2])) + h.CoveredLayers();
        bool covered = false;
        for (int c = column; c < column + h.CoveredColumns() && !covered; ++c) {
            for (int r = row; r < row + h.CoveredRows() && !covered; ++r) {
                for (int l = front; l < kGridSize && !covered; ++l)
                    covered = grid.GridCell(c, r, l) != 0;
            }
        }
        if (covered) continue;
        // The test keeps a destroyed block at 0 hits; setting 1 there would bring it back.
        if (h.m_Hits > 0) h.m_Hits = 1;
        // 0x00FF0000 becomes 0x78FF0000, which is under kTranslucentLimit, so the block's later
        // removal plays the translucent sound.
        h.m_Colour = (h.m_Colour & 0x00FFFFFFu) | kRevealedAlpha;
        h.SetColourMaterial(h.m_Colour);
    }
}

// An empty list passes too. Boxes do not hold the level up here although CountsAsLeft has no
// exception for them, so a level can finish with m_BlocksLeft above 0.
void CBlockField::TestLevelComplete() {
    for (auto* node = m_Blocks.head; node != nullptr; node = node->next) {
        const CBlock& b = *node->element;
        if (b.m_Kind != BLOCK_KIND_INDESTRUCTIBLE && b.m_Style != STYLE_GENERATOR &&
            b.m_Style != STYLE_BOX) {
            return;
        }
    }
    if (g_GameProgress.m_LevelEndCountdown == 0.0f && g_GameProgress.m_GameOver == 0)
        g_Machine.FinishLevel();
}

// Only the falling uses dt; the level test depends on the block list and the game progress alone.
void CBlockField::RunFrameRules(FramePhase phase, float dt) {
    if (phase == FramePhase::BeforeDrawing)
        UpdateFalling(dt);
    else
        TestLevelComplete();
}
