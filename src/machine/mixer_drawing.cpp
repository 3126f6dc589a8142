// The mixers' drawing: every part of every mixer with its material and its own turn, spread or
// pulse, all parts textured through the first cell of the bonus atlas.
#include "framework/font.h"
#include "game/scene_camera.h"
#include "machine/mixer_manager.h"

namespace {

using gfx::RenderState;
using gfx::TextureStageState;
using math::Matrix;

// The first four values index m_Materials, so their order has to match kPartColours. kKeepMaterial
// is not an index and must be tested for before the cast in DrawMixer.
enum Material { kBlue = 0, kRed = 1, kYellow = 2, kGreen = 3, kKeepMaterial = -1 };

using math::Scaling;
using math::Translation;

// A roll turns about the z axis, so it swings x and y offsets round but leaves an offset along z
// where it is.
Matrix Roll(float angle) {
    return math::YawPitchRoll(0.0f, 0.0f, angle);
}

// One part's rig: the material it sets (or keeps) and, when it has one, its local matrix.
struct PartRig {
    int material = kKeepMaterial;
    bool hasLocal = false;
    // Read only when hasLocal is set.
    Matrix local;
};

// Parts are matched by index, and the last return of a case takes all remaining indices. Part 0 of
// every kind sets both a material and a local matrix; without them it would be drawn with what the
// mixer before it left on the device.
PartRig RigOf(const CMixer& m, int part) {
    const auto with = [](int material, const Matrix& local) {
        return PartRig{material, true, local};
    };
    const auto keepingWorld = [](int material) { return PartRig{material, false, {}}; };
    const float s1 = m.m_Spin1, s2 = m.m_Spin2, s3 = m.m_Spin3;
    const float spread = m.m_Spread;
    switch (m.m_Kind) {
        case 0:
            if (part == 0) return with(kBlue, Roll(s1));
            // Parts 1 and 2 change only the colour and turn with part 0's matrix; part 3 turns the
            // other way.
            if (part == 1) return keepingWorld(kRed);
            if (part == 2) return keepingWorld(kYellow);
            return with(kGreen, Roll(-s1));
        case 1:
            // The left factor acts first: the part is moved out along x, then rolled, so it
            // circles the centre. With spread 2.5 and a quarter turn it stands at (0, 2.5). The
            // reverse order would spin it at a fixed offset.
            if (part == 0) return with(kYellow, Translation(spread, 0, 0) * Roll(s3));
            if (part == 1) return with(kKeepMaterial, Translation(-spread, 0, 0) * Roll(s3));
            if (part == 2) return with(kRed, Roll(-s2));
            return with(kBlue, Roll(s3));
        case 2:
            if (part == 0) return with(kBlue, Roll(s1));
            if (part == 1) return with(kGreen, Roll(s1));
            if (part == 2) return with(kYellow, Roll(s1));
            if (part == 3) return with(kYellow, Roll(-s2));
            if (part == 4) return with(kRed, Roll(-s2));
            // Parts 5 to 9 land here and share part 4's red and its backward turn.
            return keepingWorld(kKeepMaterial);
        case 3:
            if (part == 0) return with(kYellow, Scaling(m.m_Pulse) * Roll(s2));
            return keepingWorld(kRed);
        case 4:
            // Scaling comes before the translation, so the pulse resizes the part without
            // shrinking its offset: at pulse 0.85 a spread of 2.5 still moves it 2.5.
            if (part == 0)
                return with(kGreen, Scaling(m.m_Pulse) * Translation(0, 0, spread) * Roll(-s2));
            if (part == 1)
                return with(kRed, Scaling(m.m_Pulse) * Translation(0, 0, -spread) * Roll(-s2));
            return with(kBlue, Scaling(m.m_Pulse) * Roll(-s2));
        default:
            // Kind 5 ends up here, since Spawn turns kinds out of range into 0.
            if (part == 0) return with(kYellow, Scaling(m.m_Pulse) * Roll(s2));
            if (part == 1) return with(kRed, Translation(0, 0, spread) * Roll(-s2));
            return with(kBlue, Roll(-s2));
    }
}

}  // namespace

void CMixerManager::DrawMixer(gfx::Device* device, const CMixer& mixer, int part,
                              const Matrix& translation, const Matrix& sceneRotation,
                              Matrix& world) {
    const PartRig rig = RigOf(mixer, part);
    if (rig.material != kKeepMaterial)
        device->SetMaterial(m_Materials[static_cast<std::size_t>(rig.material)]);
    if (!rig.hasLocal) return;
    // The local matrix has to come first, while the part is still at its model's origin; after the
    // translation, its roll would swing the whole mixer round the field's origin.
    world = rig.local * translation * sceneRotation;
    device->SetTransform(gfx::TransformType::World, world);
}

void CMixerManager::Draw(gfx::Device* device) {
    if (device == nullptr) return;
    const Matrix G = SceneRotation();
    device->SetRenderState(RenderState::CullMode, gfx::Cull::CCW);
    device->SetRenderState(RenderState::SpecularEnable, 1);
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    device->SetRenderState(RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
    device->SetTextureStageState(0, TextureStageState::ColorArg1, gfx::TextureArg::Texture);
    device->SetTextureStageState(0, TextureStageState::ColorArg2, gfx::TextureArg::Diffuse);
    device->SetTextureStageState(0, TextureStageState::ColorOp, gfx::TextureOp::Modulate);
    // Alpha comes from the diffuse colour alone, so the texture's own alpha has no effect on the
    // blending.
    device->SetTextureStageState(0, TextureStageState::AlphaArg1, gfx::TextureArg::Diffuse);
    device->SetTextureStageState(0, TextureStageState::AlphaOp, gfx::TextureOp::SelectArg1);
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                 gfx::TextureTransformFlags::Count2);
    device->SetTexture(0, g_Font.m_pAtlas1.get());
    g_Font.SetTextureCell(0.125f, 0.0f, 0.0f);

    for (auto* node = m_List.head; node != nullptr; node = node->next) {
        const CMixer& m = *node->element;
        const math::Vec3& p = m.m_Position;
        // The help page's mixers stand still at their placed depth.
        const float bob = m.m_NoScore != 0 ? 0.0f : m.m_Bob;
        // The bob shifts only the drawn mixer, as m_Position is not written: placed at z -3 with a
        // bob of 2, it is drawn at -5.
        const Matrix Tm = Translation(p[0], p[1], p[2] - bob);
        Matrix W = Tm * G;
        // The index picks both the rig and the mesh subset, and must ascend because a part may
        // rely on the one before it.
        for (int i = 0; i < m.m_Parts; ++i) {
            DrawMixer(device, m, i, Tm, G, W);
            m_Models.DrawSubset(m.m_Kind, static_cast<uint32_t>(i));
        }
    }

    // Left on, the transform would also alter the texture coordinates of whatever is drawn next on
    // stage 0. Culling, specular and the blend factors are not restored.
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                 gfx::TextureTransformFlags::Disable);
    device->SetTexture(0, nullptr);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
}
