#pragma once
// The fixed-function emulation programs: one variant per combination of the states that
// change what is computed (lighting, light kind, colour sources, texture stage operation,
// alpha test, point sprites, specular, flat shading), so no pixel or vertex branches on a
// state. Values that only feed the arithmetic stay uniforms: the "Fixed" block holds what all
// draws of a batch share; what each instance of an instanced draw has of its own (matrices
// and material) comes in per-instance vertex attributes, so draws that differ only in those
// merge into one. (A software renderer fetches a per-instance attribute once for many
// vertices, where an array indexed by the instance would be read per vertex.)

#include <cstdint>
#include <string>

namespace gfx::gl {

// std140 layout of the "Fixed" uniform block; every member is a mat4, vec4 or ivec4.
struct alignas(16) FixedUniforms {
    float proj[16];
    float lightDiffuse[4], lightSpecular[4], lightAmbient[4];
    float lightPos[4];    // camera space; a point light at xyz, or xyz towards the light
    float lightAtten[4];  // A0, A1, A2, range
    float globalAmbient[4];
    float textureFactor[4];
    float pointSize[4];   // size state, min, max, -
    float pointScale[4];  // A, B, C, -
    float viewport[4];    // width, height in pixels (of the GL viewport), -, -
    int32_t alphaRef[4];  // alpha reference (0..255), -, -, -
};

// One instance's attributes (locations 7..15: the world-view matrix's rows, then a vec4 each).
// The program reads the material colours' alphas only for diffuse, so the other three carry
// the texture translation and the power.
struct InstanceAttributes {
    float worldView[16];
    float matDiffuse[4];
    float matAmbient[4];   // rgb, texture matrix _31
    float matSpecular[4];  // rgb, texture matrix _32
    float matEmissive[4];  // rgb, power
    float texMatrix[4];    // _11, _12, _21, _22
};
inline constexpr int kFirstInstanceAttribute = 7;
inline constexpr int kInstanceAttributeCount = sizeof(InstanceAttributes) / 16;
static_assert(sizeof(InstanceAttributes) == 16 * 9);

// Texture stage operations and arguments as the programs know them.
enum class StageOp : uint8_t { Disable, Select1, Select2, Modulate };
enum class StageArg : uint8_t { Diffuse, Texture, TFactor, Specular };
// Where a material colour comes from.
enum class ColorSource : uint8_t { Material, Diffuse, Specular };

// The states a program variant is built for. Fields that cannot matter under the others
// (the light under no lighting, stage arguments under a disabled stage, ...) are left zero
// so equal pictures share one program.
struct ShaderKey {
    bool rhw = false;
    bool lighting = false;
    bool lightOn = false;
    bool pointLight = false;
    bool normalizeNormals = false;
    bool localViewer = false;
    ColorSource sources[4] = {};  // diffuse, ambient, specular, emissive
    bool texTransform = false;
    bool points = false;
    bool pointScale = false;
    bool pointSprite = false;
    bool stage = false;  // stage 0 has a texture and is not disabled
    StageOp colorOp = StageOp::Disable;
    StageArg colorArg1 = StageArg::Diffuse, colorArg2 = StageArg::Diffuse;
    StageOp alphaOp = StageOp::Disable;
    StageArg alphaArg1 = StageArg::Diffuse, alphaArg2 = StageArg::Diffuse;
    bool specular = false;
    uint8_t alphaFunc = 0;  // 0: no alpha test, else the Cmp value
    bool flat = false;
    bool remapDepth = false;  // no clip control: map 0..1 depth to GL's -1..1

    // The key packed into one word (a map key).
    uint64_t Bits() const;
    bool operator==(const ShaderKey&) const = default;
};

std::string VertexShaderSource(const ShaderKey& key);
std::string FragmentShaderSource(const ShaderKey& key);

}  // namespace gfx::gl
