#pragma once
// The collision tests' views of the field's records: a wall as an edge, a ball or a mixer as a
// sphere.

#include "field/block.h"
#include "field/collision.h"
#include "field/field.h"

namespace field {

inline Edge EdgeOf(const CFieldWall& wall) {
    return {wall.m_Position[0], wall.m_Position[1], wall.m_Position[2], wall.m_Axis,
            wall.m_HalfLength};
}

inline Sphere SphereAt(const math::Vec3& position, float radius) {
    return {position[0], position[1], position[2], radius};
}

}  // namespace field
