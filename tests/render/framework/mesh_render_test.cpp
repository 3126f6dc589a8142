// A mesh of the mesh list drawn on the GL device: each subset in its own material, lit.

#include <gtest/gtest.h>

#include "framework/graphics_app.h"
#include "framework/mesh_list.h"
#include "render/gfx/gl_fixture.h"
#include "unit/framework/mesh_fixtures.h"

namespace {

using namespace gfx;

// Loads a quad with two materials into the mesh list, clones it to the GL device and draws it
// subset by subset under one directional light. Pixels inside each subset and outside the quad are
// compared with the material and clear colours. The camera then moves to the other side of the
// quad, and the same draws must leave nothing but the clear colour.
class MeshRenderTest : public gfxtest::GlFixture {};

TEST_F(MeshRenderTest, TwoSubsetsDrawInTheirOwnMaterials) {
    meshtest::ScratchDirectory scratch("MeshRenderTwoSubsets");
    meshtest::WriteFile("quad.x", meshtest::kTwoMaterialQuad);
    CGraphicsApp app;
    app.m_pDevice = device.get();
    CMeshList list;
    ASSERT_TRUE(list.AddFromFile("quad.x"));
    ASSERT_TRUE(list.CloneAllToDevice());

    Matrix view, proj;
    // From 3 units away with a 45 degree field of view the frame shows about 1.24 units either
    // side of the origin, so pixel 64 lies near -0.62 and pixel 250 near 1.18.
    const Vec3 eye{0, 0, -3}, at{0, 0, 0}, up{0, 1, 0};
    math::MatrixLookAtLH(&view, &eye, &at, &up);
    math::MatrixPerspectiveFovLH(&proj, math::kPi / 4, 1.0f, 1.0f, 100.0f);
    device->SetTransform(TransformType::View, view);
    device->SetTransform(TransformType::Projection, proj);
    device->SetTransform(TransformType::World, math::MatrixIdentity());
    Light light;
    light.Type = LightType::Directional;
    light.Diffuse = {1, 1, 1, 1};
    // The light travels along +z, away from the eye, so a surface square to the camera gets the
    // full diffuse term.
    light.Direction = {0, 0, 1};
    device->SetLight(0, light);
    device->LightEnable(0, true);
    device->SetRenderState(RenderState::Lighting, 1);

    ASSERT_EQ(
        device->Clear(ClearFlags::Target | ClearFlags::ZBuffer, MakeArgb(255, 0, 0, 80), 1.0f, 0),
        Result::Ok);
    device->BeginScene();
    const CXMesh* mesh = list.Find(0);
    for (uint32_t subset = 0; subset < mesh->NumMaterials(); ++subset) {
        device->SetMaterial(*mesh->GetMaterial(subset));
        list.DrawSubset(0, subset);
    }
    device->EndScene();
    Capture("mesh_two_subsets");

    // Lower right: subset 0, red with its blue emissive 0.25; upper left: subset 1, green; around
    // it the clear colour.
    EXPECT_PIXEL_NEAR(At(192, 192), 255, 0, 64, 3);
    EXPECT_PIXEL_NEAR(At(64, 64), 0, 255, 0, 3);
    EXPECT_PIXEL_NEAR(At(5, 5), 0, 0, 80, 3);
    EXPECT_PIXEL_NEAR(At(250, 128), 0, 0, 80, 3);

    // Seen from behind, the file's clockwise fronts are culled as on Direct3D.
    const Vec3 behind{0, 0, 3};
    math::MatrixLookAtLH(&view, &behind, &at, &up);
    device->SetTransform(TransformType::View, view);
    device->Clear(ClearFlags::Target | ClearFlags::ZBuffer, MakeArgb(255, 0, 0, 80), 1.0f, 0);
    device->BeginScene();
    // No material is set in this pass: both subsets should be culled, so the one left from the
    // first pass must not show.
    for (uint32_t subset = 0; subset < mesh->NumMaterials(); ++subset)
        list.DrawSubset(0, subset);
    device->EndScene();
    Capture("mesh_two_subsets_behind");
    EXPECT_PIXEL_NEAR(At(64, 64), 0, 0, 80, 3);
    EXPECT_PIXEL_NEAR(At(192, 192), 0, 0, 80, 3);
    list.DestroyAll();
}

}  // namespace
