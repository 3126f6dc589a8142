// Once per drawn frame: the blocks-left recount, the emitters following their blocks, and blocks
// in front of the play layer falling toward layer 0 when the cells below them empty.
#include <algorithm>
#include <cmath>

#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "framework/audio.h"

namespace {

constexpr int kSoundLanded = 23;
constexpr uint8_t kEmitterEffectType = 4;

// The layer the block comes to rest on: the highest over its footprint of one above the first
// occupied cell below it, 0 when nothing is below.
int LandingLayer(const CBlockField& field, const CBlock& b, int column, int row, int layer) {
    int landing = 0;
    for (int c = column; c < column + b.CoveredColumns(); ++c) {
        for (int r = row; r < row + b.CoveredRows(); ++r) {
            for (int l = layer - 1; l >= 0; --l) {
                if (field.IsCellOccupied(c, r, l)) {
                    landing = std::max(landing, l + 1);
                    break;
                }
            }
        }
    }
    return landing;
}

}  // namespace

void CBlockField::UpdateFalling(float dt) {
    // The blocks-left recount rides on this walk: falling changes no block's kind or style.
    m_BlocksLeft = 0;
    auto* effect = g_Explosions.m_Effects.head;
    bool landed = false;
    for (auto* node = m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& b = *node->element;
        if (CountsAsLeft(b)) ++m_BlocksLeft;
        if (IsEmitterStyle(b.m_Style)) {
            // The n-th emitter block carries the n-th emitter effect.
            while (effect != nullptr && effect->element->m_Type != kEmitterEffectType)
                effect = effect->next;
            if (effect != nullptr) {
                effect->element->m_Origin = {b.m_Position[0] / 2.0f, b.m_Position[1] / 2.0f,
                                             b.m_Position[2] / 2.0f - 2.5f};
                effect = effect->next;
            }
        }
        const int layer = static_cast<int>(std::floor(b.m_Cell[2]));
        if (layer != 0 && b.m_FallDistance < 0.2f) {
            const int column = static_cast<int>(std::floor(b.m_Cell[0]));
            const int row = static_cast<int>(std::floor(b.m_Cell[1]));
            const int landing = LandingLayer(g_GameBlockField, b, column, row, layer);
            if (landing < layer) {
                const int drop = layer - landing;
                b.m_FallDistance += 6.0f * static_cast<float>(drop);
                // The block takes its own cells down with it at once.
                g_GameBlockField.FreeBlockCells(b);
                b.m_Cell[2] -= static_cast<float>(drop);
                if (b.m_InGrid != 0) g_GameBlockField.OccupyBlockCells(b);
            }
        }
        if (b.m_FallDistance > 0.0f) {
            b.m_Position[2] += dt * b.m_FallSpeed;
            b.m_FallDistance -= dt * b.m_FallSpeed;
            if (b.m_FallDistance <= 0.0f) {
                if (!landed) g_Audio.Play(kSoundLanded, false, true);
                landed = true;
                b.m_FallDistance = 0.0f;
                b.m_FallSpeed = 12.0f;
                b.m_Position[2] = -6.0f * b.m_Cell[2];
                if (b.m_Style == STYLE_BOX && b.m_HopsLeft == -2) b.m_HopsLeft = b.m_HopCount;
            }
            RefileBlock(b);
        }
    }
}
