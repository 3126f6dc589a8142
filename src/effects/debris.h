#pragma once
// The debris bursts (g_Debris): four or six splinter models that fly out where a block, a ball,
// a mixer or a flying object broke. They slide apart in the field plane, tumble about an axis
// across their flight, hop toward the camera's side (-z) and shrink away within a second. The
// pieces take the colour of what broke and, for blocks, the block's own texture cell.

#include <array>
#include <cstdint>

#include "framework/list.h"
#include "framework/static_object.h"
#include "platform/gfx/device.h"
#include "platform/math/matrix.h"

struct CDebrisPiece {
    math::Vec3 position;        // current position in the field plane
    math::Vec3 direction;       // unit direction (cos a, sin a, 0)
    math::Vec3 spinAxis;        // (-sin a, cos a, 0): across the flight
    float step = 10.0f;         // distance moved in every update step (per step, not per second)
    float shrink = 1.0f;        // 1 down to 0; the drawn size is size x shrink
    float size = 0.0f;          // size of the splinter model
    float age = 0.0f;           // seconds since the burst started
    float spinRate = 0.0f;      // radians per second
    float hopAmplitude = 0.0f;  // speed of the first hop
    int32_t model = 0;          // splinter model 0..3
    int32_t hopsTotal = 0;
    int32_t hopsLeft = 0;
    float height = 0.0f;      // current hop height; drawn at z - height
    math::Vec3 hopDirection;  // its z component drives the hop
};

struct CDebrisBurst {
    static constexpr int kMaxPieces = 20;

    std::array<CDebrisPiece, kMaxPieces> pieces{};  // the first pieceCount are used
    gfx::Material material;                         // from the colour, specular 0.2
    math::Vec3 position;                            // where the burst started
    int32_t kind = 0;                               // 0..6
    int32_t pieceCount = 0;                         // 4 for kind 5, else 6
    int32_t alive = 1;
    uint32_t colour = 0;  // ARGB of what broke
    float alpha = 1.0f;   // written into the material's diffuse and ambient alpha
    int32_t texColumn = 0;
    int32_t texRow = 0;
    int32_t altAtlas = 0;  // nonzero: the cell is in the second block atlas
};

class CDebris {
public:
    static constexpr int kKindCount = 7;
    // The splinter models are mesh ids 25 to 28 of the machine's model list.
    static constexpr int32_t kFirstSplinterModel = 25;

    CDebris() = default;
    CDebris(const CDebris&) = delete;
    CDebris& operator=(const CDebris&) = delete;

    // A burst of the kind (0..6) at (x, y, z) in the colour, textured with the block atlas
    // cell (texColumn, texRow) of the first or the second atlas. A kind outside 0..6 starts
    // nothing and gives false.
    bool Spawn(gfx::Device* device, float x, float y, float z, uint32_t argb, int32_t texColumn,
               int32_t texRow, int32_t altAtlas, int32_t kind);
    // One update step: the pieces move, shrink and hop; every burst that died is removed.
    void Update(gfx::Device* device, float dt);
    // Every piece of every burst; true.
    bool Render(gfx::Device* device);
    // Frees every burst (level start).
    bool Clear();
    // Frees every burst (final clean-up).
    bool Release();

    CList<CDebrisBurst> m_Bursts;  // oldest first
};

// The colour material of the machine with a grey specular: diffuse = ambient = the colour,
// specular (s, s, s, 0), power 100.
gfx::Material ColourMaterialSpecular(uint32_t argb, float specular);

ZL_DECLARE_STATIC_OBJECT(CDebris, g_Debris);
