// Queued draws on the GL device: a sequence where merging draws could reorder them or mix
// their states draws exactly the picture of the same calls drawn one by one.

#include <cstring>

#include "gl_fixture.h"

namespace gfxtest {
namespace {

using namespace gfx;

struct QuadVertex {
    float x, y, z, nx, ny, nz, u, v;
};
constexpr uint32_t kQuadFvf = Fvf::Xyz | Fvf::Normal | Fvf::Tex1;

// A unit quad (-1..1) facing the camera, texture coordinates 0..1.
void WriteQuad(QuadVertex* v, float half) {
    const QuadVertex quad[4] = {{-half, -half, 0, 0, 0, -1, 0, 1},
                                {-half, half, 0, 0, 0, -1, 0, 0},
                                {half, -half, 0, 0, 0, -1, 1, 1},
                                {half, half, 0, 0, 0, -1, 1, 0}};
    std::memcpy(v, quad, sizeof quad);
}

std::unique_ptr<VertexBuffer> MakeQuadBuffer(Device& d, float half) {
    auto vb =
        d.CreateVertexBuffer(4 * sizeof(QuadVertex), Usage::WriteOnly, kQuadFvf, Pool::Managed);
    void* data = nullptr;
    vb->Lock(0, 0, &data);
    WriteQuad(static_cast<QuadVertex*>(data), half);
    vb->Unlock();
    return vb;
}

// Fills the 2 x 2 texture: the left column `left`, the right one `right`.
void FillTexture(Texture& t, uint32_t left, uint32_t right) {
    LockedRect r;
    t.LockRect(0, r);
    for (int y = 0; y < 2; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(r.pBits) + y * r.Pitch);
        row[0] = left;
        row[1] = right;
    }
    t.UnlockRect(0);
}

Material Translucent(float r, float g, float b, float a) {
    Material m;
    m.Diffuse = {r, g, b, a};
    m.Ambient = {0.2f, 0.2f, 0.2f, 1};
    return m;
}

class GlBatching : public GlFixture {
protected:
    // The sequence, drawn from nothing (new buffers and texture each time), read back.
    std::vector<uint32_t> Draw(const std::string& name) {
        auto quad = MakeQuadBuffer(*device, 1.0f);
        auto indices = device->CreateIndexBuffer(6 * sizeof(uint16_t), Usage::WriteOnly,
                                                 Format::Index16, Pool::Managed);
        void* data = nullptr;
        indices->Lock(0, 0, &data);
        const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
        std::memcpy(data, order, sizeof order);
        indices->Unlock();
        auto texture = device->CreateTexture(2, 2, 1, 0, Format::A8R8G8B8, Pool::Managed);
        FillTexture(*texture, 0xFFFFFFFF, 0xFF80FF40);

        device->Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF203040, 1.0f, 0);
        device->BeginScene();
        Matrix proj;
        math::MatrixOrthoOffCenterLH(&proj, 0, float(kWidth), float(kHeight), 0, 0, 10);
        device->SetTransform(TransformType::Projection, proj);
        device->SetTransform(TransformType::View, math::MatrixIdentity());
        Light light;
        light.Type = LightType::Directional;
        light.Diffuse = {1, 1, 1, 1};
        light.Direction = {0.3f, -0.2f, 1};
        device->SetLight(0, light);
        device->LightEnable(0, true);
        device->SetRenderState(RenderState::Ambient, 0x303030);
        device->SetRenderState(RenderState::NormalizeNormals, 1);
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::CullMode, Cull::None);
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        device->SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
        device->SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
        device->SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
        device->SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
        device->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
        device->SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
        device->SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                     TextureTransformFlags::Count2);
        device->SetTexture(0, texture.get());
        device->SetFVF(kQuadFvf);
        device->SetIndices(indices.get());

        const Material materials[3] = {Translucent(1, 0.1f, 0.1f, 0.6f),
                                       Translucent(0.1f, 1, 0.2f, 0.5f),
                                       Translucent(0.2f, 0.3f, 1, 0.7f)};
        // Overlapping quads along a row, each over the ones before it.
        auto row = [&](VertexBuffer& vb, int first, int count, float y) {
            device->SetStreamSource(0, &vb, 0, sizeof(QuadVertex));
            for (int i = first; i < first + count; ++i) {
                device->SetTransform(TransformType::World,
                                     math::Scaling(20.0f + float(i % 3) * 4.0f) *
                                         math::Translation(24.0f + float(i) * 16.0f, y, 1));
                device->SetTransform(TransformType::Texture0,
                                     math::Translation(float(i % 2) * 0.5f, 0, 0));
                device->SetMaterial(materials[i % 3]);
                device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2);
            }
        };
        row(*quad, 0, 6, 40);
        // A state change in the middle of a run: additive from here.
        device->SetRenderState(RenderState::DestBlend, Blend::One);
        row(*quad, 6, 4, 40);
        device->SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
        row(*quad, 10, 3, 40);

        // A draw from memory between draws from the buffer.
        QuadVertex loose[4];
        WriteQuad(loose, 1.0f);
        device->SetTransform(TransformType::World,
                             math::Scaling(30) * math::Translation(60, 100, 1));
        device->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 2, order, Format::Index16,
                                       loose, sizeof(QuadVertex));
        device->SetIndices(indices.get());
        row(*quad, 3, 5, 100);

        // The buffer changes after draws that read it, and again the texture.
        row(*quad, 0, 4, 160);
        quad->Lock(0, 0, &data);
        WriteQuad(static_cast<QuadVertex*>(data), 0.5f);
        quad->Unlock();
        row(*quad, 4, 4, 160);
        FillTexture(*texture, 0xFF4080FF, 0xFFFFFFFF);
        row(*quad, 8, 4, 160);

        // A buffer drawn from and gone before the picture is read; a clear of part of the
        // target in the middle of its run covers what was drawn before it.
        {
            auto passing = MakeQuadBuffer(*device, 0.8f);
            row(*passing, 2, 4, 220);
            const Viewport whole = device->GetViewport();
            device->SetViewport({60, 200, 40, 40, 0, 1});
            device->Clear(ClearFlags::Target, 0xFF604020, 1.0f, 0);
            device->SetViewport(whole);
            row(*passing, 6, 4, 220);
        }
        device->EndScene();

        std::vector<uint32_t> picture;
        testsupport::CaptureBackBuffer(*device, picture, "gfx_batching_" + name);
        return picture;
    }
};

TEST_F(GlBatching, MergedDrawsGiveThePictureOfSeparateDraws) {
    device->SetDrawBatching(false);
    const uint64_t before = device->GlDrawCount();
    const std::vector<uint32_t> separate = Draw("separate");
    const uint64_t separateDraws = device->GlDrawCount() - before;
    device->SetDrawBatching(true);
    const uint64_t between = device->GlDrawCount();
    const std::vector<uint32_t> merged = Draw("merged");
    const uint64_t mergedDraws = device->GlDrawCount() - between;

    ASSERT_EQ(separate.size(), merged.size());
    int differing = 0;
    for (size_t i = 0; i < separate.size(); ++i)
        if ((separate[i] & 0xFFFFFF) != (merged[i] & 0xFFFFFF)) ++differing;
    EXPECT_EQ(differing, 0);
    // Each run between state or content changes became one draw (the second row runs on
    // into the third); the memory draw stays by itself.
    EXPECT_EQ(separateDraws, 39u);
    EXPECT_EQ(mergedDraws, 9u);

    // The quads drawn before the buffer changed keep their full size: quad 0 of the third
    // row spans x 4..44 (halved it would start at 14).
    frame = merged;
    EXPECT_PIXEL_NEAR(At(2, 160), 0x20, 0x30, 0x40, 0);
    const Pixel covered = At(8, 160);
    EXPECT_FALSE(covered.r == 0x20 && covered.g == 0x30 && covered.b == 0x40);
    // The cleared square shows the clear colour where no later quad lies (x 60..99).
    EXPECT_PIXEL_NEAR(At(62, 202), 0x60, 0x40, 0x20, 0);
}

}  // namespace
}  // namespace gfxtest
