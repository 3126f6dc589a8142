// Blending, alpha test, colour key, texture transform and the sprite on the GL device, read
// back pixel by pixel.

#include <cmath>

#include "gl_fixture.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_loader.h"

namespace gfxtest {
namespace {

using namespace gfx;

struct ScreenVertex {
    float x, y, z, rhw;
    Color color;
    float u, v;
};
constexpr uint32_t kScreenFvf = Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1;

// Two triangles covering the pixel rectangle, clockwise on the screen.
void DrawRect(Device& d, float x0, float y0, float x1, float y1, Color c, float u0 = 0,
              float v0 = 0, float u1 = 1, float v1 = 1) {
    const ScreenVertex q[6] = {
        {x0 - 0.5f, y0 - 0.5f, 0.5f, 1, c, u0, v0}, {x1 - 0.5f, y0 - 0.5f, 0.5f, 1, c, u1, v0},
        {x0 - 0.5f, y1 - 0.5f, 0.5f, 1, c, u0, v1}, {x0 - 0.5f, y1 - 0.5f, 0.5f, 1, c, u0, v1},
        {x1 - 0.5f, y0 - 0.5f, 0.5f, 1, c, u1, v0}, {x1 - 0.5f, y1 - 0.5f, 0.5f, 1, c, u1, v1},
    };
    d.SetFVF(kScreenFvf);
    d.DrawPrimitiveUP(PrimitiveType::TriangleList, 2, q, sizeof(ScreenVertex));
}

class GlBasics : public GlFixture {};

TEST_F(GlBasics, ClearAndUntexturedRectangle) {
    device->Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF204060, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(RenderState::ZEnable, 0);
    device->SetRenderState(RenderState::CullMode, Cull::None);
    DrawRect(*device, 64, 64, 192, 128, 0xFFFF8000);
    device->EndScene();
    Capture("clear_rect");
    EXPECT_PIXEL_NEAR(At(10, 10), 0x20, 0x40, 0x60, 1);
    EXPECT_PIXEL_NEAR(At(64, 64), 255, 128, 0, 1);    // first pixel inside
    EXPECT_PIXEL_NEAR(At(191, 127), 255, 128, 0, 1);  // last pixel inside
    EXPECT_PIXEL_NEAR(At(192, 100), 0x20, 0x40, 0x60, 1);
    EXPECT_PIXEL_NEAR(At(100, 63), 0x20, 0x40, 0x60, 1);
}

}  // namespace
}  // namespace gfxtest
