#pragma once
// The playing field: the rectangle in which balls, machine, bonuses and mixers move, its four
// wall edges, the layout constants that turn block cells into world positions, the floor
// model's scale factors and the level's backdrop and floor-texture indices.
//
// World axes: x to the right, y up; the play layer lies at z = 0 and higher block layers stand
// at z = -6, -12, ... nearer the camera. The field is centred on the origin.

#include <cstdint>

#include "framework/static_object.h"
#include "platform/math/matrix.h"

// One wall edge, the record the edge tests take: the middle of the edge, the normal pointing
// into the field, the axis it runs along and half its length.
struct CFieldWall {
    static constexpr int32_t kAlongX = 1;
    static constexpr int32_t kAlongY = 2;

    math::Vec3 m_Position{};
    math::Vec3 m_Normal{};
    int32_t m_Axis = kAlongX;
    float m_HalfLength = 0.0f;
};

class CField {
public:
    enum Wall { WALL_TOP = 0, WALL_BOTTOM = 1, WALL_RIGHT = 2, WALL_LEFT = 3 };

    // A block cell is 12 wide, 6 high and 6 deep; a level has at most 20 columns, rows, layers.
    static constexpr float kCellWidth = 12.0f;
    static constexpr float kCellHeight = 6.0f;
    static constexpr float kCellDepth = 6.0f;
    static constexpr int kMaxCells = 20;
    static constexpr int kBackdropCount = 11;  // backdrop indices 0..10
    static constexpr int kFloorCount = 16;     // floor-texture indices 0..15
    // The bottom wall stands this far above -H: the line at which a ball is lost.
    static constexpr float kBottomWallRise = 5.5f;

    CField();

    // Moves the four walls to the current half width and half height.
    void SetWallsFromSize();

    // The layout of a level of `columns` x `rows` cells: half width, half height, the floor's
    // scale factors, then the walls. The level reader and the editor both call it.
    void LayoutFromSize(int columns, int rows);

    // World centre of the cell (column, row, layer) under the current layout.
    math::Vec3 CellCentre(float column, float row, float layer) const;

    // Draws the floor plane of the field (field_render.cpp).
    void Render();

    CFieldWall m_Walls[4];
    int32_t m_BackdropIndex = 0;
    int32_t m_FloorIndex = 0;
    int32_t m_ExtraRows = 8;  // rows of free space below the block rows
    float m_Border = 2.0f;    // space between the outermost cells and the walls
    float m_ScaleX = 1.0f;    // the floor model is built for a half size of 63
    float m_ScaleY = 1.0f;
    float m_HalfWidth = 63.0f;
    float m_HalfHeight = 63.0f;
    float m_BottomMargin = 5.5f;  // a ball below -H - margin is out of play
};

ZL_DECLARE_STATIC_OBJECT(CField, g_Field);
