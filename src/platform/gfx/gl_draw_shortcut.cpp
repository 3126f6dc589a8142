#include "platform/gfx/gl_draw_shortcut.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace gfx::gl {
namespace {

// Whether 255 passes the alpha test as the device makes it.
bool FullAlphaPasses(const DeviceState& s) {
    if (!s.IsOn(RenderState::AlphaTestEnable)) return true;
    const uint32_t ref = s.Get(RenderState::AlphaRef) & 0xFF;
    switch (static_cast<Cmp>(s.Get(RenderState::AlphaFunc))) {
        case Cmp::Never:
            return false;
        case Cmp::Less:
            return false;
        case Cmp::Equal:
            return ref == 255;
        case Cmp::LessEqual:
            return ref == 255;
        case Cmp::Greater:
            return ref < 255;
        case Cmp::NotEqual:
            return ref != 255;
        case Cmp::GreaterEqual:
        case Cmp::Always:
            return true;
    }
    return true;  // an unknown function passes every pixel
}

// Whether the alpha test drops fragments whose 0..255 alpha is 0, and only those.
bool TestDropsOnlyZeroAlpha(const DeviceState& s) {
    if (!s.IsOn(RenderState::AlphaTestEnable)) return false;
    const uint32_t ref = s.Get(RenderState::AlphaRef) & 0xFF;
    switch (static_cast<Cmp>(s.Get(RenderState::AlphaFunc))) {
        case Cmp::Greater:
        case Cmp::NotEqual:
            return ref == 0;
        case Cmp::GreaterEqual:
            return ref == 1;
        default:
            return false;
    }
}

// Whether the blend leaves the target as it is where the fragment's alpha is 0.
bool BlendKeepsTargetAtZeroAlpha(const DeviceState& s) {
    if (!s.IsOn(RenderState::AlphaBlendEnable)) return false;
    const auto dest = static_cast<Blend>(s.Get(RenderState::DestBlend));
    return static_cast<Blend>(s.Get(RenderState::SrcBlend)) == Blend::SrcAlpha &&
           (dest == Blend::InvSrcAlpha || dest == Blend::One);
}

bool WritesDepth(const DeviceState& s) {
    return s.IsOn(RenderState::ZEnable) && s.IsOn(RenderState::ZWriteEnable);
}

bool VertexAlphasFull(const DrawCall& call, const VertexLayout& layout) {
    if (layout.diffuse < 0) return true;  // a vertex without colour reads white
    for (uint32_t i = 0; i < call.vertexCount; ++i) {
        Color c;
        std::memcpy(&c, call.vertices + size_t{i} * call.stride + layout.diffuse, sizeof c);
        if ((c >> 24) != 0xFF) return false;
    }
    return true;
}

// Stage 0's alpha is 1 for every fragment: made of the texture's alpha and the vertices'.
bool StageAlphaFull(const DeviceState& s, bool textureOpaque, bool verticesFull) {
    auto full = [&](uint32_t arg) {
        switch (static_cast<TextureArg>(arg)) {
            case TextureArg::Texture:
                return textureOpaque;
            case TextureArg::Diffuse:
            case TextureArg::Current:
                return verticesFull;
            default:
                return false;
        }
    };
    const bool stage =
        static_cast<TextureOp>(s.Get(0, TextureStageState::ColorOp)) != TextureOp::Disable &&
        s.textures[0] != nullptr;
    const auto op = static_cast<TextureOp>(s.Get(0, TextureStageState::AlphaOp));
    if (!stage || op == TextureOp::Disable) return verticesFull;
    const uint32_t a1 = s.Get(0, TextureStageState::AlphaArg1);
    const uint32_t a2 = s.Get(0, TextureStageState::AlphaArg2);
    switch (op) {
        case TextureOp::SelectArg1:
            return full(a1);
        case TextureOp::SelectArg2:
            return full(a2);
        case TextureOp::Modulate:
            return full(a1) && full(a2);
        case TextureOp::Disable:
            break;
    }
    return false;
}

bool NoBorder(const DeviceState& s) {
    auto border = [&](SamplerState which) {
        return static_cast<TextureAddress>(s.Get(0, which)) == TextureAddress::Border;
    };
    return !border(SamplerState::AddressU) && !border(SamplerState::AddressV);
}

struct ScreenVertex {
    float x, y, rhw, u, v;
};

ScreenVertex ReadVertex(const DrawCall& call, const VertexLayout& layout, uint32_t i) {
    const uint8_t* p = call.vertices + size_t{i} * call.stride;
    float position[4];
    float tex[2];
    std::memcpy(position, p + layout.position, sizeof position);
    std::memcpy(tex, p + layout.texCoord0, sizeof tex);
    return {position[0], position[1], position[3], tex[0], tex[1]};
}

// How far off a texel centre a sample may lie and still take nothing from its neighbours
// (well below a filter weight's last bit).
constexpr double kOffsetTolerance = 1e-3;

// Every triangle of the list maps texels one to one onto pixels, with texel centres on pixel
// centres (Direct3D's pixel centres are at whole coordinates).
bool TexelsOnPixels(const DrawCall& call, const VertexLayout& layout, double texWidth,
                    double texHeight) {
    if (call.type != PrimitiveType::TriangleList || call.vertexCount < 3) return false;
    // At a pixel centre the texel coordinate less a half is whole. The mapping is affine, so
    // where all three corners lie that close to one texel-to-pixel offset, every point between
    // them does: a slope that is one only nearly would drift over a wide triangle.
    auto offsetsAgree = [&](const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
        const double du = std::round(a.u * texWidth - a.x - 0.5);
        const double dv = std::round(a.v * texHeight - a.y - 0.5);
        for (const ScreenVertex* v : {&a, &b, &c}) {
            if (std::fabs(v->u * texWidth - v->x - 0.5 - du) > kOffsetTolerance ||
                std::fabs(v->v * texHeight - v->y - 0.5 - dv) > kOffsetTolerance)
                return false;
        }
        return true;
    };
    for (uint32_t t = 0; t + 2 < call.vertexCount; t += 3) {
        const ScreenVertex a = ReadVertex(call, layout, t);
        const ScreenVertex b = ReadVertex(call, layout, t + 1);
        const ScreenVertex c = ReadVertex(call, layout, t + 2);
        if (a.rhw != b.rhw || a.rhw != c.rhw) return false;  // perspective would bend it
        if (!offsetsAgree(a, b, c)) return false;
        const double ex1 = b.x - a.x, ey1 = b.y - a.y, ex2 = c.x - a.x, ey2 = c.y - a.y;
        const double det = ex1 * ey2 - ex2 * ey1;
        if (std::fabs(det) < 1e-6) continue;  // covers no pixel
        // Texels per pixel along x and y, from the triangle's two edges.
        const double du1 = (b.u - a.u) * texWidth, du2 = (c.u - a.u) * texWidth;
        const double dv1 = (b.v - a.v) * texHeight, dv2 = (c.v - a.v) * texHeight;
        const double dudx = (du1 * ey2 - du2 * ey1) / det, dudy = (du2 * ex1 - du1 * ex2) / det;
        const double dvdx = (dv1 * ey2 - dv2 * ey1) / det, dvdy = (dv2 * ex1 - dv1 * ex2) / det;
        const double tolerance = 1e-5;
        if (std::fabs(dudx - 1.0) > tolerance || std::fabs(dvdy - 1.0) > tolerance ||
            std::fabs(dudy) > tolerance || std::fabs(dvdx) > tolerance)
            return false;
    }
    return true;
}

bool Linear(uint32_t filter) {
    return static_cast<TextureFilter>(filter) == TextureFilter::Linear;
}

}  // namespace

bool CheaperDraw(const DeviceState& s, const DrawCall& call, bool textureOpaque,
                 DeviceState& cheaper) {
    const bool testIsNothing =
        TestDropsOnlyZeroAlpha(s) && BlendKeepsTargetAtZeroAlpha(s) && !WritesDepth(s);

    const VertexLayout layout = LayoutOf(call.fvf);
    const bool screen = layout.rhw && call.vertices != nullptr && call.indices == nullptr &&
                        call.type != PrimitiveType::PointList && layout.position >= 0;
    const bool blendIsNothing =
        screen && s.IsOn(RenderState::AlphaBlendEnable) &&
        static_cast<Blend>(s.Get(RenderState::SrcBlend)) == Blend::SrcAlpha &&
        static_cast<Blend>(s.Get(RenderState::DestBlend)) == Blend::InvSrcAlpha &&
        FullAlphaPasses(s) && NoBorder(s) &&
        StageAlphaFull(s, textureOpaque, VertexAlphasFull(call, layout));

    Texture* texture = s.textures[0];
    const bool sampled =
        texture != nullptr &&
        static_cast<TextureOp>(s.Get(0, TextureStageState::ColorOp)) != TextureOp::Disable;
    // Filled triangles only: a wireframe's lines and a point fill's corners sample off the
    // pixel centres.
    const bool filled = static_cast<FillMode>(s.Get(RenderState::FillMode)) == FillMode::Solid;
    const bool pointSampling =
        screen && filled && sampled && layout.texCoord0 >= 0 &&
        Linear(s.Get(0, SamplerState::MinFilter)) && Linear(s.Get(0, SamplerState::MagFilter)) &&
        static_cast<TextureFilter>(s.Get(0, SamplerState::MipFilter)) == TextureFilter::None &&
        static_cast<TextureTransformFlags>(s.Get(0, TextureStageState::TextureTransformFlags)) ==
            TextureTransformFlags::Disable &&
        TexelsOnPixels(call, layout, texture->Width(), texture->Height());
    if (!testIsNothing && !blendIsNothing && !pointSampling) return false;

    cheaper = s;
    if (testIsNothing || blendIsNothing)
        cheaper.renderStates[static_cast<int>(RenderState::AlphaTestEnable)] = 0;
    if (blendIsNothing) cheaper.renderStates[static_cast<int>(RenderState::AlphaBlendEnable)] = 0;
    if (pointSampling) {
        const auto point = static_cast<uint32_t>(TextureFilter::Point);
        cheaper.samplerStates[0][static_cast<int>(SamplerState::MinFilter)] = point;
        cheaper.samplerStates[0][static_cast<int>(SamplerState::MagFilter)] = point;
    }
    return true;
}

}  // namespace gfx::gl
