// The drawing of bonuses: the bonus pass of the playing frame, the showcase pictures of the help
// pages and heads-up icons, and the rig of each kind: the parts (world matrices) of its model and
// the palette colour and atlas cell of every subset. The rig's spins, swings, pulses and sways
// come from the bonus's animation values (bonus_update.cpp).

#include <algorithm>
#include <initializer_list>

#include "framework/font.h"
#include "game/scene_camera.h"
#include "machine/bonus_catalogue.h"
#include "machine/bonus_manager.h"

namespace {

using gfx::RenderState;
using gfx::TextureStageState;
using math::Matrix;

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = kPi / 2.0f;
// Showcase bonuses are tipped back so that they show their tops.
constexpr float kShowcasePitch = 0.31f * kPi;
constexpr float kAtlasCell = 0.125f;  // the atlas is 8 x 8 cells

Matrix S(float x, float y, float z) {
    return math::Scaling(x, y, z);
}
Matrix S(float s) {
    return S(s, s, s);
}
Matrix T(float x, float y, float z) {
    return math::Translation(x, y, z);
}
// The arguments are yaw, pitch and roll in radians, so Y(0, 0, x) is a pure turn about the z axis.
Matrix Y(float yaw, float pitch, float roll) {
    return math::YawPitchRoll(yaw, pitch, roll);
}
Matrix Identity() {
    return math::MatrixIdentity();
}

// One subset of a part: its palette colour and atlas cell, or the whole airplane texture.
struct Paint {
    // Rig entries leave out trailing defaults: {1, 3} is subset 1 in palette colour 3 with cell
    // (0, 0), while {3, 15, 1, 7} takes column 1, row 7. With airplane set, column and row are
    // ignored.
    uint8_t subset;
    uint8_t palette;
    uint8_t column = 0;
    uint8_t row = 0;
    bool airplane = false;
};

// Draws the parts of one bonus's model, each with its local matrix in front of the bonus's
// placement, switching texture only when a subset needs the other one.
class RigPainter {
public:
    RigPainter(gfx::Device& device, CMeshList& models,
               const std::array<gfx::Material, CBonusManager::kPaletteSize>& palette, int32_t model,
               const Matrix& placement, gfx::Texture* first)
        : m_Device(device),
          m_Models(models),
          m_Palette(palette),
          m_Model(model),
          m_Placement(placement),
          m_Texture(first) {
        // The first texture is bound at once so that m_Texture agrees with the device. Otherwise
        // Part would find its texture equal to m_Texture and skip a binding that is needed.
        m_Device.SetTexture(0, first);
    }

    void Part(const Matrix& local, std::initializer_list<Paint> paints) {
        // The local matrix stands on the left and so acts first: the part is posed within the
        // model, then the whole is placed in the scene.
        m_Device.SetTransform(gfx::TransformType::World, local * m_Placement);
        for (const Paint& p : paints) {
            gfx::Texture* texture = p.airplane ? g_Font.m_pAirplane.get() : g_Font.m_pAtlas1.get();
            // Subsets that share a texture cause no rebinding, so listing them next to each other
            // in a rig saves device calls.
            if (texture != m_Texture) {
                m_Device.SetTexture(0, texture);
                m_Texture = texture;
            }
            // The cell matrix is set for every subset, even when the texture stays, because
            // neighbouring subsets may use different cells. Cell (3, 7) begins at 0.375 and 0.875
            // of the atlas.
            const Matrix cell = p.airplane
                                    ? TextureCellMatrix(1.0f, 1.0f, 0.0f, 0.0f)
                                    : TextureCellMatrix(kAtlasCell, kAtlasCell, p.column, p.row);
            m_Device.SetTransform(gfx::TransformType::Texture0, cell);
            // The palette index is not checked here, so the rigs must keep it below kPaletteSize.
            m_Device.SetMaterial(m_Palette[p.palette]);
            m_Models.DrawSubset(m_Model, p.subset);
        }
    }

private:
    // Device, models and palette are held by reference, so a painter must not outlive them; the
    // placement is a copy of its own.
    gfx::Device& m_Device;
    CMeshList& m_Models;
    const std::array<gfx::Material, CBonusManager::kPaletteSize>& m_Palette;
    int32_t m_Model;
    Matrix m_Placement;
    gfx::Texture* m_Texture;
};

void SetBonusPassStates(gfx::Device& d) {
    d.SetRenderState(RenderState::CullMode, gfx::Cull::CCW);
    d.SetRenderState(RenderState::SpecularEnable, 1u);
    d.SetRenderState(RenderState::AlphaBlendEnable, 0u);
    d.SetRenderState(RenderState::SrcBlend, gfx::Blend::One);
    d.SetRenderState(RenderState::DestBlend, gfx::Blend::InvDestAlpha);
    d.SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::TextureFilter::Anisotropic);
    d.SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::TextureFilter::Anisotropic);
    // The rigs scale their models through the world matrix, which also scales the normals; without
    // this state the lighting would change with a bonus's size.
    d.SetRenderState(RenderState::NormalizeNormals, 1u);
    // The texture is multiplied by the lit diffuse colour, which is how one atlas cell can appear
    // in different palette colours.
    d.SetTextureStageState(0, TextureStageState::ColorArg1, gfx::TextureArg::Texture);
    d.SetTextureStageState(0, TextureStageState::ColorArg2, gfx::TextureArg::Diffuse);
    d.SetTextureStageState(0, TextureStageState::ColorOp, gfx::TextureOp::Modulate);
    d.SetTextureStageState(0, TextureStageState::AlphaArg1, gfx::TextureArg::Diffuse);
    d.SetTextureStageState(0, TextureStageState::AlphaOp, gfx::TextureOp::SelectArg1);
    // This makes the stage apply the Texture0 matrix to two coordinates. Without it the cell
    // matrices set in Part would have no effect.
    d.SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                           gfx::TextureTransformFlags::Count2);
}

// The rig of each kind. s scale, t clock, h hop, w swing, a tilt, p pulse; `moving` tells a
// bonus under way from one at rest (every showcase bonus), for the kinds with two poses.
void PaintRig(RigPainter& r, const CBonus& b, bool moving) {
    // Each product below acts from left to right: scale, then turns, then offset. An offset behind
    // a spin keeps the part in place, while a turn behind an offset carries the part round in a
    // circle.
    const float s = b.m_Scale, t = b.m_Clock, w = b.m_Swing, a = b.m_Tilt, p = b.m_Pulse;
    switch (b.m_ShownKind) {
        case BONUS_MISSILE:
            // The tilt applies to this part alone; subsets 3 and 4 below share the spin but not
            // the tilt, and sit one unit further along z.
            r.Part(S(s) * Y(a, -kHalfPi, 0) * Y(0, 0, -t), {{0, 1, 0, 1},
                                                            {2, 1, 0, 1},
                                                            {7, 1, 0, 1},
                                                            {1, 13, 0, 1},
                                                            {5, 3, 0, 1},
                                                            {6, 2, 0, 1},
                                                            {8, 5, 0, 1},
                                                            {9, 10, 0, 1},
                                                            {10, 15, 0, 1},
                                                            {11, 3, 0, 1},
                                                            {12, 3, 0, 1}});
            r.Part(S(s) * Y(0, -kHalfPi, 0) * Y(0, 0, -t) * T(0, 0, 1),
                   {{3, 14, 0, 1}, {4, 12, 0, 1}});
            break;
        case BONUS_TRIPLE:
            // The same two-part layout as the missile's, with the spin running the other way.
            r.Part(S(s) * Y(a, -kHalfPi, 0) * Y(0, 0, t), {{0, 1, 0, 1},
                                                           {2, 1, 0, 1},
                                                           {8, 1, 0, 1},
                                                           {1, 13, 0, 1},
                                                           {3, 4, 0, 1},
                                                           {6, 3, 0, 1},
                                                           {7, 2, 0, 1},
                                                           {9, 5, 0, 1},
                                                           {10, 15, 0, 1},
                                                           {12, 15, 0, 1},
                                                           {14, 15, 0, 1},
                                                           {11, 4, 0, 1},
                                                           {13, 10, 0, 1},
                                                           {15, 3, 0, 1}});
            r.Part(S(s) * Y(0, -kHalfPi, 0) * Y(0, 0, t) * T(0, 0, 1),
                   {{4, 14, 0, 1}, {5, 12, 0, 1}});
            break;
        case BONUS_MAGNET:
            // The two groups turn in opposite directions at the same speed, 1.5 times the clock.
            r.Part(S(s) * Y(0, 0, 1.5f * t) * T(0, 0, -3.5f),
                   {{0, 15}, {1, 3}, {2, 4}, {3, 1}, {6, 9}});
            r.Part(S(s) * Y(0, 0, -1.5f * t) * T(0, 0, -3.5f), {{4, 3}, {5, 4}});
            break;
        case BONUS_FIRE_BALL:
            r.Part(S(0.75f * s, 0.6f * s, 0.75f * s) * Y(1.5f * a, -kHalfPi, 0) *
                       Y(0, 0, 1.5f * t - kHalfPi) * T(0, 0, -2.1f),
                   {{0, 3, 0, 1}, {1, 1, 0, 1}, {2, 9, 0, 1}, {3, 15, 1, 7}});
            break;
        case BONUS_MACHINE_GUN:
            // Subsets 0 and 1 keep still; the second part spins with the clock and is slightly
            // smaller.
            r.Part(S(s) * Y(0, -kHalfPi, 0) * T(0, 0, 2.25f), {{0, 10, 0, 1}, {1, 15, 0, 1}});
            r.Part(S(0.85f * s) * Y(0, -kHalfPi, 0) * Y(0, 0, -t) * T(0, 0, 1.75f),
                   {{2, 1, 0, 1}, {3, 9, 0, 1}, {4, 15, 0, 1}, {5, 3, 0, 1}, {6, 5, 0, 1}});
            break;
        case BONUS_GUN:
            r.Part(
                S(0.85f * s, s, 0.85f * s) * Y(0, -kHalfPi, 0) * Y(0, 0, kHalfPi) * T(0, 0, 2.25f),
                {{0, 14, 0, 1}, {1, 10, 0, 1}, {2, 15, 0, 1}});
            // This part swings by six times the tilt about the resting angle of the first part, so
            // the two line up when the tilt is 0. A tilt of 0.1 turns it by 0.6 radians.
            r.Part(S(0.85f * s, s, 0.85f * s) * Y(0, -kHalfPi, 0) * Y(0, 0, 6.0f * a + kHalfPi) *
                       T(0, 0, 2.25f),
                   {{3, 9, 0, 1}, {4, 9, 0, 1}, {5, 3, 0, 1}});
            break;
        case BONUS_SMALL_BALL:
            // The middle part pulses in place, while the two side parts mirror each other about x
            // = 0. A swing of 0.25 puts them at -0.5 and 0.5, and at 0.75 they meet in the middle.
            r.Part(S(0.9f * p * s) * Y(0, -t, 0) * T(0, 0, -2), {{2, 1}, {3, 4}, {4, 15}});
            r.Part(S(0.75f * s) * Y(0, -t, 0) * T(w - 0.75f, 0, -2), {{0, 3}});
            r.Part(S(0.75f * s) * Y(0, -t, 0) * T(0.75f - w, 0, -2), {{1, 3}});
            break;
        case BONUS_LARGE_BALL:
            // This part has no turn of its own; subsets 2 and 3 spin around it at the same depth.
            r.Part(S(0.935f * s) * T(0, 0, -1.5f), {{0, 1}, {1, 10}, {4, 3}});
            r.Part(S(s) * Y(0, 0, -1.5f * t) * T(0, 0, -1.5f), {{2, 4}, {3, 15}});
            break;
        case BONUS_WIDER:
            // The halves get the same turns and opposite x offsets, so they move apart and
            // together symmetrically with the swing.
            r.Part(S(0.85f * s, s, s) * Y(0, -kHalfPi, 0) * Y(0, -t, 0) * T(w, 0, -2),
                   {{0, 1}, {1, 10}, {4, 4}});
            r.Part(S(0.85f * s, s, s) * Y(0, -kHalfPi, 0) * Y(0, -t, 0) * T(-w, 0, -2),
                   {{3, 1}, {2, 10}, {5, 4}});
            break;
        case BONUS_NARROWER: {
            // Scale and turns are shared by all three parts, so they tumble together and differ
            // just in their x offset. With a swing of 0.5 the outer two stand at -1 and 1.
            const Matrix L = S(0.8f * s, s, s) * Y(0, -kHalfPi, 0) * Y(0, t, 0);
            r.Part(L * T(0, 0, -2), {{0, 15}, {1, 4}});
            r.Part(L * T(w - 1.5f, 0, -2), {{2, 3}, {3, 1}});
            r.Part(L * T(1.5f - w, 0, -2), {{4, 3}, {5, 1}});
            break;
        }
        case BONUS_SPEED_UP: {
            // The turn comes after the offsets of 2.1 to either side, so the two copies circle the
            // centre opposite each other. Their own tilts of 5 * a have opposite signs, which
            // keeps them mirrored.
            const Matrix turn = Y(0, 0, 1.1f * t - kPi / 4.0f);
            r.Part(S(0.9f * s) * Y(0, 5.0f * a - kHalfPi, 0) * T(-2.1f, 0, -3) * turn,
                   {{3, 15, 3, 7}, {0, 0}, {1, 3}, {2, 14}});
            r.Part(S(0.9f * s) * Y(0, -kHalfPi - 5.0f * a, 0) * T(2.1f, 0, -3) * turn,
                   {{3, 15, 3, 7}, {0, 0}, {1, 3}, {2, 14}});
            break;
        }
        case BONUS_SPEED_DOWN:
            r.Part(S(0.85f * s, 0.85f * s, 0.95f * s) * Y(0, 2.0f * a - kHalfPi, 0) *
                       Y(0, 0, kPi - t) * T(0, 0, -2.75f),
                   {{0, 12, 2, 7}, {1, 10}, {2, 1}, {3, 1}});
            break;
        case BONUS_BOMBER:
            // The airplane subsets come first because DrawBonus starts this kind with the airplane
            // texture; one switch to the atlas is then enough for the whole model.
            r.Part(S(0.24f * s, 0.24f * s, 0.28f * s) * Y(2.0f * a, 0, 0) * T(0, 0, -0.25f),
                   {{0, 15, 0, 0, true},
                    {1, 15, 0, 0, true},
                    {3, 15, 0, 0, true},
                    {4, 15, 0, 0, true},
                    {2, 5, 1, 0},
                    {5, 3, 1, 0},
                    {6, 1, 1, 0}});
            break;
        case BONUS_LIFE:
            r.Part(S(0.9f * s, s, s) * Y(0, -kHalfPi, 0) * Y(0, -2.0f * t, 0) * T(0, 0, -0.75f),
                   {{0, 9}, {1, 1}, {2, 4}, {3, 3}});
            break;
        case BONUS_WAVE:
            r.Part(S(0.9f * s, s, s) * Y(0, -kHalfPi, 0) * Y(0, -2.0f * t, 0) * T(0, 0, -3),
                   {{0, 15}, {1, 1}, {2, 4}, {3, 3}, {4, 9}, {5, 5}});
            break;
        case BONUS_TOWERS:
            // The two groups turn against each other at different speeds, 2 and -0.75 times the
            // clock, so their relative position keeps changing.
            r.Part(S(1.25f * s) * Y(0, -kHalfPi, 0) * Y(0, 0, 2.0f * t) * T(0, 0, -0.75f),
                   {{0, 3}, {1, 1}, {2, 9}});
            r.Part(S(1.25f * s) * Y(0, -kHalfPi, 0) * Y(0, 0, -0.75f * t) * T(0, 0, -0.75f),
                   {{3, 4}, {4, 15}, {5, 10}});
            break;
        case BONUS_RANDOM: {
            r.Part(S(0.65f * s) * Y(0, 0, 0.75f * t) * T(0, 0, -1.75f), {{0, 15}, {1, 1}, {2, 3}});
            // The pulse is cut off below so that this subset does not shrink under 0.55: a pulse
            // of 0.8 would give 0.52 and becomes 0.55, while a pulse of 1 gives 0.65, the size of
            // the other subsets.
            const float k = std::max(0.65f * p, 0.55f);
            r.Part(S(k * s) * Y(0, 0, 0.75f * t) * T(0, 0, -1.75f), {{3, 9, 0, 1}});
            break;
        }
        case BONUS_MILLS:
            // Subset 0 has an extra roll of -4 times the clock in front of the shared turns. Both
            // parts use the same pulse and offset, so they stay together while it spins.
            r.Part(S(1.05f * p * s) * Y(0, -kHalfPi, -4.0f * t) * Y(0, 0, 1.5f * t) * T(0, 0, -3),
                   {{0, 15}});
            r.Part(S(1.05f * p * s) * Y(0, -kHalfPi, 0) * Y(0, 0, 1.5f * t) * T(0, 0, -3),
                   {{1, 1}, {2, 4}, {3, 3}});
            break;
        case BONUS_SCORE_1000:
            r.Part(S(s) * Y(0, -2.0f * t, 0),
                   {{0, 10, 0, 1}, {3, 3, 0, 1}, {1, 15, 0, 1}, {2, 4, 0, 1}, {4, 1, 0, 1}});
            break;
        case BONUS_NEXT:
            r.Part(S(0.9f * s, 0.65f * s, 0.9f * s) * Y(a, -kHalfPi, 0) * Y(0, 0, -1.5f * t) *
                       T(0, 0, -2.5f),
                   {{0, 1}, {1, 0}, {2, 9}});
            break;
        case BONUS_NORMAL_BALL:
            r.Part(S(0.75f * s, 0.65f * s, 0.75f * s) * Y(0, -kHalfPi, 0) *
                       Y(0, 0, -1.5f * t - kHalfPi) * T(0, 0, -2.1f),
                   {{3, 7, 0, 1}, {0, 1, 0, 1}, {2, 8, 0, 1}, {1, 15, 0, 7}});
            break;
        case BONUS_CURVE_BALL: {
            // At rest the model is pitched by 0.32 pi, about 58 degrees; under way it gets no
            // extra turn.
            const Matrix Q = moving ? Identity() : Y(0, 0.32f * kPi, 0);
            // The yaw of 0.075 pi (13.5 degrees) stands between two equal spins, so the model
            // spins about its own axis while that axis itself circles, which gives a wobble.
            r.Part(S(1.1f * s, 1.1f * s, s) * Y(0, 0, -1.5f * t) * Y(0.075f * kPi, 0, 0) *
                       Y(0, 0, -1.5f * t) * Q * T(0, 0, -2),
                   {{0, 3}, {1, 4}, {2, 1}, {3, 10}});
            break;
        }
        case BONUS_SHIELD: {
            // Q stands behind the spin, so it sets the direction of the spin axis: a quarter turn
            // under way, a shallower pitch of 32.4 degrees with a slight roll at rest.
            const Matrix Q = moving ? Y(0, -kHalfPi, 0) : Y(0, -0.18f * kPi, -0.0125f * kPi);
            r.Part(S(0.8f * s, 0.8f * s, 0.75f * s) * Y(kHalfPi - 1.5f * t, 0, 0) * Q *
                       T(0, 0, -2.25f),
                   {{0, 15}, {1, 4}, {2, 10}, {3, 7}});
            break;
        }
        case BONUS_SCORE_2000:
            r.Part(S(0.85f * s, 0.85f * s, 0.8f * s) * Y(0, 0.4f * kPi - 2.0f * t, 0) *
                       Y(0, -kHalfPi, 0) * T(0, 0, -1.5f),
                   {{0, 2}, {1, 1, 1, 0}, {2, 3, 1, 0}});
            break;
        case BONUS_SCORE_3000:
            // Matrix and cells equal those of the 2000-point kind; the paints differ in subset 2,
            // which takes palette colour 4 instead of 3.
            r.Part(S(0.85f * s, 0.85f * s, 0.8f * s) * Y(0, 0.4f * kPi - 2.0f * t, 0) *
                       Y(0, -kHalfPi, 0) * T(0, 0, -1.5f),
                   {{0, 2}, {1, 1, 1, 0}, {2, 4, 1, 0}});
            break;
        case BONUS_DOUBLE_BALL: {
            const Matrix Q = moving ? Y(0, -kHalfPi, 0) : Y(0, -0.18f * kPi, 0.005f * kPi);
            r.Part(S(1.1f * s) * Y(-2.0f * t, 0, 0) * Q * T(0, 0, -3.5f), {{0, 15, 1, 0},
                                                                           {1, 10, 1, 0},
                                                                           {2, 2, 1, 0},
                                                                           {3, 3, 1, 0},
                                                                           {4, 1, 1, 0},
                                                                           {5, 4, 1, 0},
                                                                           {6, 15, 1, 0},
                                                                           {7, 3, 1, 0}});
            break;
        }
        case BONUS_HEXAGON: {
            const Matrix Q = moving ? Y(0, -kHalfPi, 0) : Y(0, -0.18f * kPi, 0.0125f * kPi);
            r.Part(S(0.725f * s) * Y(1.75f * t, 0, 0) * Q * T(0, 0, -3),
                   {{0, 15, 1, 0}, {1, 4, 1, 0}, {2, 3, 1, 0}});
            break;
        }
        case BONUS_ION_CANNON: {
            // The spin is part of Q in both poses, so a resting bonus turns too; the pose at rest
            // adds a pitch of 0.45 pi.
            const Matrix Q = moving ? Y(0, 0, 1.5f * t) : Y(0, 0.45f * kPi, 1.5f * t);
            r.Part(S(0.9f * s) * Y(0, -0.15f * kPi, 0) * Q * T(0, 0, -2.5f), {{0, 4, 1, 0},
                                                                              {1, 15, 1, 0},
                                                                              {2, 3, 1, 0},
                                                                              {3, 10, 1, 0},
                                                                              {4, 4, 1, 0},
                                                                              {5, 15, 1, 0}});
            break;
        }
        case BONUS_BATTERY: {
            const Matrix Q = moving ? Identity() : Y(0, 0.3f * kPi, 0.0125f * kPi);
            r.Part(S(0.85f * s) * Y(0, 0, 1.5f * t) * Q * T(0, 0, -0.5f), {{0, 3, 1, 0},
                                                                           {3, 3, 1, 0},
                                                                           {1, 4, 1, 0},
                                                                           {4, 4, 1, 0},
                                                                           {2, 15, 1, 0},
                                                                           {5, 15, 1, 0}});
            break;
        }
        // All 29 kinds have a case above. A kind added to the catalogue without a rig would end
        // here and draw nothing.
        default:
            break;
    }
}

}  // namespace

// Draws one bonus with the pass states already set by the caller. The scene rotation is taken by
// value because a fixed bonus replaces it with the identity.
void CBonusManager::DrawBonus(gfx::Device* device, const CBonus& bonus, Matrix sceneRotation) {
    // The kind is checked before it selects a model, so a value of 29 or more draws nothing.
    if (device == nullptr || bonus.m_ShownKind >= kBonusKindCount) return;
    const bool fixed = bonus.m_State == BONUS_FIXED;
    const bool moving = bonus.m_Speed != 0.0f;
    // A showcase bonus ignores the scene's turn and is tipped back to show its top; kind 18 has
    // its own pose and the kinds from 21 on carry theirs inside their rigs.
    Matrix pose = fixed ? Y(0, kShowcasePitch, 0) : Identity();
    if (fixed) sceneRotation = Identity();
    // These two lines overwrite the pose chosen above, so they must stay behind it. At rest, kind
    // 18 gets a yaw of -2.25 degrees in place of the tip.
    if (bonus.m_ShownKind == BONUS_SCORE_1000) pose = moving ? Identity() : Y(-0.0125f * kPi, 0, 0);
    if (bonus.m_ShownKind > BONUS_NORMAL_BALL) pose = Identity();

    // The hop acts first and so runs along the bonus's own z axis, tipped together with its pose.
    // The scene rotation comes last, after the move to the field position, so the bonus swings
    // round the scene's origin with everything else.
    const Matrix placement = T(0, 0, -bonus.m_Hop) * pose *
                             T(bonus.m_Position[0], bonus.m_Position[1], bonus.m_Position[2]) *
                             sceneRotation;
    // Should match the first subset the kind paints, otherwise Part has to switch textures
    // straight away.
    gfx::Texture* first =
        bonus.m_ShownKind == BONUS_BOMBER ? g_Font.m_pAirplane.get() : g_Font.m_pAtlas1.get();
    RigPainter painter(*device, m_Models, m_Palette, ModelOfKind(bonus.m_ShownKind), placement,
                       first);
    PaintRig(painter, bonus, moving);
}

void CBonusManager::Render(gfx::Device* device) {
    if (device == nullptr) return;
    SetBonusPassStates(*device);
    // The rotation is computed once, so every bonus in the pass is turned by the same angles.
    const Matrix G = SceneRotation();
    for (auto* node = m_List.head; node != nullptr; node = node->next) {
        DrawBonus(device, *node->element, G);
        // Unbinding is harmless to the next bonus, because each one builds a new RigPainter that
        // binds its first texture again.
        device->SetTexture(0, nullptr);
    }
    // Switched off again so that later drawing on stage 0 does not have its coordinates moved into
    // the last atlas cell.
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                 gfx::TextureTransformFlags::Disable);
    device->SetRenderState(RenderState::SpecularEnable, 0u);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0u);
}

// Draws the bonuses of one kind from this manager's list at the given place and size. The kind
// must already be in the list; if it is not, nothing is drawn, though the render states still
// change.
void CBonusManager::RenderShowcase(gfx::Device* device, float x, float y, float z, int kind,
                                   float scale) {
    if (device == nullptr) return;
    SetBonusPassStates(*device);
    for (auto* node = m_List.head; node != nullptr; node = node->next) {
        CBonus& bonus = *node->element;
        // The match is on m_Kind, while DrawBonus picks the model by m_ShownKind, so the two can
        // differ for the same bonus.
        if (bonus.m_Kind != kind) continue;
        // Position and scale are written into the bonus itself and remain after the call, so a
        // caller has to pass them anew for each place it draws.
        bonus.m_Position = {x, y, z};
        bonus.m_Scale = scale;
        // The identity stands for the scene rotation, so mouse look does not turn showcase
        // pictures.
        DrawBonus(device, bonus, Identity());
        device->SetTexture(0, nullptr);
    }
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                 gfx::TextureTransformFlags::Disable);
    device->SetRenderState(RenderState::SpecularEnable, 0u);
}
