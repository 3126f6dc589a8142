#pragma once
// The mixers, the floating enemies that generator blocks release: small spinning machines of six
// kinds that fly straight in the play layer, bounce off the walls, the blocks and each other, and
// burst when they touch the machine, are squeezed, reach the bottom under the shield, or are hit
// by a ball or a flying object. g_Mixers holds the game's; g_DemoMixers one motionless mixer of
// each kind for the help page that shows them.
//
// Destroying a mixer from outside: clear its m_Alive, start your own explosion and sound, then
// call g_Mixers.RemoveOneDestroyed() once per mixer destroyed.

#include <array>
#include <cstdint>

#include "field/collision.h"
#include "framework/list.h"
#include "framework/mesh_list.h"
#include "framework/static_object.h"
#include "platform/gfx/device.h"
#include "platform/math/matrix.h"

struct CMixer {
    // The first four floats are the position and the radius: the collision tests' body.
    math::Vec3 m_Position{};
    float m_Radius = 5.5f;
    math::Vec3 m_Direction{};  // unit flight direction
    // Part rotation angles; grow by 5, 3.5 and 2 radians per second.
    float m_Spin1 = 0.0f, m_Spin2 = 0.0f, m_Spin3 = 0.0f;
    float m_Pulse = 1.0f;   // size pulse of kinds 3, 4 and 5
    float m_Spread = 0.0f;  // part spread 0..2.5
    float m_Bob = 0.0f;     // bob along z, 0..2
    // Directions (+1 or -1) of the three pulses.
    float m_PulseSpeed = 1.0f, m_SpreadSpeed = 1.0f, m_BobSpeed = 1.0f;
    // Set: once destroyed the mixer is not counted, scored or removed, and it does not bob.
    uint8_t m_NoScore = 0;
    float m_Speed = 10.0f;  // factor of the back-off step (the flight speed is fixed)
    uint8_t m_Alive = 1;    // cleared when the mixer is destroyed
    int32_t m_Kind = 0;     // 0..5
    int32_t m_Parts = 4;    // model parts (mesh subsets) drawn

    field::Sphere Body() const { return {m_Position[0], m_Position[1], m_Position[2], m_Radius}; }
    // Steps back along the course until the two circles no longer overlap; the steps taken
    // (201 when they still overlap after the 200 tested steps).
    int BackOffUntilClear(const CMixer& other);
};

class CMixerManager {
public:
    static constexpr int kKindCount = 6;
    static constexpr int kMaterialCount = 4;
    static constexpr float kFlightSpeed = 20.0f;
    static constexpr int kPointsPerMixer = 200;
    static constexpr uint32_t kBlastColour = 0xFFFFBB00;

    CMixerManager() = default;
    CMixerManager(const CMixerManager&) = delete;
    CMixerManager& operator=(const CMixerManager&) = delete;

    // The four part materials, then the six models; false (after a message box) when a model
    // failed to load.
    bool LoadResources();
    // Appends a mixer of the kind (above 5: kind 0) at the position, flying along the
    // normalised direction. A scoring mixer floats in front of the play layer by its kind's
    // depth; a no-score one keeps the given depth.
    void Spawn(int kind, float dx, float dy, float dz, float x, float y, float z, bool noScore);
    // One step: flight (when `move`), animation, walls, bottom, other mixers, the machine and
    // the blocks; then the destroyed scoring mixers are removed.
    void Update(gfx::Device* device, float dt, bool move);
    // Scores and removes the first destroyed scoring mixer: "+200", every fourth of a level
    // drops a score bonus, debris and sound; the generator blocks' live-mixer count falls.
    void RemoveOneDestroyed();
    void Clear();
    // Every mixer, alive or not, part by part.
    void Draw(gfx::Device* device);
    // Sets the part's material and its world matrix (into `world` and the device). A part
    // that keeps the previous part's rig leaves both unchanged.
    void DrawMixer(gfx::Device* device, const CMixer& mixer, int part,
                   const math::Matrix& translation, const math::Matrix& sceneRotation,
                   math::Matrix& world);
    // Destroys the models and frees every mixer; true.
    bool Release();

    std::array<gfx::Material, kMaterialCount> m_Materials{};
    CMeshList m_Models;       // the six mixer models, ids 0 to 5
    int32_t m_KillCount = 0;  // removed mixers since the last score bonus
    CList<CMixer> m_List;     // the mixers, in spawn order
    uint8_t m_Count = 0;      // number of mixers in m_List

private:
    // Bursts the mixer at `at`; a scoring mixer counts one kill. A mixer already destroyed
    // is left as it is (it must not be counted twice).
    void Destroy(gfx::Device* device, CMixer& mixer, const math::Vec3& at, int& kills);
    void CollideWithMixers(gfx::Device* device, CListNode<CMixer>* node, int& kills);
    void CollideWithBlocks(gfx::Device* device, CMixer& mixer, int& kills);
};

// The model files of the six kinds, in id order.
extern const char* const kMixerModelFiles[CMixerManager::kKindCount];

ZL_DECLARE_STATIC_OBJECT(CMixerManager, g_Mixers);
ZL_DECLARE_STATIC_OBJECT(CMixerManager, g_DemoMixers);
