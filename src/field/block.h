#pragma once
// One block of a level. Every field starts with a defined value; a block whose style has no row
// in the style table keeps kind -1 and has no mesh.
//
// Geometry: a cell is 12 x 6 x 6 world units. m_Position is the centre of the block's first
// (top-left-front) cell; the block covers hx/6 columns to the right, hy/3 rows downward and hz/3
// layers toward the camera, (hx, hy, hz) being m_HalfSize.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/gfx/types.h"
#include "platform/math/matrix.h"

// The world matrices of a block's first passes with everything they were built from; a pass
// whose inputs match is drawn with the matrix it had.
struct BlockPassMatrices {
    static constexpr int kPasses = 3;
    struct Inputs {
        uint32_t scene = 0;  // the block field's count of scene rotations, 0 never built
        int32_t kind = 0, style = 0, hitsLeft = 0, active = 0;
        math::Vec3 rotation{};
        float angle = 0.0f;
        math::Vec3 position{};
        float hopHeight = 0.0f;
        math::Vec3 halfSize{};
        float wobbleOffset = 0.0f;
        float scale = 0.0f, pistonOffset = 0.0f, switchPulse = 0.0f;
        // Bit for bit: a value that is not a number still matches itself.
        bool operator==(const Inputs& o) const {
            static_assert(sizeof(Inputs) % 4 == 0);
            const auto* a = reinterpret_cast<const unsigned char*>(this);
            const auto* b = reinterpret_cast<const unsigned char*>(&o);
            for (std::size_t i = 0; i < sizeof(Inputs); i += 4) {
                uint32_t x, y;
                std::memcpy(&x, a + i, 4);
                std::memcpy(&y, b + i, 4);
                if (x != y) return false;
            }
            return true;
        }
    };
    Inputs inputs[kPasses];
    math::Matrix world[kPasses];
};

class CBlock {
public:
    static constexpr uint32_t kWhite = 0xFFFFFFFF;
    // A colour at or below this (alpha 0 or 1) marks a hidden block; alpha 0 is not drawn.
    static constexpr uint32_t kHiddenColourLimit = 0x01FFFFFF;

    CBlock();

    // m_Material from the colour: diffuse = ambient = the colour, specular 0.15, power 100.
    void SetColourMaterial(uint32_t argb);
    // Stores the colour and its material.
    void SetColour(uint32_t argb);
    // The second-pass material of switch blocks: green while on, red while off.
    void SetSwitchMaterial();
    // The four parachute materials of the box block at their initial colours.
    void ResetBoxMaterials();

    // Cells covered along each axis (at least 1 for the sizes of the style table; 0 for a size
    // that is negative or not a number).
    int CoveredColumns() const { return CellCount(m_HalfSize[0] / 6.0f); }
    int CoveredRows() const { return CellCount(m_HalfSize[1] / 3.0f); }
    int CoveredLayers() const { return CellCount(m_HalfSize[2] / 3.0f); }
    // hx <= 6, hy <= 3 and hz <= 3.
    bool IsSingleCell() const {
        return m_HalfSize[0] <= 6.0f && m_HalfSize[1] <= 3.0f && m_HalfSize[2] <= 3.0f;
    }

    math::Vec3 m_Position{};
    math::Vec3 m_HalfSize{6.0f, 3.0f, 3.0f};
    gfx::Material m_Material;
    gfx::Material m_SwitchMaterial;
    math::Vec3 m_Cell{};      // column, row, layer of the first cell
    math::Vec3 m_Move{};      // move direction of moving, pushed and switch blocks
    math::Vec3 m_DriftDir{};  // drift after being destroyed by a pushed block
    math::Vec3 m_Rotation{};  // yaw, pitch, roll of the mesh, from the style table
    float m_PistonOffset = 0.0f;
    uint8_t m_Moving = 0;    // slides back and forth between the side walls
    int32_t m_Water = 0;     // texture column 87; only the editor reads it
    int32_t m_AltAtlas = 0;  // the texture cell is in the second block atlas
    gfx::Material m_BoxMaterials[4];
    float m_SpawnTimer = 0.0f;
    float m_SpawnPeriod = 3.5f;
    uint8_t m_SpawnFree = 1;
    int32_t m_Style = 0;
    int32_t m_Kind = -1;  // mesh id 0..99 from the style table, -1 none
    int32_t m_Passes = 1;
    uint8_t m_Active = 0;  // switch on; pushed block sliding; drop block dropping
    float m_SwitchPulse = 1.0f;
    float m_StepOffset = 0.0f;
    float m_DropDistance = 0.0f;
    int32_t m_StepCount = 0;
    uint8_t m_InGrid = 1;  // the block's cells are counted in the occupancy grid
    uint32_t m_Colour = kWhite;
    uint32_t m_EditorColour = kWhite;
    int32_t m_TextureWord = 0;
    int32_t m_Bonus = -1;  // bonus kind 0..28 dropped on destruction, -1 none
    float m_FallSpeed = 12.0f;
    float m_FallDistance = 0.0f;
    float m_Angle = 0.0f;
    float m_Rate = 5.0f;
    float m_WobbleOffset = 0.0f;
    float m_Scale = 1.0f;
    float m_Solidity = 0.2f;  // <= 0: balls pass through; explosive blocks: the fuse
    uint8_t m_HitPulse = 0;
    int32_t m_Hits = 1;  // 0: destroyed, waiting for removal
    float m_Presence = 1.0f;
    int32_t m_TexCell[2] = {0, 0};  // texture column and row in the block atlas
    // The box block's parachute and hops.
    float m_SwingAngle = 0.0f;
    float m_SwingSpeed = 1.0f;
    float m_ParachuteFade = 0.0f;
    float m_HopTimer = 3.0f;
    float m_HopDelay = 3.0f;
    int32_t m_HopCount = 0;
    int32_t m_HopsLeft = 0;
    float m_HopHeight = 0.0f;
    math::Vec3 m_HopDir{};
    BlockPassMatrices m_DrawMatrices;  // the drawing's own, built on demand

private:
    static int CellCount(float cells) {
        return cells >= 0.0f && cells < 1000.0f ? static_cast<int>(cells) : 0;
    }
};
