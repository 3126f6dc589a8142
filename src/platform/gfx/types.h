#pragma once
// The values the device works with, shaped like Direct3D 9's: render states, texture-stage and
// sampler states, transforms, primitives, the flexible vertex format bits, materials, lights,
// present parameters. Colours are ARGB in one 32-bit word (D3DCOLOR). Enumerator values follow
// the published Direct3D numbering where one exists, so values read from the game's code keep
// their meaning.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/math/matrix.h"

namespace gfx {

using math::Matrix;
using math::Vec3;
using math::Viewport;

// ARGB, 8 bits each, alpha in the top byte.
using Color = uint32_t;

constexpr Color MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

// A colour of four floats, nominally 0..1 (D3DCOLORVALUE).
struct ColorValue {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    friend bool operator==(const ColorValue&, const ColorValue&) = default;
};

inline ColorValue ColorValueFromArgb(Color c) {
    return {static_cast<float>((c >> 16) & 0xFF) / 255.0f,
            static_cast<float>((c >> 8) & 0xFF) / 255.0f, static_cast<float>(c & 0xFF) / 255.0f,
            static_cast<float>(c >> 24) / 255.0f};
}

// Float-valued render states are passed as the bits of the float.
inline uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
inline float BitsFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// The outcome of a device call (HRESULT-like).
enum class Result {
    Ok,
    Fail,
    InvalidCall,
    OutOfMemory,
    DeviceLost,      // the device is lost and cannot be reset yet
    DeviceNotReset,  // the device is lost and can be reset now
};
inline bool Succeeded(Result r) {
    return r == Result::Ok;
}

enum class RenderState : uint8_t {
    ZEnable,                   // 0 or 1
    FillMode,                  // FillMode
    ShadeMode,                 // ShadeMode
    ZWriteEnable,              // 0 or 1
    AlphaTestEnable,           // 0 or 1
    SrcBlend,                  // Blend
    DestBlend,                 // Blend
    CullMode,                  // Cull
    ZFunc,                     // Cmp
    AlphaRef,                  // 0..255
    AlphaFunc,                 // Cmp
    DitherEnable,              // recorded only
    AlphaBlendEnable,          // 0 or 1
    FogEnable,                 // recorded only (no fog is drawn)
    SpecularEnable,            // 0 or 1: add the specular colour after the texture stages
    StencilEnable,             // recorded only
    Clipping,                  // recorded only (geometry is always clipped)
    Lighting,                  // 0 or 1
    Ambient,                   // Color: the global ambient light
    ColorVertex,               // 0 or 1: vertex colours may stand in for material colours
    LocalViewer,               // 0 or 1
    NormalizeNormals,          // 0 or 1
    DiffuseMaterialSource,     // MaterialSource
    SpecularMaterialSource,    // MaterialSource
    AmbientMaterialSource,     // MaterialSource
    EmissiveMaterialSource,    // MaterialSource
    VertexBlend,               // recorded only
    ClipPlaneEnable,           // recorded only
    PointSize,                 // float bits
    PointSizeMin,              // float bits
    PointSpriteEnable,         // 0 or 1
    PointScaleEnable,          // 0 or 1
    PointScaleA,               // float bits
    PointScaleB,               // float bits
    PointScaleC,               // float bits
    PointSizeMax,              // float bits
    IndexedVertexBlendEnable,  // recorded only
    ColorWriteEnable,          // bits 0..3: red, green, blue, alpha
    TextureFactor,             // Color
    Count
};
inline constexpr int kRenderStateCount = static_cast<int>(RenderState::Count);

enum class FillMode : uint32_t { Point = 1, Wireframe = 2, Solid = 3 };
enum class ShadeMode : uint32_t { Flat = 1, Gouraud = 2 };
enum class Cull : uint32_t { None = 1, CW = 2, CCW = 3 };
enum class Cmp : uint32_t {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8
};
enum class Blend : uint32_t {
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
    SrcAlphaSat = 11
};
enum class MaterialSource : uint32_t { Material = 0, Color1 = 1, Color2 = 2 };

enum class TextureStageState : uint8_t {
    ColorOp,
    ColorArg1,
    ColorArg2,
    AlphaOp,
    AlphaArg1,
    AlphaArg2,
    TexCoordIndex,
    TextureTransformFlags,
    Count
};
inline constexpr int kTextureStageStateCount = static_cast<int>(TextureStageState::Count);

enum class TextureOp : uint32_t { Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4 };
enum class TextureArg : uint32_t {
    Diffuse = 0,
    Current = 1,
    Texture = 2,
    TFactor = 3,
    Specular = 4
};
enum class TextureTransformFlags : uint32_t {
    Disable = 0,
    Count1 = 1,
    Count2 = 2,
    Count3 = 3,
    Count4 = 4
};

enum class SamplerState : uint8_t {
    AddressU,
    AddressV,
    AddressW,
    MagFilter,
    MinFilter,
    MipFilter,
    MaxAnisotropy,
    Count
};
inline constexpr int kSamplerStateCount = static_cast<int>(SamplerState::Count);

enum class TextureFilter : uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };
enum class TextureAddress : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4 };

enum class TransformType : uint8_t { World, View, Projection, Texture0, Texture1, Count };
inline constexpr int kTransformCount = static_cast<int>(TransformType::Count);

enum class PrimitiveType : uint8_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6
};

// Flexible vertex format bits, in this order in the vertex: position (Xyz, or XyzRhw for
// vertices already in screen pixels), Normal, PSize, Diffuse, Specular, then the texture
// coordinate pairs.
namespace Fvf {
inline constexpr uint32_t Xyz = 0x002;
inline constexpr uint32_t XyzRhw = 0x004;
inline constexpr uint32_t PositionMask = 0x00E;
inline constexpr uint32_t Normal = 0x010;
inline constexpr uint32_t PSize = 0x020;
inline constexpr uint32_t Diffuse = 0x040;
inline constexpr uint32_t Specular = 0x080;
inline constexpr uint32_t Tex0 = 0x000;
inline constexpr uint32_t Tex1 = 0x100;
inline constexpr uint32_t Tex2 = 0x200;
inline constexpr uint32_t TexCountMask = 0xF00;
inline constexpr uint32_t TexCountShift = 8;
}  // namespace Fvf

// Byte offsets of the parts of a vertex of format `fvf`; -1 where absent.
struct VertexLayout {
    int stride = 0;
    int position = -1;
    bool rhw = false;
    int normal = -1;
    int pointSize = -1;
    int diffuse = -1;
    int specular = -1;
    int texCoord0 = -1;
    int texCoordCount = 0;
};
VertexLayout LayoutOf(uint32_t fvf);
inline uint32_t FvfStride(uint32_t fvf) {
    return static_cast<uint32_t>(LayoutOf(fvf).stride);
}

enum class Format : uint8_t {
    Unknown,
    R8G8B8,
    A8R8G8B8,
    X8R8G8B8,
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    X4R4G4B4,
    R3G3B2,
    A8R3G3B2,
    A2B10G10R10,
    A2R10G10B10,
    D16,
    D24S8,
    Index16,
    Index32,
};
int FormatBytesPerPixel(Format format);

enum class Pool : uint8_t { Default, Managed, SystemMem };

namespace Usage {
inline constexpr uint32_t RenderTarget = 0x001;
inline constexpr uint32_t WriteOnly = 0x008;
inline constexpr uint32_t SoftwareProcessing = 0x010;
inline constexpr uint32_t Points = 0x040;
inline constexpr uint32_t Dynamic = 0x200;
}  // namespace Usage

namespace Lock {
inline constexpr uint32_t ReadOnly = 0x010;
inline constexpr uint32_t Discard = 0x2000;
inline constexpr uint32_t NoOverwrite = 0x1000;
}  // namespace Lock

namespace ClearFlags {
inline constexpr uint32_t Target = 0x1;
inline constexpr uint32_t ZBuffer = 0x2;
inline constexpr uint32_t Stencil = 0x4;
}  // namespace ClearFlags

// D3DMATERIAL9.
struct Material {
    ColorValue Diffuse, Ambient, Specular, Emissive;
    float Power = 0.0f;
    friend bool operator==(const Material&, const Material&) = default;
};

enum class LightType : uint32_t { Point = 1, Spot = 2, Directional = 3 };

// D3DLIGHT9. Position and Direction are in world space. The GL device lights with point and
// directional lights; a spot light is lit as a point light.
struct Light {
    LightType Type = LightType::Point;
    ColorValue Diffuse, Specular, Ambient;
    Vec3 Position, Direction;
    float Range = 0.0f;
    float Falloff = 0.0f;
    float Attenuation0 = 0.0f, Attenuation1 = 0.0f, Attenuation2 = 0.0f;
    float Theta = 0.0f, Phi = 0.0f;
    friend bool operator==(const Light&, const Light&) = default;
};

enum class PresentInterval : uint8_t { Default, One, Immediate };

// D3DPRESENT_PARAMETERS, the fields the game sets.
struct PresentParameters {
    uint32_t BackBufferWidth = 0;
    uint32_t BackBufferHeight = 0;
    Format BackBufferFormat = Format::Unknown;
    uint32_t BackBufferCount = 1;
    bool Windowed = true;
    bool EnableAutoDepthStencil = false;
    Format AutoDepthStencilFormat = Format::Unknown;
    uint32_t FullScreenRefreshRateInHz = 0;
    PresentInterval PresentationInterval = PresentInterval::Default;
    void* DeviceWindow = nullptr;  // the platform::Window* when windowed
    friend bool operator==(const PresentParameters&, const PresentParameters&) = default;
};

// D3DDISPLAYMODE.
struct DisplayMode {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t RefreshRate = 0;
    gfx::Format Format = gfx::Format::Unknown;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// D3DSURFACE_DESC, the fields the game reads.
struct SurfaceDesc {
    gfx::Format Format = gfx::Format::Unknown;
    uint32_t Width = 0;
    uint32_t Height = 0;
};

// A rectangle in pixels, right and bottom exclusive (RECT).
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace gfx
