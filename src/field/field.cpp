/*
 * Turns a level's cell counts into the field's half sizes, the floor's scale and the four walls,
 * and places cells inside that rectangle. A layout has to come before CellCentre, which reads the
 * half sizes it leaves behind.
 */
#include "field/field.h"

ZL_DEFINE_STATIC_OBJECT(CField, g_Field);

CField::CField() {
    m_Walls[WALL_TOP] = {{0.0f, 63.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, CFieldWall::kAlongX, 63.0f};
    m_Walls[WALL_BOTTOM] = {{0.0f, -57.5f, 0.0f}, {0.0f, 1.0f, 0.0f}, CFieldWall::kAlongX, 63.0f};
    m_Walls[WALL_RIGHT] = {{63.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, CFieldWall::kAlongY, 63.0f};
    m_Walls[WALL_LEFT] = {{-63.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, CFieldWall::kAlongY, 63.0f};
}

// Only positions and half lengths are rewritten; normals and axes stay as the constructor set
// them.
void CField::SetWallsFromSize() {
    const float w = m_HalfWidth, h = m_HalfHeight;
    m_Walls[WALL_TOP].m_Position = {0.0f, h, 0.0f};
    m_Walls[WALL_TOP].m_HalfLength = w;
    m_Walls[WALL_BOTTOM].m_Position = {0.0f, kBottomWallRise - h, 0.0f};
    m_Walls[WALL_BOTTOM].m_HalfLength = w;
    m_Walls[WALL_RIGHT].m_Position = {w, 0.0f, 0.0f};
    m_Walls[WALL_RIGHT].m_HalfLength = h;
    m_Walls[WALL_LEFT].m_Position = {-w, 0.0f, 0.0f};
    m_Walls[WALL_LEFT].m_HalfLength = h;
}

void CField::LayoutFromSize(int columns, int rows) {
    // 10 columns and 10 rows with border 2 and 8 extra rows give half sizes 62 and 56.
    m_HalfWidth = static_cast<float>(6 * columns) + m_Border;
    m_HalfHeight = static_cast<float>(3 * (rows + m_ExtraRows)) + m_Border;
    m_ScaleX = m_HalfWidth / 63.0f;
    m_ScaleY = m_HalfHeight / 63.0f;
    SetWallsFromSize();
}

math::Vec3 CField::CellCentre(float column, float row, float layer) const {
    // In that layout columns 0 and 9 land at x -54 and 54.
    return {kCellWidth * column - m_HalfWidth + m_Border + 6.0f,
            m_HalfHeight - m_Border - 3.0f - kCellHeight * row, -kCellDepth * layer};
}
