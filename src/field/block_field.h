#pragma once
// The blocks of one level: the block list in level-file order (list order is drawing order) and
// the occupancy grid of the 20 x 20 x 20 cells. g_GameBlockField holds the level in play,
// g_EditorBlockField the level being edited; every grid operation of the running game (and the
// editor's reader) works on the grid of g_GameBlockField.
//
// The grid holds 10 for every in-grid block covering a cell: 0 empty, 10 occupied, 20 a cell two
// blocks share for a moment (a sliding block entering an occupied cell); above 9 counts as
// occupied. Every read and write goes through one accessor that checks each axis: a read outside
// the grid gives 0, a write outside it is ignored, and no cell wraps below 0 or above 255.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "field/block.h"
#include "field/block_hit_index.h"
#include "field/block_style.h"
#include "field/enclosed_blocks.h"
#include "field/view_frustum.h"
#include "framework/list.h"
#include "framework/mesh_list.h"
#include "framework/static_object.h"
#include "platform/math/matrix.h"

class CBlockField {
public:
    static constexpr int kGridSize = 20;
    static constexpr int kGridCells = kGridSize * kGridSize * kGridSize;
    static constexpr uint8_t kCellOccupied = 10;

    CBlockField();
    CBlockField(const CBlockField&) = delete;
    CBlockField& operator=(const CBlockField&) = delete;

    // Frees every block and zeroes the grid. The counters (generators, generator mixers, sound
    // throttle) stay: the level reader and the level start reset them.
    void Clear();

    // A new block with default values at (x, y, z) and one pass, appended to the list.
    CBlock* AddBlock(float x, float y, float z);

    // The first block in list order whose position equals the point exactly; null when none.
    CBlock* FindBlockAt(const math::Vec3& point);

    // Smallest first column and row (low) and largest last column and row (high) over the
    // blocks; low starts at (20, 20, 20), high at (0, 0, 0), z is not touched.
    void GetGridBounds(math::Vec3& low, math::Vec3& high);

    // Every block one column (alongColumns) or one row further (forward) or back, its position
    // recomputed from its cell with g_Field's layout. The grid is not touched (editor only).
    void ShiftAllBlocks(bool forward, bool alongColumns);

    // The switch link: releases the switches that `switchBlock` (just switched on, or just
    // destroyed) lets go. See block_field.cpp.
    void PropagateSwitch(CBlock* switchBlock);

    // The style table for the editor's view: the mesh id (the kind; -1 for a code without a
    // row), 2 written to *passes for the wobbler, the block's m_Passes set to 2 for styles
    // 88-91, 298, 299, 302 and 303, and the mesh's yaw, pitch and roll in `rotation` (the view
    // builds its matrix from them). A spinner instead turns: m_Angle grows by dt x m_Rate and is
    // the pitch. The block's style is left as it is.
    int32_t GetStyleMeshAndRotation(CBlock* block, int* passes, math::Vec3& rotation, float dt);

    // The parachute materials of every style-237 block back to their initial colours.
    void ResetStyle237Materials();

    // The smallest bottom edge over the layer-0 blocks whose x span (x - 6, x - 6 + 2 hx]
    // holds point.x; 1000 when there is none. Only point.x is used.
    float GetLowestEdgeAt(const math::Vec3& point, int columns, int rows);

    // Final clean-up: frees the blocks.
    bool Release();

    // The balls' index of the blocks: every add and removal keeps it, and a block that may have
    // moved or changed size is filed again (the per-step update and the falling file every
    // block once they are done).
    const BlockHitIndex& HitIndex() const { return m_HitIndex; }
    void RefileBlock(CBlock& block) { m_HitIndex.File(block); }
    // `fromScratch` after most blocks moved (a level just set up), else block by block.
    void RefileAllBlocks(bool fromScratch = false);

    // --- Removal and the special-block rules (balls branch: block_removal.cpp,
    // block_update.cpp, block_push.cpp, block_falling.cpp). ---
    // Removes the first destroyed block that may go (points, sound, cells, debris, the timed
    // bonus), then reveals the hidden blocks that nothing covers any more.
    void RemoveOneDestroyed();
    // Hidden blocks with only empty cells between them and the camera become visible.
    void RevealHiddenBlocks();
    // What m_BlocksLeft counts: every block but indestructible and generator blocks.
    static bool CountsAsLeft(const CBlock& b) {
        return b.m_Kind != BLOCK_KIND_INDESTRUCTIBLE && b.m_Style != STYLE_GENERATOR;
    }
    // Only indestructible, generator and box blocks left, no level-end countdown running and
    // the game not over: the machine finishes the level.
    void TestLevelComplete();
    // The rules the block drawing runs once per drawn frame: before drawing the falling (with
    // the recount), after drawing the level-complete test. Headless callers run both.
    enum class FramePhase { BeforeDrawing, AfterDrawing };
    void RunFrameRules(FramePhase phase, float dt);
    // One fixed update step: spinners, generators, moving blocks, boxes, hit pulses, drop
    // blocks, pistons, pushers, switches, the explosive chain and the multi-cell shrink.
    void Update(float dt);
    // A sliding or dropping block against the others: 0 when it meets nothing, else 1 plus the
    // blocks destroyed by a chain explosion.
    int CollidePushedBlock(CBlock* mover, bool sideways);
    // Once per drawn frame: the recount, the emitters following their blocks, blocks falling
    // toward layer 0 into emptied cells.
    void UpdateFalling(float dt);
    // The direction of the next generator mixer cycles 0..4 over all generator blocks.
    static int32_t s_SpawnDirectionCycle;

    // The occupancy grid. Outside 0..19 on any axis a read gives 0 and a write does nothing.
    uint8_t GridCell(int column, int row, int layer) const;
    void SetGridCell(int column, int row, int layer, uint8_t value);
    // Adds delta to the cell, held within 0..255.
    void AddToGridCell(int column, int row, int layer, int delta);
    bool IsCellOccupied(int column, int row, int layer) const {
        return GridCell(column, row, layer) > 9;
    }
    // Adds 10 to every cell the block covers.
    void OccupyBlockCells(const CBlock& block);
    // Takes 10 from every cell the block covers when it is counted in the grid.
    void FreeBlockCells(const CBlock& block);
    void ClearGrid() { m_Grid.fill(0); }

    // --- Drawing (block_drawing.cpp) ---
    // Loads the 100 block meshes into m_Meshes in id order and makes their device copies.
    bool LoadMeshes();
    // Draws the blocks of the frame (dt: the frame time), with the falling and the recount
    // before and the level-complete test after.
    void Render(float dt);
    // The animation matrix of one pass of the block (the explosive pulse, the wobbler, the
    // shift of a multi-cell mesh to its centre).
    void AnimateBlockTransform(CBlock* block, int pass, math::Matrix& out, float dt);
    // The nine animated samples of the blocks help page (block_help_samples.cpp); dt: the
    // frame time.
    void RenderHelpSamples(float dt);
    CMeshList m_Meshes;  // the block meshes; a block of kind k is drawn with mesh k
    // Off: every block is drawn and every matrix rebuilt, as a reference for the picture.
    static bool s_DrawShortcuts;
    int32_t m_BlocksDrawn = 0;  // blocks that went to the device in the last drawn frame

    int32_t m_SpawnLimitFactor = 3;  // live mixers allowed per generator block
    int32_t m_GeneratorMixers = 0;   // mixers from generator blocks still alive
    int32_t m_GeneratorCount = 0;    // generator blocks in the level
    float m_SoundThrottle = 0.0f;    // seconds before the next removal sound may play
    // Stage-0 texture transform of water blocks (identity at first); its translation scrolls
    // along m_TextureScroll.
    math::Matrix m_TextureMatrix = math::MatrixIdentity();
    math::Vec3 m_TextureScroll{1.0f, 1.0f, 0.0f};
    CList<CBlock> m_Blocks;    // level-file order; the list owns the blocks
    int32_t m_BlocksLeft = 0;  // blocks still to destroy, recounted every drawn frame

private:
    // The one accessor of the grid: the cell's slot, null outside the grid.
    uint8_t* CellSlot(int column, int row, int layer);
    void AddToBlockCells(const CBlock& block, int delta);

    std::array<uint8_t, kGridCells> m_Grid{};  // column x 400 + row x 20 + layer
    // What the camera takes in, in world space and in the field's own (before the scene
    // rotation), with the rotation and its count.
    struct BlockView {
        ViewFrustum world;
        ViewFrustum field;
        math::Matrix rotation;
        uint32_t scene = 0;
        bool hidingHolds = false;  // the blocks found hidden may be left out
    };
    // No cell that hides what lies behind it reaches in front of the near plane (in the
    // field's own space).
    bool NearPlaneCutsNoClosedCell(const ViewFrustum& field) const;
    // The block at this place draws statically and cannot be seen: hidden behind closed cells
    // (while that holds), or with every pass wholly outside the view. The kept matrices of its
    // passes are brought up to date on the way.
    bool Unseen(CBlock& block, std::size_t place, const BlockView& view, float dt);

    EnclosedBlocks m_Enclosed;  // found again on every drawn frame
    // Per mesh id, per subset: the box around what the subset draws (none: it draws nothing;
    // no subsets: no mesh).
    std::vector<std::vector<std::optional<BoundingBox>>> m_SubsetBoxes;
    std::vector<float> m_MeshReach;  // per mesh id: the sphere about its origin holding them all
    float m_ClosedCellReach = 0.0f;  // what a closed cell holds lies this near its centre
    BlockHitIndex m_HitIndex;
};

ZL_DECLARE_STATIC_OBJECT(CBlockField, g_GameBlockField);
ZL_DECLARE_STATIC_OBJECT(CBlockField, g_EditorBlockField);
