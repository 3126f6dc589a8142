// The drawing of the flying objects, the help-page pictures and the super shot's rings on the
// recording device: which model subsets are drawn, in which order, with which material, texture
// and world matrix (local matrices, then the translation, then the scene rotation).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "field/field.h"
#include "game/scene_camera.h"
#include "machine/bonus_manager.h"
#include "machine/machine.h"
#include "platform/os/paths.h"
#include "unit/scene/scene_fixture.h"

namespace {

using math::Matrix;
using scenetest::Drawn;
using scenetest::ExpectMatrixNear;
using scenetest::kBlockList;
using scenetest::kSceneList;

// Draws flying objects into a recording device and compares each draw with an expected list and an
// expected world matrix. Add puts an object straight into the machine's list, the test sets the
// fields that drive its look, and Render clears the recording, draws the list and returns the
// draws. Help pictures and super shot rings are drawn by calls of their own, which take their time
// from clocks in the machine. Results are read by index, so the order of draws is part of what is
// checked. Expected matrices are products in which the leftmost factor acts on the model first, so
// swapping two factors changes the result.
const std::string kAtlas = "graphics//textures//bt_1.jpg";
const std::string kAirplane = "graphics\\textures\\airplane.jpg";
const std::string kCabin = "graphics\\textures\\cabin.jpg";

// The parameters are yaw, pitch and roll in radians, not axes: Ypr(a, 0, 0) turns about the y
// axis, Ypr(0, a, 0) about x and Ypr(0, 0, a) about z.
Matrix Ypr(float y, float p, float r) {
    Matrix m;
    math::MatrixRotationYawPitchRoll(&m, y, p, r);
    return m;
}
Matrix Tr(float x, float y, float z) {
    Matrix m;
    math::MatrixTranslation(&m, x, y, z);
    return m;
}
Matrix Sc(float x, float y, float z) {
    Matrix m;
    math::MatrixScaling(&m, x, y, z);
    return m;
}

// The diffuse colour of a material as ARGB, rounded.
uint32_t DiffuseArgb(const gfx::Material& m) {
    // Rounding matters because a channel such as 34 / 255 may come back from the multiplication as
    // slightly less than 34, which a plain cast would cut to 33.
    const auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)); };
    return byte(m.Diffuse.a) << 24 | byte(m.Diffuse.r) << 16 | byte(m.Diffuse.g) << 8 |
           byte(m.Diffuse.b);
}

// One expected draw: the model's number in the scene list, the subset of its mesh, the diffuse
// colour as ARGB and the texture path, empty for a draw without a texture.
struct Part {
    int id;
    int subset;
    uint32_t colour;
    std::string texture;
};

class FlyingDrawing : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        g_Field.LayoutFromSize(10, 10);  // W 62
        // The plane has eleven parts.
        scratch.Write(os::NormalizePath(kSceneModelFiles[23]),
                      scenetest::TaggedModelFile(kSceneList, 23, 12));
        // Loading reads the model files, so the plane's file has to be written before this. The
        // colour materials must also be ready before anything is drawn, and the recording is
        // cleared last to drop whatever the setup itself recorded.
        ASSERT_TRUE(g_Machine.LoadModels());
        g_Bonuses.InitColourMaterials();
        device.ClearRecording();
    }

    // Creates the object on the heap and hands the pointer to the machine's list; the test keeps
    // it just to set further fields. The default direction points straight up.
    CFlyingObject* Add(int type, math::Vec3 position, math::Vec3 direction = {0, 1, 0}) {
        auto* o = new CFlyingObject;
        o->m_Type = type;
        o->m_Position = position;
        o->m_Direction = direction;
        g_Machine.m_FlyingObjects.AppendElement(o);
        return o;
    }

    // Clearing first means the result holds this one pass, so a test can change a field and render
    // the same object again.
    std::vector<Drawn> Render() {
        device.ClearRecording();
        g_Machine.RenderFlyingObjects();
        return Draws();
    }

    // Compares all but the world matrix, which each test checks itself. The count is asserted
    // first, so a short recording leaves this helper before the loop indexes past its end.
    static void ExpectParts(const std::vector<Drawn>& d, const std::vector<Part>& parts) {
        ASSERT_EQ(d.size(), parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(d[i].list, kSceneList);
            EXPECT_EQ(d[i].id, parts[i].id);
            EXPECT_EQ(d[i].subset, parts[i].subset);
            EXPECT_EQ(DiffuseArgb(d[i].material), parts[i].colour);
            EXPECT_EQ(d[i].texture, parts[i].texture);
        }
    }
};

// These three carry no turn or scale of their own: the world matrix is just the translation
// followed by the scene rotation, the same for each subset.
TEST_F(FlyingDrawing, MissileShellAndBulletAtTheirPlaceInTheSceneRotation) {
    const math::Vec3 at{4.0f, -10.0f, -2.0f};
    struct Case {
        int type;
        std::vector<Part> parts;
    };
    const Case cases[] = {
        {FLYING_MISSILE,
         {{16, 0, 0xFFFF2200, ""}, {16, 1, 0xFFFF2200, ""}, {16, 2, 0xFFFFFFFF, ""}}},
        {FLYING_SHELL, {{17, 0, 0xFFFFFFFF, ""}}},
        {FLYING_BULLET, {{18, 0, 0xFFFFFF00, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Removes the object of the case before, which would otherwise be drawn as well and spoil
        // the count.
        g_Machine.m_FlyingObjects.Clear();
        Add(c.type, at);
        const auto d = Render();
        ExpectParts(d, c.parts);
        for (const Drawn& r : d) {
            ExpectMatrixNear(r.world, Tr(at[0], at[1], at[2]) * SceneRotation(), "world");
            EXPECT_TRUE(r.state.IsOn(gfx::RenderState::SpecularEnable));
            EXPECT_EQ(r.state.Get(0, gfx::SamplerState::MinFilter),
                      static_cast<uint32_t>(gfx::TextureFilter::None));
        }
    }
    // The state stored with a draw is the one in force at that draw, while device.State() is what
    // the pass leaves behind for the next drawing code.
    EXPECT_FALSE(device.State().IsOn(gfx::RenderState::SpecularEnable)) << "off afterwards";
}

TEST_F(FlyingDrawing, TheMillsBladesTurnOnTheAtlasAndItsHubStands) {
    CFlyingObject* mill = Add(FLYING_MILL, {1.0f, 2.0f, -6.0f});
    // The blades turn backwards at 10 radians per second of age, so 0.3 s gives a roll of -3.0.
    // The other three subsets ignore the age.
    mill->m_Age = 0.3f;
    const auto d = Render();
    ExpectParts(d, {{19, 0, 0xFFFFFFFF, kAtlas},
                    {19, 1, 0xFFFFFF00, kAtlas},
                    {19, 2, 0xFF0000FF, kAtlas},
                    {19, 3, 0xFFFF0000, kAtlas}});
    const Matrix post = Tr(1.0f, 2.0f, -6.0f) * SceneRotation();
    ExpectMatrixNear(d[0].world, Ypr(0, 0, -3.0f) * post, "blades");
    for (int i = 1; i < 4; ++i)
        ExpectMatrixNear(d[static_cast<std::size_t>(i)].world, post, "hub");
    EXPECT_EQ(d[0].state.Get(0, gfx::TextureStageState::TextureTransformFlags),
              static_cast<uint32_t>(gfx::TextureTransformFlags::Count2));
    // Cells of 0.125 divide the atlas into 8 by 8, and the mill uses the first one. The texture
    // transform has to be switched off afterwards, or later draws would have their texture
    // coordinates changed too.
    ExpectMatrixNear(d[0].textureMatrix, TextureCellMatrix(0.125f, 0.125f, 0.0f, 0.0f), "cell");
    EXPECT_EQ(device.State().Get(0, gfx::TextureStageState::TextureTransformFlags),
              static_cast<uint32_t>(gfx::TextureTransformFlags::Disable));
}

TEST_F(FlyingDrawing, TheBomberAndThePlaneRollAlongTheirFlightAndThePropellersSpin) {
    g_Machine.m_SwayAngle = 0.1f;
    const math::Vec3 dir{0.6f, 0.8f, 0.0f};
    // The climb is the angle whose sine is the y part of the direction: asin(0.8) is about 0.927.
    // With the quarter turn added the roll is about 2.498.
    const float climb = std::asin(0.8f);
    CFlyingObject* bomber = Add(FLYING_BOMBER, {10.0f, 0.0f, -65.0f}, dir);
    bomber->m_Side = 1.0f;
    auto d = Render();
    ExpectParts(d, {{20, 0, 0xFFFFFFFF, kAirplane},
                    {20, 1, 0xFFFFFFFF, kAirplane},
                    {20, 2, 0xFFFFFFFF, kCabin},
                    {20, 3, 0xFFFF0000, ""},
                    {20, 4, 0xFFFFDD00, ""}});
    const Matrix bomberPost = Tr(10.0f, 0.0f, -65.0f) * SceneRotation();
    ExpectMatrixNear(d[0].world, Ypr(0.1f, 0, 0) * Ypr(0, 0, climb + math::kPi / 2) * bomberPost,
                     "bomber");
    // Just the side changes, not the direction, so the sign of the whole roll comes from m_Side.
    // The sway of 0.1 is applied before the heading and keeps its sign.
    bomber->m_Side = -1.0f;
    d = Render();
    ExpectMatrixNear(d[0].world, Ypr(0.1f, 0, 0) * Ypr(0, 0, -climb - math::kPi / 2) * bomberPost,
                     "bomber flying left");

    g_Machine.m_FlyingObjects.Clear();
    CFlyingObject* plane = Add(FLYING_PLANE, {0.0f, 20.0f, -80.0f}, dir);
    plane->m_Side = 1.0f;
    plane->m_Age = 0.5f;
    d = Render();
    const std::string a = kAirplane;
    // The parts are grouped by texture and colour and not by subset number. Subset 5 comes last
    // and twice, once for each propeller, which makes 12 draws.
    ExpectParts(d, {{23, 1, 0xFFFFFFFF, a},
                    {23, 2, 0xFFFFFFFF, a},
                    {23, 6, 0xFFFFFFFF, a},
                    {23, 7, 0xFFFFFFFF, a},
                    {23, 9, 0xFFFFFFFF, a},
                    {23, 10, 0xFFFFFFFF, a},
                    {23, 8, 0xFFFFFFFF, kCabin},
                    {23, 0, 0xFFFFFFFF, ""},
                    {23, 4, 0xFFFFFFFF, ""},
                    {23, 3, 0xFFFFDD00, ""},
                    {23, 5, 0xFFFF0000, ""},
                    {23, 5, 0xFFFF0000, ""}});
    const Matrix planePost = Tr(0.0f, 20.0f, -80.0f) * SceneRotation();
    const Matrix heading = Ypr(0, 0, climb + math::kPi / 2);
    ExpectMatrixNear(d[0].world, Ypr(0.1f, 0, 0) * heading * planePost, "body");
    // The propellers sit 13 to either side of the middle. Each spins first (40 radians per second,
    // 20 at an age of 0.5 s) and is moved out afterwards, so it turns about its own axis instead
    // of circling the plane. The sway comes next, then the shared offset, then the heading, which
    // keeps them on the body.
    const float sides[2] = {-13.0f, 13.0f};
    for (int i = 0; i < 2; ++i)
        ExpectMatrixNear(d[10 + static_cast<std::size_t>(i)].world,
                         Ypr(20.0f, 0, 0) * Tr(sides[i], 0, 0) * Ypr(0.1f, 0, 0) *
                             Tr(0, -17.5f, -2.5f) * heading * planePost,
                         "propeller");
}

// The bomb's scale drives a tilt and not its size: the expected matrix holds no scaling. 0 leaves
// it untipped, 0.5 tips it by 45 degrees and 1 by 90, and the heading turns the tipped bomb
// afterwards.
TEST_F(FlyingDrawing, ABombTipsOverWhileItGrows) {
    CFlyingObject* bomb = Add(FLYING_BOMB, {0.0f, 5.0f, -40.0f}, {0, 0, 1});
    bomb->m_BombHeading = -0.5f;
    for (float scale : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(scale);
        bomb->m_BombScale = scale;
        const auto d = Render();
        ExpectParts(d, {{21, 1, 0xFFFF0000, ""}, {21, 0, 0xFF222222, ""}});
        const math::Vec3 axis{-1.0f, 0.0f, 0.0f};
        Matrix tip;
        math::MatrixRotationAxis(&tip, &axis, scale * math::kPi / 2.0f);
        ExpectMatrixNear(d[0].world,
                         tip * Ypr(0, 0, -0.5f) * Tr(0.0f, 5.0f, -40.0f) * SceneRotation(), "bomb");
    }
}

TEST_F(FlyingDrawing, TheWaveIsFiveFadingCopiesThatTrailTheFasterItRises) {
    g_Machine.m_Bob = 0.1f;
    CFlyingObject* wave = Add(FLYING_WAVE, {0.0f, -20.0f, 0.0f});
    wave->m_Speed = 100.0f;
    // Drawing writes the clamped value back into the object, which is why the field is read again
    // after the render. At a pulse of 1 the five alphas are exactly the fade factors below.
    wave->m_PulseA = 1.5f;  // clamped into [0, 1] and kept
    const auto d = Render();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(wave->m_PulseA, 1.0f);
    // How strongly each copy shows, from the leading one to the last. Both diffuse and ambient
    // alpha carry it.
    const float fade[5] = {1.0f, 0.5f, 0.35f, 0.2f, 0.1f};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d[i].id, 22);
        EXPECT_EQ(d[i].subset, 0);
        EXPECT_NEAR(d[i].material.Diffuse.a, fade[i], 1e-6f);
        EXPECT_NEAR(d[i].material.Ambient.a, fade[i], 1e-6f);
        // The stretch is about 1.968 wide for a field half width of 62, and 2 high. It comes
        // before the moves, so the spacing is not stretched: at speed 100 copy i lies i units
        // below the first, and the bob of 0.1 lifts all five alike.
        ExpectMatrixNear(d[i].world,
                         Sc(2.0f * 62.0f / 63.0f, 2.0f, 1.0f) *
                             Tr(0.0f, 0.1f - static_cast<float>(i), 0.0f) * Tr(0.0f, -20.0f, 0.0f) *
                             SceneRotation(),
                         "copy");
        // The copies are added onto the picture and write no depth, so overlapping ones brighten
        // each other instead of hiding each other. Both states must be restored for the drawing
        // that follows.
        EXPECT_TRUE(d[i].state.IsOn(gfx::RenderState::AlphaBlendEnable));
        EXPECT_FALSE(d[i].state.IsOn(gfx::RenderState::ZWriteEnable));
        EXPECT_EQ(d[i].state.Get(gfx::RenderState::DestBlend),
                  static_cast<uint32_t>(gfx::Blend::One));
    }
    EXPECT_TRUE(device.State().IsOn(gfx::RenderState::ZWriteEnable));
    EXPECT_FALSE(device.State().IsOn(gfx::RenderState::AlphaBlendEnable));
}

TEST_F(FlyingDrawing, TheIonBeamsCoreShowsWhileItRisesAndItsDiscsWiden) {
    CFlyingObject* beam = Add(FLYING_ION_BEAM, {3.0f, 10.0f, -50.0f}, {0, 0, 1});
    // For the beam m_Side tells the phase and not a direction: at 2 it still rises and shows its
    // core, at 1 the core is gone and the ten discs remain.
    beam->m_Side = 2.0f;
    // The core and the discs fade apart from each other: this pulse is the alpha of the three core
    // draws, the next one that of the discs.
    beam->m_PulseA = 0.4f;
    beam->m_PulseB = 0.3f;
    beam->m_IonAge = 0.2f;
    auto d = Render();
    ASSERT_EQ(d.size(), 3u + 10u);
    const Matrix post = Tr(3.0f, 10.0f, -50.0f) * SceneRotation();
    // A quarter turn about x stands the models up. The scaling is applied before it, so the x and
    // z factors are the beam's width and y its thickness or length.
    const Matrix upright = Ypr(0, -math::kPi / 2, 0);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d[i].subset, 0);
        EXPECT_NEAR(d[i].material.Diffuse.g, 0.6f, 1e-6f);
        EXPECT_NEAR(d[i].material.Diffuse.b, 0.4f, 1e-6f);
        EXPECT_NEAR(d[i].material.Diffuse.a, 0.4f, 1e-6f);
    }
    ExpectMatrixNear(d[0].world, upright * Ypr(0, 0, 0.5f + math::kPi / 8) * post, "core");
    ExpectMatrixNear(d[1].world, Sc(0.75f, 1, 0.75f) * upright * Ypr(0, 0, 0.5f) * post, "inner");
    for (std::size_t i = 3; i < 13; ++i) {
        EXPECT_EQ(d[i].id, 30);
        EXPECT_EQ(d[i].subset, 1);
        EXPECT_NEAR(d[i].material.Diffuse.a, 0.3f, 1e-6f);
    }
    // The discs widen with the age and get thinner outwards: for k = 5 at an age of 0.2 the width
    // factor is 5 x 0.2 = 1 and the thickness 0.006 - 0.005 = 0.001.
    const float k = 5.0f;  // the last disc
    ExpectMatrixNear(
        d[12].world,
        Sc(k * 0.2f, 0.006f - 0.001f * k, k * 0.2f) * upright * Ypr(0, 0, 10.0f) * post,
        "widest disc");

    beam->m_Side = 1.0f;
    d = Render();
    EXPECT_EQ(d.size(), 10u) << "only the discs once it has stopped rising";
}

TEST_F(FlyingDrawing, HelpPagePicturesOfTheMillBomberBombPlaneAndBox) {
    // Pictures have no flying object behind them, so there is no age to read; this one clock turns
    // the blades and propellers of each picture.
    g_Machine.m_PictureClock = 0.4f;
    g_Machine.m_SwayAngle = 0.05f;
    const float s = 2.0f;
    // The picture's size comes before every other matrix, so it scales the model alone. Offsets
    // such as the 13 of a propeller are not scaled with it.
    const Matrix pre = Sc(s, s, s);
    const Matrix post = Tr(10.0f, 20.0f, 30.0f) * SceneRotation();
    const auto picture = [&](int type) {
        device.ClearRecording();
        g_Machine.RenderObjectModel(10.0f, 20.0f, 30.0f, type, s, 0.016f);
        return Draws();
    };

    auto d = picture(FLYING_MILL);
    ASSERT_EQ(d.size(), 4u);
    // Half the speed of a mill in flight: 0.4 s gives a roll of -2.0 where 10 per second would
    // give -4.0.
    ExpectMatrixNear(d[0].world, pre * Ypr(0, 0, -2.0f) * post, "blades at 5 per second");
    ExpectMatrixNear(d[1].world, pre * post, "hub");
    EXPECT_EQ(d[0].state.Get(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::CCW));
    EXPECT_FALSE(d[0].state.IsOn(gfx::RenderState::SpecularEnable));

    d = picture(FLYING_BOMBER);
    ASSERT_EQ(d.size(), 5u);
    // The sway still applies, but the climb and the quarter turn of the flying bomber are left
    // out.
    ExpectMatrixNear(d[0].world, pre * Ypr(0.05f, 0, 0) * post, "no heading");

    d = picture(FLYING_BOMB);
    ASSERT_EQ(d.size(), 2u);
    ExpectMatrixNear(d[0].world, pre * post, "upright");

    d = picture(FLYING_PLANE);
    ASSERT_EQ(d.size(), 12u);
    // The spin keeps its flight rate of 40 per second: 0.4 s gives 16. The matrices follow the
    // order used in flight, without the heading.
    ExpectMatrixNear(
        d[11].world,
        pre * Ypr(16.0f, 0, 0) * Tr(13.0f, 0, 0) * Ypr(0.05f, 0, 0) * Tr(0, -17.5f, -2.5f) * post,
        "second propeller");

    // One draw for the box, taken from the block list and not the scene list, then five for the
    // parachute, which hence start at index 1.
    d = picture(8);  // the parachute box
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[0].list, kBlockList);
    EXPECT_EQ(d[0].id, 61);
    EXPECT_EQ(d[0].texture, kAtlas);
    ExpectMatrixNear(d[0].textureMatrix, TextureCellMatrix(0.125f, 0.125f, 4.0f, 7.0f), "box cell");
    ExpectMatrixNear(d[0].world, pre * post, "box");
    const std::vector<std::pair<int, uint32_t>> chute = {
        {0, 0xFFFFFFFF}, {3, 0xFFFFFFFF}, {1, 0xFFFF0000}, {2, 0xFF0000FF}, {4, 0xFF111111}};
    for (std::size_t i = 0; i < chute.size(); ++i) {
        EXPECT_EQ(d[i + 1].id, 24);
        EXPECT_EQ(d[i + 1].subset, chute[i].first);
        EXPECT_EQ(DiffuseArgb(d[i + 1].material), chute[i].second);
    }
    ExpectMatrixNear(d[1].world,
                     pre * Ypr(0, -math::kPi / 2, 0) * Ypr(0, 0.1f, 0.1f + math::kPi / 2) *
                         Tr(0, 0, -3.25f) * post,
                     "parachute");

    // Types without a picture, -1 among them, must draw nothing at all rather than fall back to
    // some other model.
    for (int type : {0, 1, 2, 6, 9, -1}) {
        EXPECT_TRUE(picture(type).empty()) << "no picture of type " << type;
    }
}

TEST_F(FlyingDrawing, TheSuperShotRingsGrowWithTheShakeClock) {
    // The shake count is still zero here, so this call records nothing, and the three draws
    // counted further down all come from the second call.
    g_Machine.RenderSuperShot(0.02f);
    EXPECT_TRUE(Draws().empty()) << "nothing without a shake";
    g_Machine.m_ShakeCount = 5;
    g_Machine.m_ShakeClock = 0.5f;
    g_Machine.m_SuperShotRingAlpha = 0.6f;
    g_Machine.m_SuperShotOrigin = {4.0f, -40.0f, 0.0f};
    g_Machine.RenderSuperShot(0.2f);
    const auto d = Draws();
    ASSERT_EQ(d.size(), 3u);
    // The alpha is lowered before it is used: a step of 0.2 s takes off 0.17, so the rings are
    // drawn with 0.43 and not with the 0.6 set above.
    const float alpha = 0.6f - 0.17f;
    // The rings are centred 11 below the stored origin (-40 becomes -51) and 1.5 along negative z.
    const Matrix post = Tr(4.0f, -51.0f, -1.5f) * SceneRotation();
    ExpectMatrixNear(d[0].world, Sc(4.0f, 4.0f, 1.0f) * post, "cyan ring");
    // The wide and the tall ring are the same model with the x and y factors swapped. They are
    // stretched first and rolled together afterwards, so they stay crossed at right angles as they
    // turn.
    ExpectMatrixNear(d[1].world, Sc(3.5f, 1.5f, 1.0f) * Ypr(0, 0, 4.0f) * post, "wide ring");
    ExpectMatrixNear(d[2].world, Sc(1.5f, 3.5f, 1.0f) * Ypr(0, 0, 4.0f) * post, "tall ring");
    for (const Drawn& r : d) {
        EXPECT_EQ(r.id, 31);
        EXPECT_NEAR(r.material.Diffuse.a, alpha, 1e-6f);
        EXPECT_TRUE(r.state.IsOn(gfx::RenderState::AlphaBlendEnable));
    }
    EXPECT_EQ(d[0].material.Diffuse.r, 0.0f);
    EXPECT_EQ(d[1].material.Diffuse.b, 0.0f);
}

}  // namespace
