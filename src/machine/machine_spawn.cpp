// The launch of a flying object: its record with the type's speed, size and sound, appended to
// the machine's list.

#include <array>

#include "field/vector_ops.h"
#include "framework/audio.h"
#include "machine/machine.h"

namespace {

struct TypeSettings {
    float speed;
    float size;
    int sound;  // -1: silent
};

// Indexed by FlyingObjectType.
constexpr std::array<TypeSettings, kFlyingObjectTypeCount> kTypes{{
    {75.0f, 4.0f, 18},    // missile
    {150.0f, 2.0f, 19},   // shell
    {200.0f, 2.0f, -1},   // bullet
    {150.0f, 6.0f, 10},   // mill
    {50.0f, 30.0f, 29},   // bomber
    {40.0f, 3.0f, 30},    // bomb
    {0.0f, 3.0f, 15},     // wave: accelerates from rest
    {80.0f, 30.0f, 28},   // block-dropping plane
    {1500.0f, 3.0f, 34},  // ion beam
}};

}  // namespace

void CMachine::Spawn(float dx, float dy, float dz, float x, float y, float z, int type) {
    // Only the weapons, the caught bonuses and the bonus manager call this, with types 0..8;
    // anything else would have no speed, size or model.
    if (type < 0 || type >= kFlyingObjectTypeCount) return;
    const TypeSettings& settings = kTypes[static_cast<std::size_t>(type)];

    auto* object = new CFlyingObject;
    object->m_Position = {x, y, z};
    object->m_Direction = field::Normalised({dx, dy, dz});
    object->m_Type = type;
    object->m_Speed = settings.speed;
    object->m_Size = settings.size;
    switch (type) {
        case FLYING_MILL:
            object->m_Side = x < 0.0f ? -1.0f : 1.0f;
            break;
        case FLYING_BOMB:
            // The bomber passes (h, 0, 1): the bomb keeps the normalised x as its heading and
            // falls straight toward the play layer.
            object->m_BombHeading = object->m_Direction[0];
            object->m_Direction = {0.0f, 0.0f, 1.0f};
            break;
        case FLYING_WAVE:
            object->m_Side = 0.0f;
            object->m_PulseA = 0.1f;
            object->m_PulseADirection = 1.0f;
            break;
        case FLYING_ION_BEAM:
            object->m_Side = 2.0f;
            object->m_PulseA = 0.1f;
            object->m_PulseADirection = 1.0f;
            object->m_PulseB = 0.1f;
            object->m_PulseBDirection = 1.0f;
            break;
        default:
            break;
    }
    if (settings.sound >= 0) g_Audio.Play(settings.sound, false, true);
    m_FlyingObjects.AppendElement(object);
}

void CMachine::Spawn(const math::Vec3& direction, const math::Vec3& position, int32_t type) {
    Spawn(direction[0], direction[1], direction[2], position[0], position[1], position[2], type);
}
