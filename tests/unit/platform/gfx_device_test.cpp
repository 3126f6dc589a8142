// The device's state machine on the recording backend: states persist across draws, state
// blocks record, capture and apply, resources unbind when destroyed, Reset needs the default
// pool empty, and the mesh, sprite and texture helpers put the right draws on the device.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>
#include <string>

#include "platform/gfx/device_mesh.h"
#include "platform/gfx/recording_device.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_loader.h"

namespace {

using namespace gfx;

// The depth buffer requested here is what makes depth testing start switched on, which the test of
// the defaults relies on.
PresentParameters Params(uint32_t w = 640, uint32_t h = 480) {
    PresentParameters p;
    p.BackBufferWidth = w;
    p.BackBufferHeight = h;
    p.BackBufferFormat = Format::X8R8G8B8;
    p.EnableAutoDepthStencil = true;
    p.AutoDepthStencilFormat = Format::D16;
    return p;
}

// Three packed floats, matching Fvf::Xyz, so sizeof(V) serves as the stride of 12 bytes wherever a
// draw or a buffer needs it.
struct V {
    float x, y, z;
};
const V kTriangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// The device is a member and gtest builds a new fixture for every test, so each test begins with
// default states and an empty recording.
class RecordingDeviceTest : public ::testing::Test {
protected:
    // Needs an open scene, or the draw is refused. A failed ASSERT here leaves only this helper,
    // not the test that called it.
    void Draw() {
        device.SetFVF(Fvf::Xyz);
        ASSERT_TRUE(Succeeded(
            device.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, kTriangle, sizeof(V))));
    }
    RecordingDevice device{Params()};
};

TEST_F(RecordingDeviceTest, StartsWithDirect3DDefaults) {
    const DeviceState& s = device.State();
    EXPECT_EQ(s.Get(RenderState::ZEnable), 1u);  // a depth buffer was asked for
    EXPECT_EQ(s.Get(RenderState::CullMode), uint32_t(Cull::CCW));
    EXPECT_EQ(s.Get(RenderState::Lighting), 1u);
    EXPECT_EQ(s.Get(RenderState::ZFunc), uint32_t(Cmp::LessEqual));
    EXPECT_EQ(s.Get(0, TextureStageState::ColorOp), uint32_t(TextureOp::Modulate));
    // Stage 0 modulates and stage 1 is off, so a single texture works without setting up any
    // further stage.
    EXPECT_EQ(s.Get(1, TextureStageState::ColorOp), uint32_t(TextureOp::Disable));
    EXPECT_EQ(s.Get(0, SamplerState::MipFilter), uint32_t(TextureFilter::None));
    EXPECT_FLOAT_EQ(s.GetFloat(RenderState::PointSize), 1.0f);
    EXPECT_EQ(s.viewport, (Viewport{0, 0, 640, 480, 0, 1}));
    EXPECT_EQ(device.GetTransform(TransformType::World), math::MatrixIdentity());
}

TEST_F(RecordingDeviceTest, StatesSetOnceStaySetAcrossDraws) {
    device.BeginScene();
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    // Render states are 32-bit words, so a float is stored by its bits. Converted to an integer,
    // 0.04 would become 0.
    device.SetRenderState(RenderState::PointSize, FloatBits(0.04f));
    Material m;
    m.Diffuse = {1, 0.5f, 0, 1};
    m.Power = 100;
    device.SetMaterial(m);
    Matrix world;
    math::MatrixTranslation(&world, 1, 2, 3);
    device.SetTransform(TransformType::World, world);
    Draw();
    // Changed between the first and the second draw: the first must still show SrcAlpha
    // afterwards, which proves that a draw keeps the state of its own moment and not a view of the
    // device.
    device.SetRenderState(RenderState::SrcBlend, Blend::One);
    Draw();
    Draw();
    device.EndScene();
    ASSERT_EQ(device.Draws().size(), 3u);
    for (const RecordedDraw& d : device.Draws()) {
        EXPECT_EQ(d.state.Get(RenderState::AlphaBlendEnable), 1u);
        EXPECT_FLOAT_EQ(d.state.GetFloat(RenderState::PointSize), 0.04f);
        EXPECT_EQ(d.state.material, m);
        EXPECT_EQ(d.state.Transform(TransformType::World), world);
    }
    EXPECT_EQ(device.Draws()[0].state.Get(RenderState::SrcBlend), uint32_t(Blend::SrcAlpha));
    EXPECT_EQ(device.Draws()[2].state.Get(RenderState::SrcBlend), uint32_t(Blend::One));
    // Begin, three draws, end, in order.
    ASSERT_EQ(device.Calls().size(), 5u);
    EXPECT_EQ(device.Calls()[0].kind, CallKind::BeginScene);
    EXPECT_EQ(device.Calls()[3].kind, CallKind::Draw);
    // The index of a draw call points into Draws(), so the third draw has index 2.
    EXPECT_EQ(device.Calls()[3].index, 2u);
    EXPECT_EQ(device.Calls()[4].kind, CallKind::EndScene);
}

// The draw is made directly and not through the helper, which asserts success. The test also shows
// that scenes cannot be nested or ended without having begun.
TEST_F(RecordingDeviceTest, DrawsNeedAScene) {
    device.SetFVF(Fvf::Xyz);
    EXPECT_EQ(device.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, kTriangle, sizeof(V)),
              Result::InvalidCall);
    EXPECT_TRUE(device.Draws().empty());
    EXPECT_EQ(device.EndScene(), Result::InvalidCall);
    EXPECT_TRUE(Succeeded(device.BeginScene()));
    EXPECT_EQ(device.BeginScene(), Result::InvalidCall);
}

TEST_F(RecordingDeviceTest, KeepingTheLastFrameOnlyForgetsEachFrameWhenTheNextBegins) {
    device.KeepLastFrameOnly(true);
    const auto frame = [this](int draws) {
        // The clear comes before BeginScene and still belongs to the new frame, so the old frame
        // has to be forgotten at the first call after Present, not at BeginScene.
        device.Clear(ClearFlags::Target, 0, 1.0f, 0);
        ASSERT_TRUE(Succeeded(device.BeginScene()));
        for (int i = 0; i < draws; ++i)
            Draw();
        device.EndScene();
        device.Present();
    };
    frame(3);
    // This frame makes six calls: clear, begin, two draws, end and present. That puts its first
    // draw at position 2 of the list.
    frame(2);
    // The frame just presented stays readable, Present included; the counts go on.
    ASSERT_EQ(device.Calls().size(), 6u);
    EXPECT_EQ(device.Calls().front().kind, CallKind::Clear);
    EXPECT_EQ(device.Calls().back().kind, CallKind::Present);
    EXPECT_EQ(device.Calls()[2].index, 0u) << "draw indices start over with the frame";
    EXPECT_EQ(device.Draws().size(), 2u);
    EXPECT_EQ(device.Clears().size(), 1u);
    EXPECT_EQ(device.PresentCount(), 2);
    EXPECT_EQ(device.DrawCount(), 5u);
    // A refused draw reaches no backend and is not counted.
    device.SetFVF(Fvf::Xyz);
    // Refused because the frame's scene has ended.
    device.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, kTriangle, sizeof(V));
    EXPECT_EQ(device.DrawCount(), 5u);
    EXPECT_EQ(device.Draws().size(), 2u);
    // Without the option everything since the last ClearRecording stays.
    device.KeepLastFrameOnly(false);
    // The two draws already held stay and each of these frames adds one, which makes four. The
    // presents go on from two to four.
    frame(1);
    frame(1);
    EXPECT_EQ(device.Draws().size(), 4u);
    EXPECT_EQ(device.PresentCount(), 4);
}

// Each draw's recorded state is the device's whole state at that draw, whatever changed it in
// between, and reading the draws halfway through the recording changes none of them.
TEST_F(RecordingDeviceTest, EveryDrawRecordsTheWholeStateInForce) {
    auto texture = device.CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed);
    std::vector<DeviceState> expected;
    // Copies the device's state right after each draw, to be compared with what the recording
    // gives at the end.
    const auto draw = [&] {
        Draw();
        expected.push_back(device.State());
    };
    Matrix moved = math::MatrixIdentity();
    moved._41 = 3.0f;
    Material red;
    red.Diffuse = {1, 0, 0, 1};
    device.BeginScene();
    draw();
    device.SetTransform(TransformType::World, moved);
    device.SetMaterial(red);
    draw();
    device.SetTexture(0, texture.get());
    device.SetSamplerState(1, SamplerState::MagFilter, uint32_t(TextureFilter::Linear));
    device.LightEnable(7, true);
    draw();
    // Asks for the draws in the middle of the recording, so that a state worked out at this point
    // is compared with its expected value again at the end.
    const size_t readEarly = device.Draws().size();
    ASSERT_TRUE(Succeeded(device.BeginStateBlock()));
    device.SetRenderState(RenderState::Lighting, 0);
    std::unique_ptr<StateBlock> block;
    ASSERT_TRUE(Succeeded(device.EndStateBlock(block)));
    draw();  // recording a block leaves the device's state alone
    // From here lighting is really off; until now the change existed only in the block.
    block->Apply();
    device.SetTextureStageState(1, TextureStageState::ColorOp, uint32_t(TextureOp::Modulate));
    draw();
    texture.reset();  // unbinds it
    draw();
    device.EndScene();
    // Reset is refused while a state block exists, so the block has to go first.
    block.reset();
    ASSERT_TRUE(Succeeded(device.Reset(Params(320, 240))));
    device.BeginScene();
    draw();
    device.EndScene();

    EXPECT_EQ(readEarly, 3u);
    const auto& draws = device.Draws();
    ASSERT_EQ(draws.size(), expected.size());
    for (size_t i = 0; i < draws.size(); ++i) {
        const DeviceState& got = draws[i].state;
        // Some of these copies still name the texture that has been destroyed since, so the
        // entries are only compared and must not be followed.
        const DeviceState& want = expected[i];
        EXPECT_EQ(got.renderStates, want.renderStates) << "draw " << i;
        EXPECT_EQ(got.stageStates, want.stageStates) << "draw " << i;
        EXPECT_EQ(got.samplerStates, want.samplerStates) << "draw " << i;
        EXPECT_EQ(got.transforms, want.transforms) << "draw " << i;
        // A byte comparison is stricter than comparing values: it would tell 0.0 from -0.0.
        EXPECT_EQ(std::memcmp(&got.material, &want.material, sizeof(Material)), 0) << "draw " << i;
        EXPECT_EQ(got.lightEnabled, want.lightEnabled) << "draw " << i;
        EXPECT_EQ(got.textures, want.textures) << "draw " << i;
        EXPECT_EQ(got.viewport, want.viewport) << "draw " << i;
    }
    // Draw 1 follows the moved world matrix, draw 3 the recording of the block, draw 4 its Apply,
    // draw 5 the end of the texture and draw 6 the Reset to 320 x 240.
    EXPECT_EQ(draws[1].state.Transform(TransformType::World)._41, 3.0f);
    EXPECT_EQ(draws[3].state.Get(RenderState::Lighting), 1u);
    EXPECT_EQ(draws[4].state.Get(RenderState::Lighting), 0u);
    EXPECT_EQ(draws[5].state.textures[0], nullptr);
    EXPECT_EQ(draws[6].state.viewport, (Viewport{0, 0, 320, 240, 0, 1}));
}

TEST_F(RecordingDeviceTest, DrawsOutsideTheBuffersAreRefused) {
    // Room for exactly three vertices, and below for three 16-bit indices, so going one past the
    // end is already outside.
    auto vb = device.CreateVertexBuffer(3 * sizeof(V), 0, Fvf::Xyz, Pool::Managed);
    auto ib = device.CreateIndexBuffer(6, 0, Format::Index16, Pool::Managed);
    uint16_t* idx = nullptr;
    // Offset 0 with size 0 locks the whole buffer, as is usual in Direct3D.
    ib->Lock(0, 0, reinterpret_cast<void**>(&idx));
    idx[0] = 0;
    idx[1] = 1;
    idx[2] = 3;  // one past the last vertex
    ib->Unlock();
    device.BeginScene();
    device.SetFVF(Fvf::Xyz);
    device.SetStreamSource(0, vb.get(), 0, sizeof(V));
    device.SetIndices(ib.get());
    // One triangle from vertex 1 needs vertices 1 to 3, and 3 does not exist.
    EXPECT_EQ(device.DrawPrimitive(PrimitiveType::TriangleList, 1, 1), Result::InvalidCall);
    EXPECT_EQ(device.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 0, 1),
              Result::InvalidCall);
    EXPECT_TRUE(Succeeded(device.DrawPrimitive(PrimitiveType::TriangleList, 0, 1)));
    EXPECT_EQ(device.Draws().size(), 1u);
    // The check follows every change of the indices, in both directions.
    ib->Lock(0, 0, reinterpret_cast<void**>(&idx));
    idx[2] = 2;
    ib->Unlock();
    EXPECT_TRUE(Succeeded(device.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 0, 1)));
    // The draw recorded the bytes of its vertices, three of 12 bytes each.
    EXPECT_EQ(device.Draws().back().vertices.size(), 3 * sizeof(V));
    ib->Lock(0, 0, reinterpret_cast<void**>(&idx));
    // Breaks the indices again after a draw that passed, so an answer remembered from that draw
    // would be caught.
    idx[0] = 7;
    ib->Unlock();
    EXPECT_EQ(device.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 0, 1),
              Result::InvalidCall);
    EXPECT_EQ(device.Draws().size(), 2u);
}

// States set between BeginStateBlock and EndStateBlock go into the block and leave the device as
// it was; Apply then sets these states and no others.
TEST_F(RecordingDeviceTest, StateBlocksRecordCaptureAndApply) {
    device.SetRenderState(RenderState::ZEnable, 1);
    ASSERT_TRUE(Succeeded(device.BeginStateBlock()));
    device.SetRenderState(RenderState::ZEnable, 0);  // recorded, not applied
    device.SetRenderState(RenderState::AlphaRef, 8);
    std::unique_ptr<StateBlock> block;
    ASSERT_TRUE(Succeeded(device.EndStateBlock(block)));
    EXPECT_EQ(device.GetRenderState(RenderState::ZEnable), 1u);
    EXPECT_EQ(device.GetRenderState(RenderState::AlphaRef), 0u);

    // Lighting is changed outside the block, to show that Apply does not put it back.
    device.SetRenderState(RenderState::Lighting, 0);
    block->Apply();
    EXPECT_EQ(device.GetRenderState(RenderState::ZEnable), 0u);
    EXPECT_EQ(device.GetRenderState(RenderState::AlphaRef), 8u);
    EXPECT_EQ(device.GetRenderState(RenderState::Lighting), 0u);  // not in the block

    // Capture takes the current values of the recorded states only.
    device.SetRenderState(RenderState::ZEnable, 1);
    device.SetRenderState(RenderState::AlphaRef, 99);
    block->Capture();
    // Both states are moved away from the captured values, or the Apply after this would prove
    // nothing.
    device.SetRenderState(RenderState::ZEnable, 0);
    device.SetRenderState(RenderState::AlphaRef, 0);
    block->Apply();
    EXPECT_EQ(device.GetRenderState(RenderState::ZEnable), 1u);
    EXPECT_EQ(device.GetRenderState(RenderState::AlphaRef), 99u);
}

// The device and a state block both refer to the texture without owning it. If the block kept the
// pointer, Apply would bind a texture that no longer exists.
TEST_F(RecordingDeviceTest, DestroyedResourcesAreUnboundEverywhere) {
    auto texture = device.CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed);
    device.SetTexture(0, texture.get());
    auto all = device.CreateStateBlock(StateBlockType::All);
    texture.reset();
    EXPECT_EQ(device.GetTexture(0), nullptr);
    all->Apply();
    EXPECT_EQ(device.GetTexture(0), nullptr);  // the block forgot it too
}

TEST_F(RecordingDeviceTest, ResetNeedsTheDefaultPoolReleasedAndRestoresDefaults) {
    auto vb = device.CreateVertexBuffer(9600, Usage::Dynamic, 0, Pool::Default);
    // The managed buffer lives through all the resets below, so only the default pool and state
    // blocks stand in their way.
    auto managed = device.CreateVertexBuffer(100, 0, 0, Pool::Managed);
    std::unique_ptr<StateBlock> block = device.CreateStateBlock(StateBlockType::All);
    // Set away from its default, so that the successful Reset can be seen to restore it.
    device.SetRenderState(RenderState::Lighting, 0);
    EXPECT_EQ(device.Reset(Params(800, 600)), Result::InvalidCall);
    vb.reset();
    EXPECT_EQ(device.Reset(Params(800, 600)), Result::InvalidCall);  // the block is left
    block.reset();
    // The back buffer and the viewport take the new size together with the return to default
    // states.
    ASSERT_TRUE(Succeeded(device.Reset(Params(800, 600))));
    EXPECT_EQ(device.GetRenderState(RenderState::Lighting), 1u);
    EXPECT_EQ(device.GetBackBufferDesc().Width, 800u);
    EXPECT_EQ(device.GetViewport().Height, 600u);
}

// DeviceNotReset means that a Reset can bring the device back, while DeviceLost means that it
// cannot yet. Present reports DeviceLost in the first case too.
TEST_F(RecordingDeviceTest, LostDeviceReportsUntilReset) {
    device.SimulateCooperativeLevel(Result::DeviceNotReset);
    EXPECT_EQ(device.TestCooperativeLevel(), Result::DeviceNotReset);
    EXPECT_EQ(device.Present(), Result::DeviceLost);
    ASSERT_TRUE(Succeeded(device.Reset(Params())));
    EXPECT_EQ(device.TestCooperativeLevel(), Result::Ok);
    device.SimulateCooperativeLevel(Result::DeviceLost);
    EXPECT_FALSE(Succeeded(device.Reset(Params())));
}

TEST_F(RecordingDeviceTest, MeshSubsetsAreContiguousRangesOfTheirFaces) {
    // Four triangles over six vertices, faces of subsets 1, 0, 1, 2.
    const V verts[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}};
    // Every three indices form a face, and attr gives the subset of each face.
    const uint32_t idx[12] = {0, 1, 2, 1, 3, 2, 1, 4, 3, 4, 5, 3};
    const uint32_t attr[4] = {1, 0, 1, 2};
    std::string error;
    auto mesh = DeviceMesh::Create(device, Fvf::Xyz,
                                   {reinterpret_cast<const uint8_t*>(verts), sizeof verts}, idx,
                                   attr, Pool::Default, &error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_FALSE(mesh->Uses32BitIndices());
    // Sorted by subset the faces are numbered 0, 1, 1, 2, so subset 1 starts at face 1 and has two
    // faces.
    ASSERT_EQ(mesh->Subsets().size(), 3u);
    EXPECT_EQ(mesh->Subsets()[1].attributeId, 1u);
    EXPECT_EQ(mesh->Subsets()[1].faceStart, 1u);
    EXPECT_EQ(mesh->Subsets()[1].faceCount, 2u);
    device.BeginScene();
    mesh->DrawSubset(1);
    mesh->DrawSubset(7);  // no such subset: nothing
    ASSERT_EQ(device.Draws().size(), 1u);
    // Subset 1 is faces 0 and 2 in their order.
    EXPECT_EQ(device.Draws()[0].indices, (std::vector<uint32_t>{0, 1, 2, 1, 4, 3}));
    EXPECT_EQ(device.Draws()[0].primitiveCount, 2u);
    // Bad data are refused with a message.
    const uint32_t badIdx[3] = {0, 1, 6};
    // Index 6 is the first one past the six vertices.
    EXPECT_EQ(DeviceMesh::Create(device, Fvf::Xyz,
                                 {reinterpret_cast<const uint8_t*>(verts), sizeof verts}, badIdx,
                                 {}, Pool::Managed, &error),
              nullptr);
    EXPECT_NE(error.find("beyond"), std::string::npos);
}

// A mesh whose vertices its owner keeps holds none itself until a draw or a lock copies them
// again; the draw reads the owner's vertices.
TEST_F(RecordingDeviceTest, MeshVerticesKeptOnlyInTheSourceReturnWhenDrawnOrLocked) {
    const V verts[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The mesh reads from here again after giving up its own copy, so the array must outlive both
    // meshes and keep its contents.
    const std::span<const uint8_t> source(reinterpret_cast<const uint8_t*>(verts), sizeof verts);
    const uint32_t idx[3] = {0, 1, 2};
    for (const bool drawFirst : {true, false}) {
        SCOPED_TRACE(drawFirst ? "drawn" : "locked");
        // With no list of subsets all faces belong to subset 0, which is the one drawn below.
        auto mesh = DeviceMesh::Create(device, Fvf::Xyz, source, idx, {}, Pool::Default);
        ASSERT_NE(mesh, nullptr);
        mesh->KeepVerticesOnlyIn(source);
        EXPECT_FALSE(mesh->Vertices().HoldsData());
        // The size stays known while the buffer holds no data.
        EXPECT_EQ(mesh->Vertices().Size(), sizeof verts);
        if (drawFirst) {
            // The device is shared by both rounds, so earlier draws are cleared before one is
            // counted.
            device.ClearRecording();
            device.BeginScene();
            mesh->DrawSubset(0);
            device.EndScene();
            ASSERT_EQ(device.Draws().size(), 1u);
            EXPECT_EQ(device.Draws()[0].vertices,
                      std::vector<uint8_t>(source.begin(), source.end()));
        }
        void* bytes = nullptr;
        ASSERT_TRUE(Succeeded(mesh->Vertices().Lock(0, 0, &bytes)));
        EXPECT_EQ(std::memcmp(bytes, verts, sizeof verts), 0);
        mesh->Vertices().Unlock();
        // After a lock the mesh has vertices of its own again, since the caller may have changed
        // them through the pointer.
        EXPECT_TRUE(mesh->Vertices().HoldsData());
    }
}

// A 4 x 2 picture: opaque black, every second texel red.
image::Image BlackWithRedEverySecondTexel() {
    image::Image img;
    img.width = 4;
    img.height = 2;
    img.rgba.assign(4 * 2 * 4, 0);
    for (size_t i = 0; i < 8; ++i) {
        // Byte 3 of a texel is its alpha. The other bytes are still zero, which makes the even
        // texels opaque black.
        img.rgba[i * 4 + 3] = 255;
        if (i % 2) img.rgba[i * 4] = 200;
    }
    return img;
}

// The same picture is loaded with and without the colour key, so the two results show what the key
// does to the top level and to the levels made from it.
TEST_F(RecordingDeviceTest, TextureFromImageKeysBlackAndBuildsTheMipChain) {
    const image::Image img = BlackWithRedEverySecondTexel();
    auto keyed = CreateTextureFromImage(device, img, ColorKey::OpaqueBlack);
    auto plain = CreateTextureFromImage(device, img, ColorKey::None);
    ASSERT_TRUE(keyed && plain);
    EXPECT_EQ(keyed->GetLevelCount(), 3u);  // 4x2, 2x1, 1x1
    // Read as a 32-bit word a texel is 0xAARRGGBB, so red 200 with full alpha is 0xFFC80000.
    auto texel = [](const Texture& t, uint32_t level, size_t i) {
        uint32_t c;
        std::memcpy(&c, t.LevelData(level).data() + i * 4, 4);
        return c;
    };
    // The key clears the alpha of opaque black, which leaves a texel of all zeros.
    EXPECT_EQ(texel(*keyed, 0, 0), 0x00000000u);
    EXPECT_EQ(texel(*keyed, 0, 1), 0xFFC80000u);
    EXPECT_EQ(texel(*plain, 0, 0), 0xFF000000u);
    // Level 1 averages 2 x 2: two keyed and two red texels.
    EXPECT_EQ(texel(*keyed, 1, 0), MakeArgb(128, 100, 0, 0));
    // Without the key all four texels have alpha 255 and their average keeps it. With the key it
    // is (0 + 255 + 0 + 255) / 4 = 127.5, rounded to 128. Red is 100 in both.
    EXPECT_EQ(texel(*plain, 1, 0), MakeArgb(255, 100, 0, 0));
}

TEST_F(RecordingDeviceTest, MissingOrBrokenTextureFilesGiveMessages) {
    std::string error;
    EXPECT_EQ(CreateTextureFromFile(device, "no\\such\\file.png", ColorKey::None, nullptr, &error),
              nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    image::Image img;
    // The first bytes are enough to take this for a PNG and the rest is no valid picture, so the
    // message has to name the format that failed.
    const uint8_t notPng[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(image::DecodeImage(notPng, img, error));
    EXPECT_NE(error.find("PNG"), std::string::npos);
    // Only the start of a JPEG, which breaks off inside its first segment.
    const uint8_t truncatedJpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
    EXPECT_FALSE(image::DecodeImage(truncatedJpeg, img, error));
    EXPECT_NE(error.find("JPEG"), std::string::npos);
    // Matches no picture format at all, so only the refusal is checked and no format name.
    const uint8_t text[] = {'h', 'i'};
    EXPECT_FALSE(image::DecodeImage(text, img, error));
}

// The recording device draws no texels: a picture from a file holds none until a lock, which
// reads the file again, keyed and with its mip chain; what a lock writes stays.
TEST_F(RecordingDeviceTest, FileTextureHoldsNoTexelsUntilALockReadsTheFileAgain) {
    const image::Image img = BlackWithRedEverySecondTexel();
    const std::string file = std::string(ZL_TEST_OUTPUT_DIR) + "/recording_keyed_red_locked.png";
    std::string error;
    ASSERT_TRUE(image::WritePng(file, img, error)) << error;
    ImageInfo info;
    auto texture = CreateTextureFromFile(device, file, ColorKey::OpaqueBlack, &info);
    ASSERT_TRUE(texture);
    EXPECT_EQ(info.Width, 4u);
    EXPECT_FALSE(texture->HoldsLevelData());
    EXPECT_TRUE(texture->LevelData(0).empty());

    LockedRect locked;
    // The lower level is locked first, so this one lock has to read the file, apply the key and
    // build the chain.
    ASSERT_TRUE(Succeeded(texture->LockRect(1, locked)));
    uint32_t averaged = 0;
    std::memcpy(&averaged, locked.pBits, 4);
    EXPECT_EQ(averaged, MakeArgb(128, 100, 0, 0)) << "level 1 from the keyed top level";
    texture->UnlockRect(1);
    EXPECT_TRUE(texture->HoldsLevelData());
    ASSERT_TRUE(Succeeded(texture->LockRect(0, locked)));
    auto* texels = static_cast<uint32_t*>(locked.pBits);
    EXPECT_EQ(texels[0], 0x00000000u);
    EXPECT_EQ(texels[1], 0xFFC80000u);
    // The file still has black here, so finding green at the next lock shows that the texels were
    // not loaded a second time.
    texels[0] = 0xFF00FF00;
    texture->UnlockRect(0);
    ASSERT_TRUE(Succeeded(texture->LockRect(0, locked)));
    EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[0], 0xFF00FF00u) << "not read again";
    texture->UnlockRect(0);
}

// A file's texels may be freed back to the file while a read-only lock is all that touched
// them; once a lock may have written them, only the texture holds them.
TEST_F(RecordingDeviceTest, FileTextureGoesBackToItsFileUntilALockWritesIt) {
    const std::string file = std::string(ZL_TEST_OUTPUT_DIR) + "/recording_keyed_red_source.png";
    std::string error;
    ASSERT_TRUE(image::WritePng(file, BlackWithRedEverySecondTexel(), error)) << error;
    auto texture = CreateTextureFromFile(device, file, ColorKey::OpaqueBlack);
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->SourceMakesTexels());
    LockedRect locked;
    // ReadOnly promises that the texels stay as the file gives them, which is what allows them to
    // be dropped after the unlock.
    ASSERT_TRUE(Succeeded(texture->LockRect(0, locked, Lock::ReadOnly)));
    EXPECT_FALSE(texture->DropLevelDataToSource()) << "not while locked";
    texture->UnlockRect(0);
    // The texels are freed here and the texture stays usable; the next lock fetches them again.
    ASSERT_TRUE(texture->DropLevelDataToSource());
    EXPECT_FALSE(texture->HoldsLevelData());

    // A lock without ReadOnly may write, so from here the file no longer stands for the texels.
    ASSERT_TRUE(Succeeded(texture->LockRect(0, locked)));
    EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[1], 0xFFC80000u) << "read again";
    static_cast<uint32_t*>(locked.pBits)[0] = 0xFF00FF00;
    texture->UnlockRect(0);
    EXPECT_FALSE(texture->SourceMakesTexels());
    // Dropping them now would lose the green texel, so the call must refuse, and the next lock
    // still finds it.
    EXPECT_FALSE(texture->DropLevelDataToSource());
    ASSERT_TRUE(Succeeded(texture->LockRect(0, locked, Lock::ReadOnly)));
    EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[0], 0xFF00FF00u);
    texture->UnlockRect(0);

    // A texture made without a file has nothing to read again, so its texels must stay too.
    auto made = device.CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed);
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->SourceMakesTexels()) << "no source";
    EXPECT_FALSE(made->DropLevelDataToSource());
}

// A file gone or changed before its texture reads it again leaves the texture blank, says so
// once, and the blank texels are the texture's own from then on: nothing reads the file again.
TEST_F(RecordingDeviceTest, FileTextureWhoseFileIsGoneOrChangedIsBlankWithAMessage) {
    // One thing that can happen to the file between creating the texture and its first lock. A
    // plain function pointer is enough because the lambdas capture nothing.
    struct Change {
        const char* name;
        void (*apply)(const std::string& file);
    };
    const Change changes[] = {
        {"removed", [](const std::string& file) { std::remove(file.c_str()); }},
        {"another size",
         [](const std::string& file) {
             // A valid picture that decodes without error, so only a comparison with the size the
             // texture was made with can turn it down.
             image::Image small;
             small.width = small.height = 2;
             small.rgba.assign(2 * 2 * 4, 255);
             std::string error;
             ASSERT_TRUE(image::WritePng(file, small, error)) << error;
         }},
        {"not a picture",
         [](const std::string& file) {
             std::ofstream(file, std::ios::binary | std::ios::trunc) << "no picture here";
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // The process id in the name keeps test processes running at the same time off each
        // other's file.
        const std::string file = std::string(ZL_TEST_OUTPUT_DIR) + "/recording_source_changed_" +
                                 std::to_string(::getpid()) + ".png";
        std::string error;
        ASSERT_TRUE(image::WritePng(file, BlackWithRedEverySecondTexel(), error)) << error;
        auto texture = CreateTextureFromFile(device, file, ColorKey::OpaqueBlack);
        ASSERT_TRUE(texture);
        // Without this the change would come too late: texels already held would hide it.
        ASSERT_FALSE(texture->HoldsLevelData());
        change.apply(file);

        testing::internal::CaptureStderr();
        LockedRect locked;
        // The lock succeeds even though the file is of no use, so callers still get a valid
        // pointer, here to 32 zero bytes.
        ASSERT_TRUE(Succeeded(texture->LockRect(0, locked, Lock::ReadOnly)));
        const auto* texels = static_cast<const uint8_t*>(locked.pBits);
        EXPECT_TRUE(std::all_of(texels, texels + texture->LevelData(0).size(),
                                [](uint8_t b) { return b == 0; }));
        texture->UnlockRect(0);
        const std::string said = testing::internal::GetCapturedStderr();
        // The message has to name the file, so that a user can tell which picture is blank.
        EXPECT_NE(said.find(file), std::string::npos) << said;
        // After the failure the file no longer counts as a source, so the blank texels cannot be
        // dropped and read again.
        EXPECT_FALSE(texture->SourceMakesTexels());
        EXPECT_FALSE(texture->DropLevelDataToSource());

        testing::internal::CaptureStderr();
        // Another level is locked to show that the failed read settled the whole chain, not just
        // the level asked for.
        ASSERT_TRUE(Succeeded(texture->LockRect(1, locked, Lock::ReadOnly)));
        texture->UnlockRect(1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said once";
        std::remove(file.c_str());
    }
}

TEST_F(RecordingDeviceTest, PngRoundTrip) {
    image::Image img;
    img.width = 3;
    img.height = 2;
    // Fills the six texels with 0, 10 and so on up to 230. Their alpha values differ and are
    // partly low, so losing alpha or multiplying the colours by it would be noticed.
    for (int i = 0; i < 24; ++i)
        img.rgba.push_back(static_cast<uint8_t>(i * 10));
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(image::EncodePng(img, bytes, error)) << error;
    image::Image back;
    ASSERT_TRUE(image::DecodePng(bytes, back, error)) << error;
    EXPECT_EQ(back.width, 3u);
    EXPECT_EQ(back.rgba, img.rgba);
}

TEST_F(RecordingDeviceTest, SpriteDrawsScreenQuadsAndRestoresTheCallersStates) {
    auto texture = device.CreateTexture(64, 32, 1, 0, Format::A8R8G8B8, Pool::Managed);
    Sprite sprite(device);
    device.BeginScene();
    // Begin replaces this blend state with its own, so finding One again after End shows that the
    // caller's value was restored.
    device.SetRenderState(RenderState::DestBlend, Blend::One);
    device.SetRenderState(RenderState::ZEnable, 1);
    ASSERT_TRUE(Succeeded(sprite.Begin()));
    const math::Vec2 scale{2, 3}, at{10, 20};
    // The edges are left 16, top 8, right 48 and bottom 24, which cuts a piece of 32 x 16 texels.
    const Rect src{16, 8, 48, 24};
    sprite.Draw(texture.get(), &src, &scale, nullptr, 0, &at, 0x80FF0000);
    // Without a texture there is nothing to draw, and the call must not add to the recording.
    sprite.Draw(nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0xFFFFFFFF);  // nothing
    sprite.End();
    ASSERT_EQ(device.Draws().size(), 1u);
    const RecordedDraw& d = device.Draws()[0];
    EXPECT_EQ(d.state.Get(RenderState::SrcBlend), uint32_t(Blend::SrcAlpha));
    EXPECT_EQ(d.state.Get(RenderState::DestBlend), uint32_t(Blend::InvSrcAlpha));
    EXPECT_EQ(d.state.Get(RenderState::AlphaTestEnable), 1u);
    EXPECT_EQ(d.state.Get(RenderState::AlphaFunc), uint32_t(Cmp::Greater));
    EXPECT_EQ(d.state.Get(RenderState::AlphaRef), 0u);
    EXPECT_EQ(d.state.Get(0, TextureStageState::ColorOp), uint32_t(TextureOp::Modulate));
    EXPECT_EQ(d.fvf, Fvf::XyzRhw | Fvf::Diffuse | Fvf::Tex1);
    // Mirrors the vertex format checked above: position with rhw, colour and one pair of texture
    // coordinates, 28 bytes in all. Six of them make the two triangles of the quad.
    struct SV {
        float x, y, z, rhw;
        Color c;
        float u, v;
    };
    ASSERT_EQ(d.vertices.size(), 6 * sizeof(SV));
    SV corners[6];
    std::memcpy(corners, d.vertices.data(), sizeof corners);
    // Top-left at the translation, bottom-right at 10 + 32 * 2, 20 + 16 * 3 (half-pixel shift).
    EXPECT_FLOAT_EQ(corners[0].x, 9.5f);
    EXPECT_FLOAT_EQ(corners[0].y, 19.5f);
    EXPECT_FLOAT_EQ(corners[5].x, 73.5f);
    EXPECT_FLOAT_EQ(corners[5].y, 67.5f);
    // Texture coordinates are the edges of the piece divided by the texture's size: 16 / 64 = 0.25
    // on the left and 24 / 32 = 0.75 at the bottom.
    EXPECT_FLOAT_EQ(corners[0].u, 0.25f);
    EXPECT_FLOAT_EQ(corners[5].v, 0.75f);
    EXPECT_EQ(corners[0].c, 0x80FF0000u);
    EXPECT_EQ(device.GetRenderState(RenderState::DestBlend), uint32_t(Blend::One));
    EXPECT_EQ(device.GetRenderState(RenderState::ZEnable), 1u);
}

}  // namespace
