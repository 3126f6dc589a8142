// The drawing of the machine's flying objects, the help-page pictures of some of them and of a
// parachute box, and the super shot's rings. Every world matrix is the object's local matrices,
// then the translation to its place, then the scene rotation.

#include <array>
#include <cmath>

#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/field.h"
#include "field/scene_models.h"
#include "framework/font.h"
#include "game/scene_camera.h"
#include "machine/bonus_manager.h"
#include "machine/machine.h"

namespace {

using gfx::RenderState;
using gfx::TextureStageState;
using math::Matrix;

constexpr int32_t kBoxMesh = 61;  // of the block meshes

// The models and colour materials are the machine's.
CMeshList& Models() {
    return g_Machine.m_Models;
}

// Returns a copy, so the wave and the ion beam can change its colour and alpha without touching
// the machine's own material. The index is not checked.
gfx::Material MachineMaterial(int index) {
    return g_Machine.m_Materials[static_cast<std::size_t>(index)];
}

// The mill is coloured from the falling bonuses' palette.
const gfx::Material& Palette(int index) {
    return g_Bonuses.m_Palette[static_cast<std::size_t>(index)];
}
// Palette entries by number: 1 is yellow, 3 red, 4 blue and 15 white.
constexpr int kP1 = 1, kP3 = 3, kP4 = 4, kP15 = 15;

Matrix Ypr(float yaw, float pitch, float roll) {
    return math::YawPitchRoll(yaw, pitch, roll);
}
Matrix Yaw(float a) {
    return Ypr(a, 0.0f, 0.0f);
}
Matrix Pitch(float a) {
    return Ypr(0.0f, a, 0.0f);
}
Matrix Roll(float a) {
    return Ypr(0.0f, 0.0f, a);
}
Matrix Tr(float x, float y, float z) {
    return math::Translation(x, y, z);
}
Matrix Sc(float x, float y, float z) {
    return math::Scaling(x, y, z);
}

// Sets the material before the subset, since the mesh is drawn with whatever the device holds.
// Texture, world matrix and blending are left to the caller and must be set beforehand.
void Draw(gfx::Device& device, int32_t model, uint32_t subset, const gfx::Material& material) {
    device.SetMaterial(material);
    Models().DrawSubset(model, subset);
}

void SetWorld(gfx::Device& device, const Matrix& world) {
    device.SetTransform(gfx::TransformType::World, world);
}

void SetTextureTransformFlags(gfx::Device& device, gfx::TextureTransformFlags flags) {
    device.SetTextureStageState(0, TextureStageState::TextureTransformFlags, flags);
}

// No texture, unfiltered, stage 0 = texture x diffuse.
void SetObjectStates(gfx::Device& device) {
    device.SetTexture(0, nullptr);
    device.SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::TextureFilter::None);
    device.SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::TextureFilter::None);
    device.SetTextureStageState(0, TextureStageState::ColorOp, gfx::TextureOp::Modulate);
    device.SetTextureStageState(0, TextureStageState::ColorArg1, gfx::TextureArg::Texture);
    device.SetTextureStageState(0, TextureStageState::ColorArg2, gfx::TextureArg::Diffuse);
}

// Additive, see-through glow that does not write depth: the wave and the ion beam.
void SetGlowStates(gfx::Device& device) {
    device.SetTextureStageState(0, TextureStageState::ColorOp, gfx::TextureOp::Modulate);
    device.SetTextureStageState(0, TextureStageState::AlphaOp, gfx::TextureOp::Modulate);
    device.SetTextureStageState(0, TextureStageState::AlphaArg1, gfx::TextureArg::Texture);
    device.SetTextureStageState(0, TextureStageState::AlphaArg2, gfx::TextureArg::Diffuse);
    device.SetTextureStageState(1, TextureStageState::ColorOp, gfx::TextureOp::Disable);
    device.SetTextureStageState(1, TextureStageState::AlphaOp, gfx::TextureOp::Disable);
    device.SetRenderState(RenderState::ZWriteEnable, 0);
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    // The source is weighted by its alpha and added to what is already there, so overlapping
    // copies grow brighter and an alpha of 0 adds nothing.
    device.SetRenderState(RenderState::DestBlend, gfx::Blend::One);
}

// Puts back depth writing and blending. The texture stage settings stay as the glow left them.
void EndGlowStates(gfx::Device& device) {
    device.SetRenderState(RenderState::ZWriteEnable, 1);
    device.SetRenderState(RenderState::AlphaBlendEnable, 0);
}

// Sets the alpha of both colours, leaving red, green and blue as they are.
void WithAlpha(gfx::Material& m, float alpha) {
    m.Diffuse.a = alpha;
    m.Ambient.a = alpha;
}

// The mill: the blades (subset 0) turn by `bladeRoll`, the hub does not; atlas cell (0, 0).
void DrawMill(gfx::Device& device, const Matrix& pre, const Matrix& post, float bladeRoll) {
    // The texture transform has to be on for the atlas cell to take effect. It is turned off and
    // the texture unbound at the end, because the objects that follow in the list expect to be
    // drawn untextured.
    SetTextureTransformFlags(device, gfx::TextureTransformFlags::Count2);
    device.SetTexture(0, g_Font.m_pAtlas1.get());
    g_Font.SetTextureCell(0.125f, 0.0f, 0.0f);
    // The roll stands between `pre` and `post`, so the blades turn about the model's own axis
    // before the mill is moved to its place.
    SetWorld(device, pre * Roll(bladeRoll) * post);
    Draw(device, MODEL_MILL, 0, Palette(kP15));
    SetWorld(device, pre * post);
    Draw(device, MODEL_MILL, 1, Palette(kP1));
    Draw(device, MODEL_MILL, 2, Palette(kP4));
    Draw(device, MODEL_MILL, 3, Palette(kP3));
    device.SetTexture(0, nullptr);
    SetTextureTransformFlags(device, gfx::TextureTransformFlags::Disable);
}

// The bomber with its world matrix.
void DrawBomber(gfx::Device& device, const Matrix& world) {
    SetTextureTransformFlags(device, gfx::TextureTransformFlags::Disable);
    SetWorld(device, world);
    const gfx::Material white = MachineMaterial(19);
    device.SetTexture(0, g_Font.m_pAirplane.get());
    Draw(device, MODEL_AIRPLANE, 0, white);
    Draw(device, MODEL_AIRPLANE, 1, white);
    device.SetTexture(0, g_Font.m_pCabin.get());
    Draw(device, MODEL_AIRPLANE, 2, white);
    // The last two parts are plain coloured, so the texture goes first. This also leaves the stage
    // untextured for the next object.
    device.SetTexture(0, nullptr);
    Draw(device, MODEL_AIRPLANE, 3, MachineMaterial(20));
    Draw(device, MODEL_AIRPLANE, 4, MachineMaterial(22));
}

// Binds no texture itself and relies on the untextured state set by SetObjectStates and kept by
// the other draw helpers.
void DrawBomb(gfx::Device& device, const Matrix& world) {
    SetWorld(device, world);
    Draw(device, MODEL_BOMB, 1, MachineMaterial(20));
    Draw(device, MODEL_BOMB, 0, MachineMaterial(23));
}

// The block-dropping plane: the body turned by the sway and rolled by its heading, then its two
// propellers, which spin by `spin` about their own axes 13 to either side of the centre.
void DrawPlane(gfx::Device& device, const Matrix& pre, float sway, const Matrix& heading,
               const Matrix& post, float spin) {
    SetTextureTransformFlags(device, gfx::TextureTransformFlags::Disable);
    // The sway turns the body about its long axis while that still lies along y. Only then does
    // the heading roll it into the flight direction; the other way round, the plane would sway
    // about a fixed axis of the field.
    SetWorld(device, pre * Yaw(sway) * heading * post);
    const gfx::Material white = MachineMaterial(19);
    device.SetTexture(0, g_Font.m_pAirplane.get());
    for (uint32_t s : {1u, 2u, 6u, 7u, 9u, 10u})
        Draw(device, MODEL_AIRPLANE_1, s, white);
    device.SetTexture(0, g_Font.m_pCabin.get());
    Draw(device, MODEL_AIRPLANE_1, 8, white);
    device.SetTexture(0, nullptr);
    Draw(device, MODEL_AIRPLANE_1, 0, white);
    Draw(device, MODEL_AIRPLANE_1, 4, white);
    Draw(device, MODEL_AIRPLANE_1, 3, MachineMaterial(22));
    const gfx::Material red = MachineMaterial(20);
    for (float side : {-13.0f, 13.0f}) {
        // Read from the left: the propeller spins at the origin, moves 13 to its side, sways with
        // the body, moves forward to y = -17.5 and then follows the same heading and placement as
        // the body. Spinning after the sideways move would make it circle the plane's centre.
        SetWorld(device, pre * Yaw(spin) * Tr(side, 0.0f, 0.0f) * Yaw(sway) *
                             Tr(0.0f, -17.5f, -2.5f) * heading * post);
        Draw(device, MODEL_AIRPLANE_1, 5, red);
    }
}

// The roll of a bomber or plane along its flight.
float Heading(const CFlyingObject& o) {
    // Rounding can push a unit vector's component slightly past 1, where asin gives no number; the
    // clamp prevents that.
    const float climb = std::asin(std::clamp(o.m_Direction[1], -1.0f, 1.0f));
    const float halfPi = CMachine::kPi / 2.0f;
    // The models point along negative y, hence the quarter turn. Level flight to the right has
    // climb 0 and rolls by +90 degrees, level flight to the left by -90. For the direction (0.6,
    // 0.8) the climb is about 53 degrees and the roll about 143. A side of 0, a purely vertical
    // flight, takes the second branch and still points the right way: 0 degrees for down, -180 for
    // up.
    return o.m_Side > 0.0f ? climb + halfPi : -climb - halfPi;
}

}  // namespace

void CMachine::RenderFlyingObjects() {
    gfx::Device* pDevice = SceneDevice();
    if (pDevice == nullptr) return;
    gfx::Device& device = *pDevice;
    const Matrix R = SceneRotation();
    const Matrix I = math::MatrixIdentity();
    // A field with a half width of 63 gives 1. The wave is stretched by this factor so that its
    // width follows the field's: at a half width of 31.5 it is drawn half as wide.
    const float fieldScale = g_Field.m_HalfWidth / 63.0f;

    device.SetRenderState(RenderState::SpecularEnable, 1);
    SetObjectStates(device);

    for (auto* node = m_FlyingObjects.head; node != nullptr; node = node->next) {
        CFlyingObject& o = *node->element;
        const Matrix post = Tr(o.m_Position[0], o.m_Position[1], o.m_Position[2]) * R;
        // Missile, shell and bullet are drawn with this matrix as it is. The other types replace
        // it with their own.
        SetWorld(device, post);
        switch (o.m_Type) {
            case FLYING_MISSILE:
                Draw(device, MODEL_SINGLE_MISSILE, 0, MachineMaterial(6));
                Draw(device, MODEL_SINGLE_MISSILE, 1, MachineMaterial(6));
                Draw(device, MODEL_SINGLE_MISSILE, 2, MachineMaterial(18));
                break;
            case FLYING_SHELL:
                Draw(device, MODEL_SHELL, 0, MachineMaterial(18));
                break;
            case FLYING_BULLET:
                Draw(device, MODEL_BULLET, 0, MachineMaterial(10));
                break;
            case FLYING_MILL:
                // The angle comes straight from the object's age, ten radians per second, so no
                // separate rotation has to be stored.
                DrawMill(device, I, post, -10.0f * o.m_Age);
                break;
            case FLYING_BOMBER:
                DrawBomber(device, Yaw(m_SwayAngle) * Roll(Heading(o)) * post);
                break;
            case FLYING_BOMB: {
                // It tips over while it grows.
                const math::Vec3 axis{-1.0f, 0.0f, 0.0f};
                Matrix tip;
                // Despite its name, m_BombScale sets an angle here and not a size: 0 leaves the
                // model upright as loaded, 0.5 tips it by 45 degrees and 1 by 90. The heading is
                // applied after the tip.
                math::MatrixRotationAxis(&tip, &axis, o.m_BombScale * kPi / 2.0f);
                DrawBomb(device, tip * Roll(o.m_BombHeading) * post);
                break;
            }
            case FLYING_WAVE: {
                SetGlowStates(device);
                // The clamp is written back to the object, the one change this drawing pass makes
                // to a flying object. It keeps the alpha below within 0 to 1.
                o.m_PulseA = std::clamp(o.m_PulseA, 0.0f, 1.0f);
                constexpr std::array<float, 5> kFade{1.0f, 0.5f, 0.35f, 0.2f, 0.1f};
                gfx::Material m = MachineMaterial(24);
                // Five copies, the later ones trailing further behind the faster it rises.
                for (int i = 0; i < 5; ++i) {
                    // The shift comes after the scaling, so it is in world units. At a speed of 50
                    // each copy lies 0.5 behind the one before it and the last one 2 behind the
                    // first. m_Bob moves all five together.
                    SetWorld(device,
                             Sc(2.0f * fieldScale, 2.0f, 1.0f) *
                                 Tr(0.0f, m_Bob - 0.01f * static_cast<float>(i) * o.m_Speed, 0.0f) *
                                 post);
                    WithAlpha(m, o.m_PulseA * kFade[static_cast<std::size_t>(i)]);
                    Draw(device, MODEL_LINE, 0, m);
                }
                // Must come before the next object, which may be opaque.
                EndGlowStates(device);
                break;
            }
            case FLYING_PLANE: {
                DrawPlane(device, I, m_SwayAngle, Roll(Heading(o)), post, 40.0f * o.m_Age);
                break;
            }
            case FLYING_ION_BEAM: {
                SetGlowStates(device);
                const float a = o.m_PulseA;
                gfx::Material m = MachineMaterial(30);
                // The pulse moves the colour from green to blue while raising the alpha: at 0.25
                // green is 0.75, blue 0.25 and alpha 0.25. Red stays as the material has it.
                m.Diffuse.g = m.Ambient.g = 1.0f - a;
                m.Diffuse.b = m.Ambient.b = a;
                WithAlpha(m, a);
                const float age = o.m_IonAge;
                // m_Side holds a state number for the beam, set to whole values, so the exact
                // comparison works.
                if (o.m_Side == 2.0f) {
                    // The core while the beam still rises.
                    SetWorld(device, Pitch(-kPi / 2.0f) * Roll(2.5f * age + kPi / 8.0f) * post);
                    Draw(device, MODEL_BEAM, 0, m);
                    // A second, narrower core, an eighth of pi apart from the first and turning at
                    // the same rate. It is drawn twice because additive blending then counts its
                    // light twice.
                    SetWorld(device,
                             Sc(0.75f, 1.0f, 0.75f) * Pitch(-kPi / 2.0f) * Roll(2.5f * age) * post);
                    Draw(device, MODEL_BEAM, 0, m);
                    Draw(device, MODEL_BEAM, 0, m);
                }
                // The discs keep the colour just mixed but fade with the second pulse,
                // independently of the core.
                WithAlpha(m, o.m_PulseB);
                device.SetMaterial(m);
                // The widening discs.
                for (int k = 1; k <= 5; ++k) {
                    const float kf = static_cast<float>(k);
                    // The model's y axis is its thickness and is turned to lie along z, so the
                    // discs spread in the plane of the field. Larger ones are thinner: at an age
                    // of 0.5 the first is scaled by 0.5 with thickness 0.005, the fifth by 2.5
                    // with 0.001. Each is drawn twice for brightness.
                    SetWorld(device, Sc(kf * age, 0.006f - 0.001f * kf, kf * age) *
                                         Pitch(-kPi / 2.0f) * Roll(50.0f * age) * post);
                    Draw(device, MODEL_BEAM, 1, m);
                    Draw(device, MODEL_BEAM, 1, m);
                }
                EndGlowStates(device);
                break;
            }
            default:
                break;
        }
    }
    device.SetRenderState(RenderState::SpecularEnable, 0);
}

// Draws a picture at a given place and scale without needing an object in m_FlyingObjects. `type`
// takes the flying object numbers, except that FLYING_ION_BEAM stands for the parachute box; types
// without a case draw nothing.
void CMachine::RenderObjectModel(float x, float y, float z, int type, float scale,
                                 float /*unused*/) {
    gfx::Device* pDevice = SceneDevice();
    if (pDevice == nullptr) return;
    gfx::Device& device = *pDevice;
    const Matrix pre = Sc(scale, scale, scale);
    const Matrix post = Tr(x, y, z) * SceneRotation();
    // A picture has no age of its own, so mill and propellers turn by this clock instead.
    const float c = m_PictureClock;

    device.SetRenderState(RenderState::CullMode, gfx::Cull::CCW);
    device.SetRenderState(RenderState::SpecularEnable, 0);
    SetObjectStates(device);
    switch (type) {
        case FLYING_MILL:
            DrawMill(device, pre, post, -5.0f * c);
            break;
        case FLYING_BOMBER:
            DrawBomber(device, pre * Yaw(m_SwayAngle) * post);
            break;
        case FLYING_BOMB:
            DrawBomb(device, pre * post);
            break;
        case FLYING_PLANE:
            // No heading is applied, so the plane keeps the direction its model has, along
            // negative y.
            DrawPlane(device, pre, m_SwayAngle, math::MatrixIdentity(), post, 40.0f * c);
            break;
        case FLYING_ION_BEAM: {
            // The parachute box: the box block's mesh, and the parachute swinging above it.
            SetTextureTransformFlags(device, gfx::TextureTransformFlags::Count2);
            device.SetTexture(0, g_Font.m_pAtlas1.get());
            SetWorld(device, pre * post);
            device.SetMaterial(MachineMaterial(19));
            g_Font.SetTextureCell(0.125f, 4.0f, 7.0f);
            g_GameBlockField.m_Meshes.DrawSubset(kBoxMesh, 0);
            const float a = m_SwayAngle;
            SetWorld(device, pre * Pitch(-kPi / 2.0f) * Ypr(0.0f, 2.0f * a, 2.0f * a + kPi / 2.0f) *
                                 Tr(0.0f, 0.0f, -3.25f) * post);
            // The atlas is still bound from the box, so just the cell changes. Without this the
            // parachute would show the box's cell.
            g_Font.SetTextureCell(0.125f, 0.0f, 0.0f);
            Draw(device, MODEL_PARACHUTE, 0, MachineMaterial(19));
            Draw(device, MODEL_PARACHUTE, 3, MachineMaterial(19));
            Draw(device, MODEL_PARACHUTE, 1, MachineMaterial(20));
            Draw(device, MODEL_PARACHUTE, 2, MachineMaterial(27));
            Draw(device, MODEL_PARACHUTE, 4, MachineMaterial(28));
            break;
        }
        default:
            break;
    }
    device.SetRenderState(RenderState::SpecularEnable, 0);
    SetTextureTransformFlags(device, gfx::TextureTransformFlags::Disable);
}

void CMachine::RenderSuperShot(float frameTime) {
    // With no shake under way the fade, the rings and the bursts are all skipped.
    if (m_ShakeCount == 0) return;
    // The fade runs by frame time and stops at 0, so a ring starting at alpha 1 is gone after
    // about 1.2 seconds. It stands outside the device check and goes on when nothing can be drawn.
    m_SuperShotRingAlpha = std::max(m_SuperShotRingAlpha - 0.85f * frameTime, 0.0f);

    if (gfx::Device* device = SceneDevice(); device != nullptr) {
        const float c = m_ShakeClock;
        const math::Vec3& o = m_SuperShotOrigin;
        const Matrix post = Tr(o[0], o[1] - 11.0f, o[2] - 1.5f) * SceneRotation();
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        device->SetRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
        // Ordinary transparency, not the additive glow of the wave: the rings cover what is behind
        // them in proportion to their alpha.
        device->SetRenderState(RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
        gfx::Material m;
        m.Diffuse = m.Ambient = gfx::ColorValue{0.0f, 1.0f, 1.0f, m_SuperShotRingAlpha};
        device->SetMaterial(m);
        // Equal factors in x and y keep this cyan ring round while it grows with the shake clock;
        // at a clock of 0.5 both are 4.
        SetWorld(*device, Sc(8.0f * c, 8.0f * c, 1.0f) * post);
        Models().DrawSubset(MODEL_RINGS, 0);
        m.Diffuse = m.Ambient = gfx::ColorValue{1.0f, 1.0f, 0.0f, m_SuperShotRingAlpha};
        device->SetMaterial(m);
        // Two yellow ellipses, one wide and one tall, turn together as a cross. The stretch comes
        // before the roll, so the long axis turns with the ring; at a clock of 0.5 this one is
        // scaled 3.5 by 1.5 and rolled by 4 radians.
        SetWorld(*device, Sc(7.0f * c, 3.0f * c, 1.0f) * Roll(8.0f * c) * post);
        Models().DrawSubset(MODEL_RINGS, 0);
        SetWorld(*device, Sc(3.0f * c, 7.0f * c, 1.0f) * Roll(8.0f * c) * post);
        Models().DrawSubset(MODEL_RINGS, 0);
        device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    }
    // Runs after the rings and also without a device.
    PlaceSuperShotBursts();
}
