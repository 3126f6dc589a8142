/*
 * Translates the device state of a draw into what the fixed-function programs read. MakeShaderKey
 * comes first and settles which features matter. The two fill functions then follow that key, so
 * they need the same state and key; otherwise the program reads values nobody filled. What a batch
 * shares goes into FixedUniforms, and what may differ between its draws into InstanceAttributes.
 * Nothing is kept between calls.
 */
#include "platform/gfx/gl_draw_state.h"

#include <algorithm>
#include <cstring>

namespace gfx::gl {

namespace {

// The sixteen floats go over in Matrix's own order, without a transpose.
void CopyMatrix(float* dst, const Matrix& m) {
    std::memcpy(dst, m.data(), sizeof(float) * 16);
}

void CopyColor(float* dst, const ColorValue& c) {
    dst[0] = c.r;
    dst[1] = c.g;
    dst[2] = c.b;
    dst[3] = c.a;
}

// A value outside the four known operations leaves the switch and becomes Modulate.
StageOp OpOf(uint32_t op) {
    switch (static_cast<TextureOp>(op)) {
        case TextureOp::Disable:
            return StageOp::Disable;
        case TextureOp::SelectArg1:
            return StageOp::Select1;
        case TextureOp::SelectArg2:
            return StageOp::Select2;
        case TextureOp::Modulate:
            break;
    }
    return StageOp::Modulate;
}

// CURRENT on the first stage is the diffuse colour; anything unknown reads it too.
StageArg ArgOf(uint32_t arg) {
    switch (static_cast<TextureArg>(arg)) {
        case TextureArg::Texture:
            return StageArg::Texture;
        case TextureArg::TFactor:
            return StageArg::TFactor;
        case TextureArg::Specular:
            return StageArg::Specular;
        case TextureArg::Diffuse:
        case TextureArg::Current:
            break;
    }
    return StageArg::Diffuse;
}

// The first light that is set and enabled.
const Light* ActiveLight(const DeviceState& s) {
    // The lowest index wins. MakeShaderKey and FillFixedUniforms both search here, so the key's
    // light kind and the uniforms describe the same light.
    for (int i = 0; i < kMaxLights; ++i)
        if (s.lightEnabled[i] && s.lightSet[i]) return &s.lights[i];
    return nullptr;
}

}  // namespace

ShaderKey MakeShaderKey(const DeviceState& s, const VertexLayout& layout, bool points,
                        bool remapDepth) {
    // Settings that cannot matter stay at the key's defaults, such as the alpha arguments under a
    // disabled alpha operation, so states differing only there share one program.
    ShaderKey k;
    k.rhw = layout.rhw;
    k.lighting = s.IsOn(RenderState::Lighting) && !layout.rhw;
    if (k.lighting) {
        const Light* light = ActiveLight(s);
        k.lightOn = light != nullptr;
        // Every type but Directional is lit as a point light, matching the else branch in
        // FillFixedUniforms.
        k.pointLight = light != nullptr && light->Type != LightType::Directional;
        k.normalizeNormals = s.IsOn(RenderState::NormalizeNormals);
        k.localViewer = k.lightOn && s.IsOn(RenderState::LocalViewer);
        // Material colour sources: a vertex colour only when the vertex has it.
        auto source = [&](RenderState which) {
            // With ColorVertex off all four sources are the material, whatever the vertex carries.
            if (!s.IsOn(RenderState::ColorVertex)) return ColorSource::Material;
            const auto src = static_cast<MaterialSource>(s.Get(which));
            if (src == MaterialSource::Color1 && layout.diffuse >= 0) return ColorSource::Diffuse;
            if (src == MaterialSource::Color2 && layout.specular >= 0) return ColorSource::Specular;
            return ColorSource::Material;
        };
        k.sources[0] = source(RenderState::DiffuseMaterialSource);
        k.sources[1] = source(RenderState::AmbientMaterialSource);
        k.sources[2] = source(RenderState::SpecularMaterialSource);
        k.sources[3] = source(RenderState::EmissiveMaterialSource);
    }
    k.texTransform =
        static_cast<TextureTransformFlags>(s.Get(0, TextureStageState::TextureTransformFlags)) !=
        TextureTransformFlags::Disable;
    k.points = points;
    k.pointScale = points && !layout.rhw && s.IsOn(RenderState::PointScaleEnable);
    k.pointSprite = points && s.IsOn(RenderState::PointSpriteEnable);
    // With no texture bound the stage passes its input through.
    const StageOp colorOp = OpOf(s.Get(0, TextureStageState::ColorOp));
    // A disabled colour operation switches off the whole stage, its alpha operation included.
    k.stage = colorOp != StageOp::Disable && s.textures[0] != nullptr;
    if (k.stage) {
        k.colorOp = colorOp;
        k.colorArg1 = ArgOf(s.Get(0, TextureStageState::ColorArg1));
        k.colorArg2 = ArgOf(s.Get(0, TextureStageState::ColorArg2));
        k.alphaOp = OpOf(s.Get(0, TextureStageState::AlphaOp));
        if (k.alphaOp != StageOp::Disable) {
            k.alphaArg1 = ArgOf(s.Get(0, TextureStageState::AlphaArg1));
            k.alphaArg2 = ArgOf(s.Get(0, TextureStageState::AlphaArg2));
        }
    } else {
        // Nothing samples the texture coordinates.
        k.texTransform = false;
        k.pointSprite = false;
    }
    k.specular = s.IsOn(RenderState::SpecularEnable);
    // Always fails the range check just as unknown values do, so it shares its variant with a test
    // that is off, and no reference value is filled in for it.
    if (s.IsOn(RenderState::AlphaTestEnable)) {
        const uint32_t func = s.Get(RenderState::AlphaFunc);
        // An unknown function passes every pixel, as Always does.
        if (func >= static_cast<uint32_t>(Cmp::Never) && func < static_cast<uint32_t>(Cmp::Always))
            k.alphaFunc = static_cast<uint8_t>(func);
    }
    k.flat = static_cast<ShadeMode>(s.Get(RenderState::ShadeMode)) == ShadeMode::Flat;
    k.remapDepth = remapDepth;
    return k;
}

void FillFixedUniforms(const DeviceState& s, const ShaderKey& key, uint32_t targetWidth,
                       uint32_t targetHeight, FixedUniforms& u) {
    // Fields the key does not use must still hold a definite value. The directional light also
    // relies on this: its lightPos[3] stays 0, where a point light sets 1.
    std::memset(&u, 0, sizeof u);
    if (!key.rhw) {
        CopyMatrix(u.proj, s.Transform(TransformType::Projection));
    }
    if (const Light* light = key.lightOn ? ActiveLight(s) : nullptr) {
        const Matrix& view = s.Transform(TransformType::View);
        CopyColor(u.lightDiffuse, light->Diffuse);
        CopyColor(u.lightSpecular, light->Specular);
        CopyColor(u.lightAmbient, light->Ambient);
        if (light->Type == LightType::Directional) {
            Vec3 d;
            // A direction takes the view's rotation but not its translation. It is normalised in
            // case the view scales, then negated to point towards the light: (0, -1, 0) under an
            // identity view gives (0, 1, 0).
            math::Vec3TransformNormal(&d, &light->Direction, &view);
            d = math::Normalize(d);
            u.lightPos[0] = -d.x;
            u.lightPos[1] = -d.y;
            u.lightPos[2] = -d.z;
            // A directional light has no range, so the cut-off is put out of reach.
            u.lightAtten[3] = 1e30f;
        } else {
            Vec3 p;
            // The position goes to camera space, where worldView also puts the vertices, so
            // distances to the light can be taken there.
            math::Vec3TransformCoord(&p, &light->Position, &view);
            u.lightPos[0] = p.x;
            u.lightPos[1] = p.y;
            u.lightPos[2] = p.z;
            u.lightPos[3] = 1.0f;
            u.lightAtten[3] = light->Range;
        }
        u.lightAtten[0] = light->Attenuation0;
        u.lightAtten[1] = light->Attenuation1;
        u.lightAtten[2] = light->Attenuation2;
    }
    // Depends on lighting rather than lightOn, as the global ambient counts even when no light is
    // enabled.
    if (key.lighting) CopyColor(u.globalAmbient, ColorValueFromArgb(s.Get(RenderState::Ambient)));
    if (key.stage)
        CopyColor(u.textureFactor, ColorValueFromArgb(s.Get(RenderState::TextureFactor)));
    if (key.points) {
        u.pointSize[0] = s.GetFloat(RenderState::PointSize);
        u.pointSize[1] = s.GetFloat(RenderState::PointSizeMin);
        // The maximum is raised to the minimum so the clamp range is never inverted: a minimum of
        // 4 with a maximum of 1 gives 4..4.
        u.pointSize[2] = std::max(s.GetFloat(RenderState::PointSizeMax), u.pointSize[1]);
        if (key.pointScale) {
            u.pointScale[0] = s.GetFloat(RenderState::PointScaleA);
            u.pointScale[1] = s.GetFloat(RenderState::PointScaleB);
            u.pointScale[2] = s.GetFloat(RenderState::PointScaleC);
        }
    }
    // Screen-pixel vertices count from the back buffer's corner, not the viewport's. With a
    // 200x100 viewport on an 800x600 target they need 800x600; other draws get 200x100, whose
    // height also scales points.
    if (key.rhw) {
        u.viewport[0] = static_cast<float>(targetWidth);
        u.viewport[1] = static_cast<float>(targetHeight);
    } else {
        u.viewport[0] = static_cast<float>(s.viewport.Width);
        u.viewport[1] = static_cast<float>(s.viewport.Height);
    }
    if (key.alphaFunc != 0)
        u.alphaRef[0] = static_cast<int32_t>(s.Get(RenderState::AlphaRef) & 0xFF);
}

// Unlike the fixed uniforms, `u` is not cleared: fields outside the key's features keep what they
// held.
void FillInstanceAttributes(const DeviceState& s, const ShaderKey& key, InstanceAttributes& u) {
    // Row vectors meet the world matrix first. Projection stays out, since lighting needs camera
    // space and the batch shares it.
    if (!key.rhw)
        CopyMatrix(u.worldView,
                   s.Transform(TransformType::World) * s.Transform(TransformType::View));
    if (key.lighting) {
        CopyColor(u.matDiffuse, s.material.Diffuse);
        CopyColor(u.matAmbient, s.material.Ambient);
        CopyColor(u.matSpecular, s.material.Specular);
        CopyColor(u.matEmissive, s.material.Emissive);
        // Must follow CopyColor, which writes all four floats. The emissive alpha is free to carry
        // Power because the vertex alpha comes from the diffuse source.
        u.matEmissive[3] = s.material.Power;
    }
    if (key.texTransform) {
        const Matrix& t = s.Transform(TransformType::Texture0);
        u.texMatrix[0] = t._11;
        u.texMatrix[1] = t._12;
        u.texMatrix[2] = t._21;
        u.texMatrix[3] = t._22;
        // The translation rides in the unused alphas of two material colours, so this block has to
        // stay after the material copies. A _31 of 0.25 shifts u by a quarter of the texture.
        u.matAmbient[3] = t._31;
        u.matSpecular[3] = t._32;
    }
}

}  // namespace gfx::gl
