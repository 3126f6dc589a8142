#pragma once
// The rendering device: a fixed-function state machine shaped like the Direct3D 9 device the
// game was written for. Every drawing component sets the states it needs before it draws and
// leaves them set (states persist across draws, as on Direct3D):
//
//   device->SetRenderState(gfx::RenderState::ZEnable, 1);
//   device->SetRenderState(gfx::RenderState::CullMode, gfx::Cull::CCW);
//   device->SetTextureStageState(0, gfx::TextureStageState::ColorOp, gfx::TextureOp::Modulate);
//   device->SetTexture(0, texture);
//   device->SetTransform(gfx::TransformType::World, world);
//   device->SetMaterial(material);
//   device->SetFVF(gfx::Fvf::Xyz | gfx::Fvf::PSize | gfx::Fvf::Diffuse);
//   device->SetStreamSource(0, buffer, 0, 20);
//   device->DrawPrimitive(gfx::PrimitiveType::PointList, 0, count);
//
// The state machine (and state blocks, resources, validation) lives in this base class; the
// backends only draw: GlDevice (OpenGL 3.3, gl_device.h) and RecordingDevice (records every
// draw with the state in force, recording_device.h). What the GL backend does with each state
// is described in gl_device.h.
//
// Default values are Direct3D 9's (after creation and after every Reset): z test on when the
// present parameters ask for a depth buffer, z write on, LESSEQUAL, culling CCW, lighting on,
// no blending, no alpha test, Gouraud shading, stage 0 MODULATE(TEXTURE, CURRENT) for colour
// and SELECTARG1(TEXTURE) for alpha, later stages disabled, samplers POINT with no mip filter
// and WRAP addressing, identity transforms, a zero material, no lights, a viewport over the
// whole back buffer. One exception: PointSizeMax has no limit by default.

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/gfx/resources.h"
#include "platform/gfx/types.h"

namespace gfx {

inline constexpr int kMaxTextureStages = 2;
inline constexpr int kMaxLights = 8;

template <class E>
concept StateValueEnum = std::is_enum_v<E>;

// Everything the device's draws depend on.
struct DeviceState {
    std::array<uint32_t, kRenderStateCount> renderStates{};
    std::array<std::array<uint32_t, kTextureStageStateCount>, kMaxTextureStages> stageStates{};
    std::array<std::array<uint32_t, kSamplerStateCount>, kMaxTextureStages> samplerStates{};
    std::array<Matrix, kTransformCount> transforms{};
    Material material;
    std::array<Light, kMaxLights> lights{};
    std::array<bool, kMaxLights> lightSet{};
    std::array<bool, kMaxLights> lightEnabled{};
    Viewport viewport;
    std::array<Texture*, kMaxTextureStages> textures{};
    uint32_t fvf = 0;
    VertexBuffer* streamSource = nullptr;
    uint32_t streamOffset = 0;
    uint32_t streamStride = 0;
    IndexBuffer* indices = nullptr;
    bool softwareVertexProcessing = false;

    uint32_t Get(RenderState s) const { return renderStates[static_cast<int>(s)]; }
    float GetFloat(RenderState s) const { return BitsFloat(Get(s)); }
    bool IsOn(RenderState s) const { return Get(s) != 0; }
    uint32_t Get(int stage, TextureStageState s) const {
        return stageStates[stage][static_cast<int>(s)];
    }
    uint32_t Get(int sampler, SamplerState s) const {
        return samplerStates[sampler][static_cast<int>(s)];
    }
    const Matrix& Transform(TransformType t) const { return transforms[static_cast<int>(t)]; }
};

// The state seen as chunks of this many bytes, for tracking which parts of it were written.
inline constexpr size_t kStateChunkBytes = 64;
inline constexpr size_t kStateChunkCount =
    (sizeof(DeviceState) + kStateChunkBytes - 1) / kStateChunkBytes;

// Which parts of a DeviceState a state block holds.
struct StateMask {
    std::bitset<kRenderStateCount> renderStates;
    std::array<std::bitset<kTextureStageStateCount>, kMaxTextureStages> stageStates;
    std::array<std::bitset<kSamplerStateCount>, kMaxTextureStages> samplerStates;
    std::bitset<kTransformCount> transforms;
    bool material = false;
    std::bitset<kMaxLights> lights;
    std::bitset<kMaxLights> lightEnabled;
    bool viewport = false;
    std::bitset<kMaxTextureStages> textures;
    bool fvf = false;
    bool streamSource = false;
    bool indices = false;

    static StateMask All();
};

enum class StateBlockType : uint8_t { All };

// A recorded set of states (IDirect3DStateBlock9). Made by BeginStateBlock/EndStateBlock (the
// states set in between are recorded, not applied) or by CreateStateBlock (all states).
// Capture() takes the device's current values of the recorded states; Apply() sets them.
class StateBlock {
public:
    ~StateBlock();
    StateBlock(const StateBlock&) = delete;
    StateBlock& operator=(const StateBlock&) = delete;
    Result Capture();
    Result Apply();
    const StateMask& Mask() const { return m_Mask; }
    const DeviceState& Values() const { return m_Values; }

private:
    friend class Device;
    explicit StateBlock(std::shared_ptr<DeviceLink> link);
    std::shared_ptr<DeviceLink> m_Link;
    StateMask m_Mask;
    DeviceState m_Values;
};

// What the device can do (the few D3DCAPS9 fields the game reads).
struct DeviceCaps {
    uint32_t MaxTextureWidth = 4096;
    uint32_t MaxTextureHeight = 4096;
    // Whether blending works on the back buffer's format (it always does here).
    bool PostPixelShaderBlending = true;
};

// One draw as the backend receives it: the vertex and index bytes it reads, already offset to
// the first vertex and index used, and the state in force.
struct DrawCall {
    PrimitiveType type = PrimitiveType::TriangleList;
    uint32_t primitiveCount = 0;
    uint32_t fvf = 0;
    uint32_t stride = 0;
    // Vertices: `vertexCount` vertices starting at `vertices` (for an indexed draw, vertex 0 is
    // the base vertex and indices address from there); null for a buffer whose bytes live only
    // in the backend.
    const uint8_t* vertices = nullptr;
    uint32_t vertexCount = 0;
    // The vertex buffer the vertices come from (null for user-pointer draws), and the byte
    // offset of `vertices` in it, so a backend can keep the buffer on the GPU.
    const VertexBuffer* vertexBuffer = nullptr;
    uint32_t vertexByteOffset = 0;
    // Indices (null for a non-indexed draw): `indexCount` of `indexSize` bytes.
    const uint8_t* indices = nullptr;
    uint32_t indexCount = 0;
    uint32_t indexSize = 2;
    const IndexBuffer* indexBuffer = nullptr;
    uint32_t indexByteOffset = 0;
};

// How many vertices (or indices) a draw of `count` primitives of `type` reads.
uint32_t VerticesForPrimitives(PrimitiveType type, uint32_t count);

class Device {
public:
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // --- Device life -------------------------------------------------------------------------
    // Ok while the device works; DeviceLost while it cannot be used; DeviceNotReset when it
    // can be reset.
    virtual Result TestCooperativeLevel() = 0;
    // Resizes the back buffer, switches windowed/fullscreen and restores every state to its
    // default. Fails with InvalidCall while default-pool resources or state blocks exist (they
    // must be released first, as on Direct3D).
    Result Reset(const PresentParameters& params);
    // Shows the back buffer (never waits for the vertical sync with an Immediate interval).
    // DeviceLost when the device was lost.
    virtual Result Present() = 0;
    const PresentParameters& GetPresentParameters() const { return m_Params; }
    // The display mode the device shows in (the back buffer's size when windowed).
    virtual Result GetDisplayMode(DisplayMode& mode) const;
    SurfaceDesc GetBackBufferDesc() const;
    DeviceCaps GetDeviceCaps() const { return m_Caps; }
    // Copies the back buffer: width x height ARGB words, top row first. False when the
    // backend has no pixels (the recording device).
    virtual bool ReadBackBuffer(std::vector<uint32_t>& argb, uint32_t& width, uint32_t& height) = 0;
    // The backend keeps textures in memory of its own once drawn (a GL device): a texture's
    // texels need not stay here.
    virtual bool DrawsFromCopiesOfItsOwn() const { return false; }
    // Such a backend is told of a texture whose source makes its texels again: what it holds
    // of them until it is first drawn, it may free when the texture stays undrawn a while.
    virtual void TexelsKeptUntilDrawn(Texture& /*texture*/) {}
    // The backend makes pixels (false for the recording device): a device that makes none
    // reads a texture's texels only through locks.
    virtual bool MakesPixels() const { return true; }

    // --- Frame -------------------------------------------------------------------------------
    // Clears the viewport's area of the target and/or depth buffer (ClearFlags).
    Result Clear(uint32_t flags, Color color, float z, uint32_t stencil);
    Result BeginScene();
    Result EndScene();
    bool InScene() const { return m_InScene; }
    // Draws that reached the backend since the device was made, whatever the backend.
    uint64_t DrawCount() const { return m_DrawCount; }

    // --- States ------------------------------------------------------------------------------
    void SetRenderState(RenderState state, uint32_t value);
    template <StateValueEnum E>
    void SetRenderState(RenderState state, E value) {
        SetRenderState(state, static_cast<uint32_t>(value));
    }
    uint32_t GetRenderState(RenderState state) const { return m_State.Get(state); }

    void SetTextureStageState(int stage, TextureStageState state, uint32_t value);
    template <StateValueEnum E>
    void SetTextureStageState(int stage, TextureStageState state, E value) {
        SetTextureStageState(stage, state, static_cast<uint32_t>(value));
    }
    uint32_t GetTextureStageState(int stage, TextureStageState state) const;

    void SetSamplerState(int sampler, SamplerState state, uint32_t value);
    template <StateValueEnum E>
    void SetSamplerState(int sampler, SamplerState state, E value) {
        SetSamplerState(sampler, state, static_cast<uint32_t>(value));
    }
    uint32_t GetSamplerState(int sampler, SamplerState state) const;

    void SetTransform(TransformType type, const Matrix& matrix);
    const Matrix& GetTransform(TransformType type) const { return m_State.Transform(type); }

    void SetMaterial(const Material& material);
    const Material& GetMaterial() const { return m_State.material; }
    Result SetLight(int index, const Light& light);
    Result GetLight(int index, Light& light) const;
    Result LightEnable(int index, bool enable);
    bool GetLightEnable(int index) const;

    Result SetViewport(const Viewport& viewport);
    Viewport GetViewport() const { return m_State.viewport; }

    // Binds a texture to a stage (null unbinds). The device does not own it.
    Result SetTexture(int stage, Texture* texture);
    Texture* GetTexture(int stage) const;

    void SetFVF(uint32_t fvf);
    uint32_t GetFVF() const { return m_State.fvf; }
    // Stream 0 only: the buffer the next DrawPrimitive reads, from `offset` bytes, `stride`
    // bytes per vertex.
    Result SetStreamSource(int stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride);
    Result SetIndices(IndexBuffer* indices);
    // Recorded only: vertex processing is always done the same way.
    void SetSoftwareVertexProcessing(bool software);
    bool GetSoftwareVertexProcessing() const { return m_State.softwareVertexProcessing; }

    // The whole current state (for backends and tests).
    const DeviceState& State() const { return m_State; }

    // --- Drawing -----------------------------------------------------------------------------
    // `primitiveCount` primitives from the stream source's vertex `startVertex` on.
    Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    // Indexed from the index buffer: indices from `startIndex`, each added to `baseVertex`;
    // `minIndex` and `numVertices` give the range of vertices used (relative to baseVertex).
    Result DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex,
                                uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount);
    // From memory instead of a vertex buffer (DrawPrimitiveUP); the stream source is unset
    // afterwards, as on Direct3D.
    Result DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                           uint32_t stride);
    Result DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                  uint32_t primitiveCount, const void* indices, Format indexFormat,
                                  const void* vertices, uint32_t stride);

    // --- Resources ---------------------------------------------------------------------------
    // levels 0 = the full chain down to 1 x 1. Null when the size or format is not supported.
    std::unique_ptr<Texture> CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                           uint32_t usage, Format format, Pool pool);
    std::unique_ptr<VertexBuffer> CreateVertexBuffer(uint32_t size, uint32_t usage, uint32_t fvf,
                                                     Pool pool);
    std::unique_ptr<IndexBuffer> CreateIndexBuffer(uint32_t size, uint32_t usage, Format format,
                                                   Pool pool);
    // A block of every state, captured now.
    std::unique_ptr<StateBlock> CreateStateBlock(StateBlockType type);
    // Between these two, state changes are recorded into the block instead of being applied.
    Result BeginStateBlock();
    Result EndStateBlock(std::unique_ptr<StateBlock>& block);
    bool IsRecordingStateBlock() const { return m_Recording != nullptr; }

    // Default-pool resources and state blocks still alive (a Reset needs 0).
    int DefaultPoolObjects() const;

protected:
    Device();
    // Called by the backend once its back buffer exists: sets the parameters and every state
    // to its default.
    void InitState(const PresentParameters& params, const DeviceCaps& caps);

    // One bit per state chunk: which chunks were written since the last call. A recorder copies
    // only those.
    uint32_t TakeWrittenStateChunks() { return std::exchange(m_WrittenChunks, 0u); }

    // Backend hooks.
    virtual Result DoReset(const PresentParameters& params) = 0;
    virtual void DoClear(uint32_t flags, Color color, float z, const Viewport& area) = 0;
    virtual void DoBeginScene() {}
    virtual void DoEndScene() {}
    virtual void DoDraw(const DrawCall& call) = 0;
    // A resource is being destroyed (the device has already unbound it).
    virtual void OnResourceDestroyed(Resource* /*resource*/) {}

private:
    friend class Resource;
    friend class StateBlock;
    friend struct DeviceLink;
    // While a state block is being recorded, setters write into it instead of the device.
    DeviceState& Target() { return m_Recording ? m_Recording->m_Values : m_State; }
    template <class F>
    void Mark(F&& setMask) {
        if (m_Recording) setMask(m_Recording->m_Mask);
    }
    void ResetStateToDefaults();
    void Written(const void* field, size_t size);
    void Unbind(Resource* resource);
    Result Draw(DrawCall& call);
    void ApplyBlock(const StateBlock& block);
    void CaptureBlock(StateBlock& block) const;

    std::shared_ptr<DeviceLink> m_Link;
    PresentParameters m_Params;
    DeviceCaps m_Caps;
    DeviceState m_State;
    static_assert(kStateChunkCount <= 32);
    static constexpr uint32_t kAllStateChunks = ~0u;
    uint32_t m_WrittenChunks = kAllStateChunks;
    bool m_InScene = false;
    std::unique_ptr<StateBlock> m_Recording;
    uint64_t m_DrawCount = 0;
};

}  // namespace gfx
