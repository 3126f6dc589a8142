#pragma once
// The block style table: every style code of a level file (0..311) decides the block's kind
// (which is also the id of the mesh it is drawn with), the fixed rotation of that mesh and the
// block's half sizes (how many cells it covers). One table serves the game and the editor.

#include <cstdint>

#include "platform/math/matrix.h"

class CBlock;

inline constexpr int32_t kBlockStyleCount = 312;  // style codes 0..311
inline constexpr int32_t kBlockKindCount = 100;   // kinds (mesh ids) 0..99

// Block kinds with rules of their own.
inline constexpr int32_t BLOCK_KIND_SPINNER = 14;         // spins about x
inline constexpr int32_t BLOCK_KIND_WOBBLER = 15;         // two parts moving apart along z
inline constexpr int32_t BLOCK_KIND_EXPLOSIVE = 20;       // and BLOCK_KIND_EXPLOSIVE_2
inline constexpr int32_t BLOCK_KIND_EXPLOSIVE_2 = 21;     //
inline constexpr int32_t BLOCK_KIND_INDESTRUCTIBLE = 22;  // 50 hits, not needed to finish
inline constexpr int32_t BLOCK_KIND_PUSHER = 32;          // pushed one cell by a hit
inline constexpr int32_t BLOCK_KIND_DROPPER = 33;         // drops while the cell below is free
inline constexpr int32_t BLOCK_KIND_SWITCH = 34;          // slides out when released
inline constexpr int32_t BLOCK_KIND_BOX = 83;             // dropped by the machine's airplane

// Style codes with rules of their own.
inline constexpr int32_t STYLE_WOBBLER = 15;
inline constexpr int32_t STYLE_EMITTER = 58;    // emitter on a kind-13 block
inline constexpr int32_t STYLE_EMITTER_2 = 66;  // emitter that changes with its 3 hits
inline constexpr int32_t STYLE_INDESTRUCTIBLE = 63;
inline constexpr int32_t STYLE_PUSHER_LEFT = 80;
inline constexpr int32_t STYLE_PUSHER_RIGHT = 81;
inline constexpr int32_t STYLE_DROPPER = 82;
inline constexpr int32_t STYLE_SWITCH_LEFT = 83;
inline constexpr int32_t STYLE_SWITCH_RIGHT = 84;
inline constexpr int32_t STYLE_GENERATOR = 164;  // releases mixers
inline constexpr int32_t STYLE_BOX = 237;

// Texture columns with a meaning of their own.
inline constexpr int32_t TEXTURE_COLUMN_INDESTRUCTIBLE = 86;  // the indestructible strip
inline constexpr int32_t TEXTURE_COLUMN_WATER = 87;           // the scrolling water

inline bool IsExplosiveKind(int32_t kind) {
    return kind == BLOCK_KIND_EXPLOSIVE || kind == BLOCK_KIND_EXPLOSIVE_2;
}
inline bool IsEmitterStyle(int32_t style) {
    return style == STYLE_EMITTER || style == STYLE_EMITTER_2;
}

struct BlockStyle {
    int32_t kind = -1;
    math::Vec3 rotation{};  // yaw, pitch, roll in radians
    math::Vec3 halfSize{6.0f, 3.0f, 3.0f};
};

// The table row of a style code; null for codes outside 0..311.
const BlockStyle* FindBlockStyle(int32_t style);

// Half sizes of a style: the table's, or one cell (6, 3, 3) for a code without a row.
math::Vec3 BlockStyleHalfSize(int32_t style);

// Kind, rotation and passes of a block from its style (the game's level reader runs it for every
// block, after the hits of its style are set): passes 2 for the wobbler, 1 for the
// indestructible block, its hits otherwise; then the table's rotation and kind (a code without a
// row keeps its kind and gets no rotation); and passes 2 for styles 88-91, 298, 299, 302, 303.
void GetBlockStyleTransform(CBlock* block);

// Points the removal of a block adds to the score.
int32_t BlockRemovalPoints(int32_t style, int32_t kind);
