// Lighting, point sprites and culling on the GL device, against Direct3D's formulas and
// winding rules.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gl_fixture.h"
#include "platform/gfx/device_mesh.h"

namespace gfxtest {
namespace {

using namespace gfx;
using math::Vec3;

// Renders a lit sphere, point sprites and a coloured cube, and checks them against results
// computed on the CPU. The sphere test repeats the lighting sum for single pixels, the point test
// measures sprite widths in the captured frame, and the cube test projects face centres to find
// where to look. Geometry is built by MakeSphere and CubeFaces, whose clockwise winding the
// culling states rely on. As with the other fixture tests, pixels can be read once the frame has
// been captured.
constexpr float kFov = math::kPi / 4;

// Sets all three transforms, so a world matrix left by an earlier draw can't shift the scene. The
// aspect ratio of 1 suits the square frame. The up vector is fixed to +y, so eye and at must not
// lie on one vertical line.
void SetCamera(Device& d, Vec3 eye, Vec3 at) {
    Matrix view, proj;
    const Vec3 up{0, 1, 0};
    math::MatrixLookAtLH(&view, &eye, &at, &up);
    math::MatrixPerspectiveFovLH(&proj, kFov, 1.0f, 1.0f, 100.0f);
    d.SetTransform(TransformType::View, view);
    d.SetTransform(TransformType::Projection, proj);
    d.SetTransform(TransformType::World, math::MatrixIdentity());
}

// Position followed by normal, matching the Xyz and Normal flags given to DeviceMesh::Create.
struct LitVertex {
    Vec3 p, n;
};

// A unit sphere of latitude-longitude bands, outward faces clockwise seen from outside.
std::unique_ptr<DeviceMesh> MakeSphere(Device& d, int slices, int stacks) {
    std::vector<LitVertex> v;
    // Both loops include their end value, giving (stacks + 1) * (slices + 1) vertices. The last
    // column repeats the first so that the index formula needs no wrap-around; 160 slices and 80
    // stacks make 81 * 161 = 13041 vertices.
    for (int i = 0; i <= stacks; ++i) {
        const float phi = math::kPi * float(i) / float(stacks);
        for (int j = 0; j <= slices; ++j) {
            const float theta = 2 * math::kPi * float(j) / float(slices);
            const Vec3 p{std::sin(phi) * std::cos(theta), std::cos(phi),
                         std::sin(phi) * std::sin(theta)};
            // On a unit sphere around the origin the position is also the outward normal.
            v.push_back({p, p});
        }
    }
    std::vector<uint32_t> idx;
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            // a and b are neighbours on one ring, c and e the ones below them. With 160 slices, i
            // = 1 and j = 2 give a = 163, b = 164, c = 324 and e = 325. At the poles two corners
            // of a quad fall together, so one of its two triangles has practically no area and
            // draws nothing.
            const uint32_t a = uint32_t(i * (slices + 1) + j), b = a + 1;
            const uint32_t c = a + uint32_t(slices + 1), e = c + 1;
            idx.insert(idx.end(), {a, b, c, b, e, c});
        }
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(v.data());
    std::string error;
    auto mesh = DeviceMesh::Create(d, Fvf::Xyz | Fvf::Normal, {bytes, v.size() * sizeof(LitVertex)},
                                   idx, {}, Pool::Managed, &error);
    // A fatal assertion can't be used in a function that returns a value, so a failed mesh is
    // reported here and still returned as null. The caller has to check it before drawing.
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

class GlScene : public GlFixture {};

TEST_F(GlScene, LitSphereFollowsTheDirect3DLightingFormula) {
    const Vec3 eye{0, 0, -5};
    Material m;
    m.Diffuse = {0.8f, 0.3f, 0.2f, 1.0f};
    m.Ambient = {0.6f, 0.6f, 0.6f, 1.0f};
    m.Specular = {0.9f, 0.9f, 0.9f, 1.0f};
    m.Emissive = {0.02f, 0.0f, 0.05f, 0.0f};
    m.Power = 20.0f;
    Light l;
    l.Type = LightType::Point;
    l.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    l.Specular = {1.0f, 0.8f, 0.6f, 1.0f};
    l.Ambient = {0.1f, 0.1f, 0.1f, 1.0f};
    l.Position = {3, 2, -4};
    // The range is far larger than the scene, so the distance cut-off plays no part and the
    // expected formula leaves it out.
    l.Range = 1000;
    l.Attenuation0 = 0.8f;
    l.Attenuation1 = 0.02f;
    l.Attenuation2 = 0.001f;
    const Color ambient = 0xFF303030;

    auto sphere = MakeSphere(*device, 160, 80);
    ASSERT_NE(sphere, nullptr);
    device->Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    SetCamera(*device, eye, {0, 0, 0});
    // Drops counter-clockwise triangles, which leaves the sphere's clockwise outward faces.
    device->SetRenderState(RenderState::CullMode, Cull::CCW);
    device->SetRenderState(RenderState::SpecularEnable, 1);
    device->SetRenderState(RenderState::NormalizeNormals, 1);
    device->SetRenderState(RenderState::Ambient, ambient);
    device->SetMaterial(m);
    device->SetLight(0, l);
    device->LightEnable(0, true);
    sphere->DrawSubset(0);
    device->EndScene();
    Capture("lit_sphere");

    // Expected colour at a pixel: cast the ray through the pixel centre (Direct3D puts pixel
    // centres on whole coordinates) and light the sphere point hit.
    auto expected = [&](int px, int py, bool& hit) {
        const float t = std::tan(kFov / 2);
        const float nx = 2.0f * float(px) / kWidth - 1.0f, ny = 1.0f - 2.0f * float(py) / kHeight;
        // Uses the view axes as world axes, which holds because the camera sits on the z axis and
        // looks along +z. Another eye direction would need this ray rotated as well.
        const Vec3 dir = math::Normalize({nx * t, ny * t, 1.0f});
        const float b = math::Dot(eye, dir), c = math::Dot(eye, eye) - 1.0f;
        // Solves |eye + s * dir| = 1 for s. At the centre pixel b = -5 and c = 24, so disc = 1 and
        // the nearer root is 5 - 1 = 4, which hits the sphere at (0, 0, -1).
        const float disc = b * b - c;
        hit = disc > 0;
        if (!hit) return Pixel{0, 0, 0};
        const Vec3 p = eye + dir * (-b - std::sqrt(disc));
        const Vec3 n = p;
        const Vec3 toLight = l.Position - p;
        const float d = std::sqrt(math::Dot(toLight, toLight));
        const Vec3 L = toLight * (1.0f / d);
        const float atten = 1.0f / (l.Attenuation0 + l.Attenuation1 * d + l.Attenuation2 * d * d);
        // The global ambient as a fraction, 48 / 255 = 0.188. It repeats the grey level of the
        // ambient colour set on the device, so the two have to change together.
        const float ga = 0x30 / 255.0f;
        const float ndl = std::max(0.0f, math::Dot(n, L));
        const Vec3 h = math::Normalize(L + math::Normalize(eye - p));
        // The highlight compares the normal with the vector halfway between light and viewer, and
        // is left out where the surface faces away from the light.
        const float spec = ndl > 0 ? std::pow(std::max(0.0f, math::Dot(n, h)), m.Power) : 0.0f;
        auto channel = [&](float cd, float ca, float cs, float ce, float ld, float ls, float la) {
            // The global ambient is not attenuated, while the light's own ambient and diffuse
            // parts are. Red at the centre pixel is about 0.02 + 0.18 + 0.56 = 0.76 before the
            // specular part is added.
            const float lit = std::min(1.0f, ce + ca * (ga + atten * la) + cd * ld * ndl * atten);
            const float s = std::min(1.0f, cs * ls * spec * atten);
            return int(std::lround(std::min(1.0f, lit + s) * 255.0f));
        };
        return Pixel{channel(m.Diffuse.r, m.Ambient.r, m.Specular.r, m.Emissive.r, l.Diffuse.r,
                             l.Specular.r, l.Ambient.r),
                     channel(m.Diffuse.g, m.Ambient.g, m.Specular.g, m.Emissive.g, l.Diffuse.g,
                             l.Specular.g, l.Ambient.g),
                     channel(m.Diffuse.b, m.Ambient.b, m.Specular.b, m.Emissive.b, l.Diffuse.b,
                             l.Specular.b, l.Ambient.b)};
    };
    struct Probe {
        const char* what;
        int x, y;
    };
    // The sphere spans about 62 pixels either side of the centre (128, 128).
    const Probe probes[] = {
        {"centre", 128, 128},
        {"near the highlight", 150, 110},
        {"diffuse slope", 110, 140},
        {"lower left, light grazing", 85, 165},
        {"turned away: ambient", 75, 150},
        {"upper right", 165, 95},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        bool hit = false;
        const Pixel e = expected(p.x, p.y, hit);
        // A probe that misses the sphere has no lit colour to compare, so a badly placed one stops
        // the test instead of matching the black background.
        ASSERT_TRUE(hit);
        // The tolerance leaves room for the drawn sphere being made of flat triangles, while the
        // expected colour is for a perfect one.
        EXPECT_PIXEL_NEAR(At(p.x, p.y), e.r, e.g, e.b, 4);
    }
    EXPECT_PIXEL_NEAR(At(5, 5), 0, 0, 0, 0);
}

// The order position, point size, colour is the one the vertex format flags imply.
struct PointVertex {
    Vec3 p;
    float size;
    Color color;
};

// Width of the run of non-black pixels on row y that contains x.
int RunWidth(const GlFixture& f, int x, int y, const std::vector<uint32_t>& frame) {
    // Masks out alpha, so opaque black counts as background.
    auto lit = [&](int px) { return (frame[size_t(y) * 256 + size_t(px)] & 0xFFFFFF) != 0; };
    if (!lit(x)) return 0;
    int l = x, r = x;
    // The scan stops at the frame's borders, so a sprite cut off by an edge would measure too
    // narrow. The two used here fit: the red one reaches from about 6 to 58, the green one from
    // about 211 to 237.
    while (l > 0 && lit(l - 1))
        --l;
    while (r < 255 && lit(r + 1))
        ++r;
    (void)f;
    return r - l + 1;
}

TEST_F(GlScene, PointSpriteSizeFollowsDistance) {
    // With A = B = 0 and C = 1 a point of size s at distance d from the eye is H s / d
    // pixels across (d measured in three dimensions, not along the view axis).
    const PointVertex points[] = {
        {{-30, 0, 40}, 10.0f, 0xFFFF0000},  // d = 50: 256 * 10 / 50 = 51.2 pixels
        {{60, 0, 80}, 10.0f, 0xFF00FF00},   // d = 100: 25.6 pixels
    };
    device->Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    // An identity view puts the eye at the origin looking along +z. With a 90 degree field of
    // view, x / z then gives the screen position directly.
    Matrix view = math::MatrixIdentity(), proj;
    math::MatrixPerspectiveFovLH(&proj, math::kPi / 2, 1.0f, 1.0f, 1000.0f);
    device->SetTransform(TransformType::View, view);
    device->SetTransform(TransformType::Projection, proj);
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::PointSpriteEnable, 1);
    device->SetRenderState(RenderState::PointScaleEnable, 1);
    // Render states are 32-bit integers, so a float travels as its bit pattern. A plain conversion
    // of 1.0f would store the integer 1, which read back as a float is almost zero.
    device->SetRenderState(RenderState::PointSizeMin, FloatBits(0.0f));
    device->SetRenderState(RenderState::PointScaleA, FloatBits(0.0f));
    device->SetRenderState(RenderState::PointScaleB, FloatBits(0.0f));
    device->SetRenderState(RenderState::PointScaleC, FloatBits(1.0f));
    auto vb = device->CreateVertexBuffer(sizeof points, Usage::Points, 0x62, Pool::Managed);
    void* data = nullptr;
    ASSERT_TRUE(Succeeded(vb->Lock(0, 0, &data, Lock::Discard)));
    std::memcpy(data, points, sizeof points);
    // The buffer has to be unlocked before the draw reads from it.
    vb->Unlock();
    device->SetFVF(Fvf::Xyz | Fvf::PSize | Fvf::Diffuse);
    device->SetStreamSource(0, vb.get(), 0, sizeof(PointVertex));
    device->DrawPrimitive(PrimitiveType::PointList, 0, 2);
    device->EndScene();
    Capture("point_sprites");
    // Centres: x = 128 + 128 * (-30 / 40) = 32 and 128 + 128 * (60 / 80) = 224.
    EXPECT_NEAR(RunWidth(*this, 32, 128, frame), 51.2, 1);
    EXPECT_NEAR(RunWidth(*this, 224, 128, frame), 25.6, 1);
    EXPECT_PIXEL_NEAR(At(32, 128), 255, 0, 0, 0);
    EXPECT_PIXEL_NEAR(At(224, 128), 0, 255, 0, 0);
    // Square: as tall as wide.
    int top = 128;
    // Climbs from the centre row to the sprite's upper edge, which gives half its height: 51.2 / 2
    // = 25.6.
    while (top > 0 && (frame[size_t(top - 1) * 256 + 32] & 0xFFFFFF) != 0)
        --top;
    EXPECT_NEAR(128 - top, 25.6, 1);
}

struct ColorVertex {
    Vec3 p;
    Color c;
};

// The six faces of a cube as a .x file lists them: each face clockwise seen from outside.
std::vector<ColorVertex> CubeFaces(const Color (&colors)[6]) {
    // Outward normal, and the up direction of a viewer looking at the face from outside.
    const Vec3 normals[6] = {{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}};
    // The top and bottom faces can't use y as up, since it runs along their normal, so they take z
    // instead.
    const Vec3 ups[6] = {{0, 1, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}};
    std::vector<ColorVertex> v;
    for (int f = 0; f < 6; ++f) {
        const Vec3 n = normals[f], up = ups[f];
        // For the front face the viewer looks along (0, 0, 1) with up (0, 1, 0), which gives right
        // = (1, 0, 0) and the top left corner (-1, 1, -1).
        const Vec3 right = math::Cross(up, n * -1.0f);  // left-handed: right x up = forward
        const Vec3 tl = n + up - right, tr = n + up + right, bl = n - up - right,
                   br = n - up + right;
        // Splits the face along the diagonal from top left to bottom right; both triangles run
        // clockwise for a viewer outside.
        for (Vec3 p : {tl, tr, br, tl, br, bl})
            v.push_back({p, colors[f]});
    }
    return v;
}

TEST_F(GlScene, CubeWithCullCcwShowsItsOutsideFaces) {
    // Front, top, left face the camera; back, bottom, right face away and come last, so
    // without culling (the depth test is off) they would cover the others.
    const Color colors[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                             0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    const auto cube = CubeFaces(colors);
    // Lies beyond the planes of exactly the front, top and left faces: z = -7 is past -1, y = 5 is
    // past 1 and x = -4 is past -1.
    const Vec3 eye{-4, 5, -7};
    // These follow the same order as the first three colours, so index f names one face in both
    // arrays.
    const Vec3 centres[6] = {{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}};
    for (Cull cull : {Cull::CCW, Cull::CW}) {
        device->Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        SetCamera(*device, eye, {0, 0, 0});
        device->SetRenderState(RenderState::Lighting, 0);
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::CullMode, cull);
        device->SetFVF(Fvf::Xyz | Fvf::Diffuse);
        device->DrawPrimitiveUP(PrimitiveType::TriangleList, 12, cube.data(), sizeof(ColorVertex));
        device->EndScene();
        Capture(cull == Cull::CCW ? "cube_cull_ccw" : "cube_cull_cw");
        // Reads the viewport and matrices back from the device, so the probe point is projected
        // with the values the draw used.
        const Viewport vp = device->GetViewport();
        const Matrix view = device->GetTransform(TransformType::View);
        const Matrix proj = device->GetTransform(TransformType::Projection);
        for (int f = 0; f < 3; ++f) {
            Vec3 s;
            math::Vec3Project(&s, &centres[f], &vp, &proj, &view, nullptr);
            SCOPED_TRACE("face " + std::to_string(f) + (cull == Cull::CCW ? " CCW" : " CW"));
            const Pixel p = At(int(s.x), int(s.y));
            // At drops the alpha, so the colour is rebuilt as opaque to compare with the table.
            const Color seen = MakeArgb(255, uint32_t(p.r), uint32_t(p.g), uint32_t(p.b));
            // With Cull::CW the near faces disappear, and which far face lies behind a given
            // centre depends on the view, so any of the three is accepted.
            if (cull == Cull::CCW) {
                EXPECT_EQ(seen, colors[f]);  // the outside face
            } else {
                // The faces turned away show through instead.
                EXPECT_TRUE(seen == colors[3] || seen == colors[4] || seen == colors[5])
                    << std::hex << seen;
            }
        }
    }
}

}  // namespace
}  // namespace gfxtest
