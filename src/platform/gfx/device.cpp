/*
 * Keeps the whole fixed-function state in one DeviceState, checks calls against it and passes
 * clears and draws on to the hooks of a derived backend. Setters write to whatever Target() picks:
 * the device's own state, or the state block being recorded, whose mask notes which values count.
 * Written() notes the touched chunks of the device's state, so a backend can copy just those. The
 * draw functions check their ranges, fill a DrawCall and meet in Draw(), which needs an open scene
 * and no recording. Device and state blocks share one DeviceLink, which counts the objects that
 * hold up a Reset and lists the blocks to scrub when a resource goes.
 */
#include "platform/gfx/device.h"

#include <algorithm>
#include <limits>

#include "platform/gfx/device_link.h"

namespace gfx {

namespace {

// Enum values serve directly as array indices. The setters compare the result with the table size
// before they write, since a cast can produce any value.
int Index(RenderState s) {
    return static_cast<int>(s);
}
int Index(TextureStageState s) {
    return static_cast<int>(s);
}
int Index(SamplerState s) {
    return static_cast<int>(s);
}
// One limit serves texture stages, samplers and bound textures alike, because DeviceState sizes
// all three tables with kMaxTextureStages.
bool ValidStage(int stage) {
    return stage >= 0 && stage < kMaxTextureStages;
}
bool ValidLight(int index) {
    return index >= 0 && index < kMaxLights;
}

}  // namespace

// softwareVertexProcessing has no bit in the mask, so state blocks neither capture nor apply it. A
// new field in DeviceState needs a mask bit set here and a branch in both CaptureBlock and
// ApplyBlock, or blocks pass over it.
StateMask StateMask::All() {
    StateMask m;
    m.renderStates.set();
    for (auto& s : m.stageStates)
        s.set();
    for (auto& s : m.samplerStates)
        s.set();
    m.transforms.set();
    m.material = true;
    m.lights.set();
    m.lightEnabled.set();
    m.viewport = true;
    m.textures.set();
    m.fvf = m.streamSource = m.indices = true;
    return m;
}

// Lists spend whole vertices on each primitive, while strips and fans share them: 4 triangles take
// 12 vertices as a list but 6 as a strip or fan, and 4 lines take 8 as a list but 5 as a strip.
// Indexed draws use the same figure as their index count.
uint32_t VerticesForPrimitives(PrimitiveType type, uint32_t count) {
    // Zero is caught first because the strip and fan formulas would give 1 or 2 vertices for no
    // primitives.
    if (count == 0) return 0;
    switch (type) {
        case PrimitiveType::PointList:
            return count;
        case PrimitiveType::LineList:
            return count * 2;
        case PrimitiveType::LineStrip:
            return count + 1;
        case PrimitiveType::TriangleList:
            return count * 3;
        case PrimitiveType::TriangleStrip:
        case PrimitiveType::TriangleFan:
            return count + 2;
    }
    return 0;
}

// --- State blocks --------------------------------------------------------------------------

StateBlock::StateBlock(std::shared_ptr<DeviceLink> link) : m_Link(std::move(link)) {
    // A block counts like a default-pool resource, so Reset is refused for as long as it lives,
    // even while it is still being recorded.
    ++m_Link->defaultPoolObjects;
    // Registration lets Unbind find the raw resource pointers held in this block's values.
    m_Link->blocks.push_back(this);
}

StateBlock::~StateBlock() {
    // The block's own reference keeps the link alive, so this works even after the device is gone.
    --m_Link->defaultPoolObjects;
    // Without this, Unbind would later write into a destroyed block.
    std::erase(m_Link->blocks, this);
}

Result StateBlock::Capture() {
    // The device clears the link's pointer when it is destroyed, so a block that outlives it gets
    // InvalidCall here instead of a dangling pointer.
    if (m_Link->device == nullptr || m_Link->device->IsRecordingStateBlock())
        return Result::InvalidCall;
    m_Link->device->CaptureBlock(*this);
    return Result::Ok;
}

Result StateBlock::Apply() {
    // ApplyBlock writes to the device's state directly and not through Target(), so applying
    // during a recording would change the device while other setters leave it alone.
    if (m_Link->device == nullptr || m_Link->device->IsRecordingStateBlock())
        return Result::InvalidCall;
    m_Link->device->ApplyBlock(*this);
    return Result::Ok;
}

// --- Device --------------------------------------------------------------------------------

Device::Device() : m_Link(std::make_shared<DeviceLink>()) {
    m_Link->device = this;
    // These defaults rest on default-constructed parameters. InitState lays them down again once
    // the backend knows the real ones.
    ResetStateToDefaults();
}

Device::~Device() {
    // A recording left open is dropped here; its destructor takes it out of the link's count and
    // list.
    m_Recording.reset();
    // State blocks may outlive the device, and this null is what they test before they call it.
    m_Link->device = nullptr;
}

int Device::DefaultPoolObjects() const {
    return m_Link->defaultPoolObjects;
}

// Turns the address of a field in m_State into bits of m_WrittenChunks. Setters call it after each
// write whichever target they wrote to, so it must sort out the addresses itself. `size` must be
// at least 1.
void Device::Written(const void* field, size_t size) {
    const auto* base = reinterpret_cast<const uint8_t*>(&m_State);
    const auto* at = static_cast<const uint8_t*>(field);
    // Writes into a state block being recorded leave the device's state alone.
    if (at < base || at >= base + sizeof(DeviceState)) return;
    // A 64-byte field at offset 100 covers bytes 100 to 163, so first is 1 and last is 163 / 64 =
    // 2, and bits 1 and 2 are set. The -1 keeps a field that ends exactly on a chunk boundary from
    // marking the next chunk.
    const size_t first = static_cast<size_t>(at - base) / kStateChunkBytes;
    const size_t last = (static_cast<size_t>(at - base) + size - 1) / kStateChunkBytes;
    for (size_t c = first; c <= last; ++c)
        m_WrittenChunks |= 1u << c;
}

void Device::InitState(const PresentParameters& params, const DeviceCaps& caps) {
    // The parameters must be stored before the defaults are made, because ZEnable and the viewport
    // are taken from them.
    m_Params = params;
    m_Caps = caps;
    ResetStateToDefaults();
}

// Builds a fresh DeviceState and replaces the current one whole. Render states not named below
// therefore become 0, and textures, stream source and index buffer are unbound.
void Device::ResetStateToDefaults() {
    DeviceState s;
    auto rs = [&s](RenderState state, uint32_t v) { s.renderStates[Index(state)] = v; };
    // Float states share the uint32_t table as raw bits, which DeviceState::GetFloat turns back:
    // 1.0f is stored as 0x3F800000, not as 1.
    auto rsf = [&rs](RenderState state, float v) { rs(state, FloatBits(v)); };
    rs(RenderState::ZEnable, m_Params.EnableAutoDepthStencil ? 1 : 0);
    rs(RenderState::FillMode, static_cast<uint32_t>(FillMode::Solid));
    rs(RenderState::ShadeMode, static_cast<uint32_t>(ShadeMode::Gouraud));
    rs(RenderState::ZWriteEnable, 1);
    rs(RenderState::SrcBlend, static_cast<uint32_t>(Blend::One));
    rs(RenderState::DestBlend, static_cast<uint32_t>(Blend::Zero));
    rs(RenderState::CullMode, static_cast<uint32_t>(Cull::CCW));
    rs(RenderState::ZFunc, static_cast<uint32_t>(Cmp::LessEqual));
    rs(RenderState::AlphaFunc, static_cast<uint32_t>(Cmp::Always));
    rs(RenderState::Clipping, 1);
    rs(RenderState::Lighting, 1);
    rs(RenderState::ColorVertex, 1);
    rs(RenderState::LocalViewer, 1);
    rs(RenderState::DiffuseMaterialSource, static_cast<uint32_t>(MaterialSource::Color1));
    rs(RenderState::SpecularMaterialSource, static_cast<uint32_t>(MaterialSource::Color2));
    rs(RenderState::AmbientMaterialSource, static_cast<uint32_t>(MaterialSource::Material));
    rs(RenderState::EmissiveMaterialSource, static_cast<uint32_t>(MaterialSource::Material));
    rsf(RenderState::PointSize, 1.0f);
    rsf(RenderState::PointSizeMin, 1.0f);
    rsf(RenderState::PointScaleA, 1.0f);
    rsf(RenderState::PointScaleB, 0.0f);
    rsf(RenderState::PointScaleC, 0.0f);
    rsf(RenderState::PointSizeMax, std::numeric_limits<float>::max());
    rs(RenderState::ColorWriteEnable, 0xF);
    rs(RenderState::TextureFactor, 0xFFFFFFFF);
    for (int stage = 0; stage < kMaxTextureStages; ++stage) {
        auto& t = s.stageStates[stage];
        const bool first = stage == 0;
        t[Index(TextureStageState::ColorOp)] =
            static_cast<uint32_t>(first ? TextureOp::Modulate : TextureOp::Disable);
        t[Index(TextureStageState::ColorArg1)] = static_cast<uint32_t>(TextureArg::Texture);
        t[Index(TextureStageState::ColorArg2)] = static_cast<uint32_t>(TextureArg::Current);
        t[Index(TextureStageState::AlphaOp)] =
            static_cast<uint32_t>(first ? TextureOp::SelectArg1 : TextureOp::Disable);
        t[Index(TextureStageState::AlphaArg1)] = static_cast<uint32_t>(TextureArg::Texture);
        t[Index(TextureStageState::AlphaArg2)] = static_cast<uint32_t>(TextureArg::Current);
        // Each stage starts with the coordinate set of its own number: stage 0 uses set 0, stage 1
        // uses set 1.
        t[Index(TextureStageState::TexCoordIndex)] = static_cast<uint32_t>(stage);
        t[Index(TextureStageState::TextureTransformFlags)] = 0;
        auto& sm = s.samplerStates[stage];
        sm[Index(SamplerState::AddressU)] = static_cast<uint32_t>(TextureAddress::Wrap);
        sm[Index(SamplerState::AddressV)] = static_cast<uint32_t>(TextureAddress::Wrap);
        sm[Index(SamplerState::AddressW)] = static_cast<uint32_t>(TextureAddress::Wrap);
        sm[Index(SamplerState::MagFilter)] = static_cast<uint32_t>(TextureFilter::Point);
        sm[Index(SamplerState::MinFilter)] = static_cast<uint32_t>(TextureFilter::Point);
        sm[Index(SamplerState::MipFilter)] = static_cast<uint32_t>(TextureFilter::None);
        sm[Index(SamplerState::MaxAnisotropy)] = 1;
    }
    for (auto& m : s.transforms)
        m = math::MatrixIdentity();
    s.viewport = {0, 0, m_Params.BackBufferWidth, m_Params.BackBufferHeight, 0.0f, 1.0f};
    m_State = s;
    // The assignment may have changed any byte, so every chunk counts as written.
    m_WrittenChunks = kAllStateChunks;
}

Result Device::Reset(const PresentParameters& params) {
    if (m_Recording != nullptr || m_InScene) return Result::InvalidCall;
    if (m_Link->defaultPoolObjects != 0) return Result::InvalidCall;
    // The backend goes first, so when it fails the old parameters and states stay in force. On
    // success m_Params has to change before the defaults are made: going from 800 x 600 to 1024 x
    // 768 must give a viewport of 1024 x 768.
    const Result r = DoReset(params);
    if (!Succeeded(r)) return r;
    m_Params = params;
    ResetStateToDefaults();
    return Result::Ok;
}

Result Device::GetDisplayMode(DisplayMode& mode) const {
    // The refresh rate is reported as 0, and an Unknown back buffer format as X8R8G8B8.
    // GetBackBufferDesc makes the same substitution, so the two agree.
    mode = {m_Params.BackBufferWidth, m_Params.BackBufferHeight, 0,
            m_Params.BackBufferFormat == Format::Unknown ? Format::X8R8G8B8
                                                         : m_Params.BackBufferFormat};
    return Result::Ok;
}

SurfaceDesc Device::GetBackBufferDesc() const {
    const Format f =
        m_Params.BackBufferFormat == Format::Unknown ? Format::X8R8G8B8 : m_Params.BackBufferFormat;
    return {f, m_Params.BackBufferWidth, m_Params.BackBufferHeight};
}

Result Device::Clear(uint32_t flags, Color color, float z, uint32_t /*stencil*/) {
    // With neither flag there is nothing to clear, and the call succeeds without reaching the
    // backend.
    if ((flags & (ClearFlags::Target | ClearFlags::ZBuffer)) == 0) return Result::Ok;
    // Asking for depth without a depth buffer refuses the whole call, so the target is not cleared
    // either.
    if ((flags & ClearFlags::ZBuffer) && !m_Params.EnableAutoDepthStencil)
        return Result::InvalidCall;
    // Depth is clamped, so 1.5 clears to 1.0. The area comes from the device's own viewport, not
    // from one set in a block being recorded.
    DoClear(flags, color, std::clamp(z, 0.0f, 1.0f), m_State.viewport);
    return Result::Ok;
}

Result Device::BeginScene() {
    // Scenes do not nest: a second BeginScene fails, and EndScene fails without an open one. Reset
    // also refuses to run inside a scene.
    if (m_InScene) return Result::InvalidCall;
    m_InScene = true;
    DoBeginScene();
    return Result::Ok;
}

Result Device::EndScene() {
    if (!m_InScene) return Result::InvalidCall;
    m_InScene = false;
    DoEndScene();
    return Result::Ok;
}

// Shows the pattern of the setters: check the index, write into Target(), report the address to
// Written(), then let Mark() set the mask bit if a block is being recorded. An index outside the
// table is dropped without notice, as there is no result to return.
void Device::SetRenderState(RenderState state, uint32_t value) {
    const int i = Index(state);
    if (i < 0 || i >= kRenderStateCount) return;
    DeviceState& target = Target();
    target.renderStates[i] = value;
    Written(&target.renderStates[i], sizeof value);
    Mark([i](StateMask& m) { m.renderStates.set(i); });
}

void Device::SetTextureStageState(int stage, TextureStageState state, uint32_t value) {
    const int i = Index(state);
    if (!ValidStage(stage) || i < 0 || i >= kTextureStageStateCount) return;
    DeviceState& target = Target();
    target.stageStates[stage][i] = value;
    Written(&target.stageStates[stage][i], sizeof value);
    Mark([stage, i](StateMask& m) { m.stageStates[stage].set(i); });
}

// Getters read the device's state even during a recording, so they do not show values just
// recorded. A bad stage reads as 0, which looks the same as a stored 0.
uint32_t Device::GetTextureStageState(int stage, TextureStageState state) const {
    return ValidStage(stage) ? m_State.Get(stage, state) : 0;
}

void Device::SetSamplerState(int sampler, SamplerState state, uint32_t value) {
    const int i = Index(state);
    if (!ValidStage(sampler) || i < 0 || i >= kSamplerStateCount) return;
    DeviceState& target = Target();
    target.samplerStates[sampler][i] = value;
    Written(&target.samplerStates[sampler][i], sizeof value);
    Mark([sampler, i](StateMask& m) { m.samplerStates[sampler].set(i); });
}

uint32_t Device::GetSamplerState(int sampler, SamplerState state) const {
    return ValidStage(sampler) ? m_State.Get(sampler, state) : 0;
}

void Device::SetTransform(TransformType type, const Matrix& matrix) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kTransformCount) return;
    DeviceState& target = Target();
    target.transforms[i] = matrix;
    Written(&target.transforms[i], sizeof matrix);
    Mark([i](StateMask& m) { m.transforms.set(i); });
}

void Device::SetMaterial(const Material& material) {
    DeviceState& target = Target();
    target.material = material;
    Written(&target.material, sizeof material);
    Mark([](StateMask& m) { m.material = true; });
}

Result Device::SetLight(int index, const Light& light) {
    if (!ValidLight(index)) return Result::InvalidCall;
    DeviceState& target = Target();
    target.lights[index] = light;
    // The flag makes GetLight answer for this index and keeps LightEnable from putting the default
    // light over it. In a state block it travels with the light under the same mask bit.
    target.lightSet[index] = true;
    Written(&target.lights[index], sizeof light);
    Written(&target.lightSet[index], sizeof(bool));
    Mark([index](StateMask& m) { m.lights.set(index); });
    return Result::Ok;
}

Result Device::GetLight(int index, Light& light) const {
    // A light counts as existing once SetLight or LightEnable has filled its slot; before that the
    // call fails and leaves `light` untouched.
    if (!ValidLight(index) || !m_State.lightSet[index]) return Result::InvalidCall;
    light = m_State.lights[index];
    return Result::Ok;
}

Result Device::LightEnable(int index, bool enable) {
    if (!ValidLight(index)) return Result::InvalidCall;
    DeviceState& target = Target();
    // Enabling a light that was never set gives it Direct3D's default light (white, pointing
    // along +z).
    if (!target.lightSet[index]) {
        Light l;
        l.Type = LightType::Directional;
        l.Diffuse = {1, 1, 1, 0};
        l.Direction = {0, 0, 1};
        target.lights[index] = l;
        target.lightSet[index] = true;
    }
    target.lightEnabled[index] = enable;
    // Light and flag are reported even when only the enable switch changed. That costs at most an
    // extra chunk copy, while a missed report would leave a recorder with old data.
    Written(&target.lights[index], sizeof(Light));
    Written(&target.lightSet[index], sizeof(bool));
    Written(&target.lightEnabled[index], sizeof(bool));
    Mark([index](StateMask& m) { m.lightEnabled.set(index); });
    return Result::Ok;
}

bool Device::GetLightEnable(int index) const {
    return ValidLight(index) && m_State.lightEnabled[index];
}

Result Device::SetViewport(const Viewport& viewport) {
    // An empty viewport is refused, and the current one stays in force.
    if (viewport.Width == 0 || viewport.Height == 0) return Result::InvalidCall;
    // The viewport must lie inside the back buffer: at a width of 800, X 700 with Width 100 ends
    // at 800 and passes, while Width 101 fails.
    if (viewport.X + viewport.Width > m_Params.BackBufferWidth ||
        viewport.Y + viewport.Height > m_Params.BackBufferHeight)
        return Result::InvalidCall;
    DeviceState& target = Target();
    target.viewport = viewport;
    Written(&target.viewport, sizeof viewport);
    Mark([](StateMask& m) { m.viewport = true; });
    return Result::Ok;
}

Result Device::SetTexture(int stage, Texture* texture) {
    if (!ValidStage(stage)) return Result::InvalidCall;
    DeviceState& target = Target();
    // Only the bare pointer is kept. Unbind clears it when the texture is destroyed.
    target.textures[stage] = texture;
    Written(&target.textures[stage], sizeof texture);
    Mark([stage](StateMask& m) { m.textures.set(stage); });
    return Result::Ok;
}

Texture* Device::GetTexture(int stage) const {
    return ValidStage(stage) ? m_State.textures[stage] : nullptr;
}

// Takes any code without a check; Draw later refuses one that has no position or does not fit the
// stride.
void Device::SetFVF(uint32_t fvf) {
    DeviceState& target = Target();
    target.fvf = fvf;
    Written(&target.fvf, sizeof fvf);
    Mark([](StateMask& m) { m.fvf = true; });
}

// Offset and stride are not compared with the buffer here. The buffer draws do that, because the
// range depends on how many vertices they read.
Result Device::SetStreamSource(int stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) {
    if (stream != 0) return Result::InvalidCall;
    DeviceState& target = Target();
    target.streamSource = buffer;
    target.streamOffset = offset;
    target.streamStride = stride;
    Written(&target.streamSource, sizeof buffer);
    Written(&target.streamOffset, sizeof offset);
    Written(&target.streamStride, sizeof stride);
    Mark([](StateMask& m) { m.streamSource = true; });
    return Result::Ok;
}

Result Device::SetIndices(IndexBuffer* indices) {
    DeviceState& target = Target();
    target.indices = indices;
    Written(&target.indices, sizeof indices);
    Mark([](StateMask& m) { m.indices = true; });
    return Result::Ok;
}

// Writes to m_State even during a recording, since StateMask has no bit with which a block could
// replay it.
void Device::SetSoftwareVertexProcessing(bool software) {
    m_State.softwareVertexProcessing = software;
    Written(&m_State.softwareVertexProcessing, sizeof software);
}

// --- Drawing -------------------------------------------------------------------------------

Result Device::Draw(DrawCall& call) {
    // The common end of all four draw functions. A draw during a recording is refused, as setters
    // are then writing to the block and not to the state the draw would use.
    if (!m_InScene || m_Recording != nullptr) return Result::InvalidCall;
    // An empty draw succeeds without reaching the backend and is not counted in m_DrawCount.
    if (call.primitiveCount == 0) return Result::Ok;
    call.fvf = m_State.fvf;
    // The stride may exceed the layout but not fall short of it: a 20-byte layout accepts a stride
    // of 20 or 24 and refuses 16.
    const VertexLayout layout = LayoutOf(call.fvf);
    if (layout.position < 0 || call.stride < static_cast<uint32_t>(layout.stride))
        return Result::InvalidCall;
    DoDraw(call);
    ++m_DrawCount;
    return Result::Ok;
}

Result Device::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    VertexBuffer* vb = m_State.streamSource;
    if (vb == nullptr) return Result::InvalidCall;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.stride = m_State.streamStride;
    call.vertexCount = VerticesForPrimitives(type, primitiveCount);
    // Sums are made in 64 bits so that large arguments cannot wrap past the size check. With
    // offset 0, stride 20, start vertex 10 and 100 points, begin is 200 and end is 2200, so the
    // buffer needs at least 2200 bytes.
    const uint64_t begin = m_State.streamOffset + uint64_t{startVertex} * call.stride;
    const uint64_t end = begin + uint64_t{call.vertexCount} * call.stride;
    // A zero stride needs its own test: begin and end would both equal the offset and could pass
    // the size check.
    if (call.stride == 0 || end > vb->Size()) return Result::InvalidCall;
    call.vertexBuffer = vb;
    call.vertexByteOffset = static_cast<uint32_t>(begin);
    // A device that draws from copies of its own fills them from the buffer when it must.
    if (!DrawsFromCopiesOfItsOwn()) vb->EnsureData();
    // The check above keeps begin within the buffer. A null pointer tells the backend to use
    // vertexBuffer and vertexByteOffset instead.
    call.vertices = vb->HoldsData() ? vb->Data().data() + begin : nullptr;
    return Draw(call);
}

Result Device::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex,
                                    uint32_t numVertices, uint32_t startIndex,
                                    uint32_t primitiveCount) {
    VertexBuffer* vb = m_State.streamSource;
    const IndexBuffer* ib = m_State.indices;
    if (vb == nullptr || ib == nullptr || baseVertex < 0) return Result::InvalidCall;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.stride = m_State.streamStride;
    call.indexCount = VerticesForPrimitives(type, primitiveCount);
    call.indexSize = ib->IndexSize();
    // Six 16-bit indices from startIndex 6 begin at byte 12 and end at byte 24, so the index
    // buffer must hold at least 24 bytes.
    const uint64_t indexBegin = uint64_t{startIndex} * call.indexSize;
    if (indexBegin + uint64_t{call.indexCount} * call.indexSize > ib->Size())
        return Result::InvalidCall;
    const uint64_t vertexBegin =
        m_State.streamOffset + static_cast<uint64_t>(baseVertex) * call.stride;
    // The stride test must come before the division below. A start exactly at the buffer's end
    // passes but leaves 0 vertices available, so any index then fails.
    if (call.stride == 0 || vertexBegin > vb->Size()) return Result::InvalidCall;
    // Whole vertices from the base vertex to the buffer's end: 2000 bytes, a start at 400 and a
    // stride of 20 leave 80.
    const uint32_t available = static_cast<uint32_t>((vb->Size() - vertexBegin) / call.stride);
    call.vertexCount = std::min(available, minIndex + numVertices);
    // Every index must address a vertex inside the buffer.
    const uint8_t* idx = ib->Data().data() + indexBegin;
    if (call.indexCount != 0) {
        const uint32_t highest = ib->MaxIndex(startIndex, call.indexCount);
        // The caller's range is only a hint, and the indices decide. With 80 available and a
        // declared count of 40, a highest index of 50 raises vertexCount to 51, while a highest
        // index of 80 fails.
        if (highest >= available) return Result::InvalidCall;
        if (highest >= call.vertexCount) call.vertexCount = highest + 1;
    }
    call.vertexBuffer = vb;
    call.vertexByteOffset = static_cast<uint32_t>(vertexBegin);
    if (!DrawsFromCopiesOfItsOwn()) vb->EnsureData();
    call.vertices = vb->HoldsData() ? vb->Data().data() + vertexBegin : nullptr;
    call.indexBuffer = ib;
    call.indexByteOffset = static_cast<uint32_t>(indexBegin);
    call.indices = idx;
    return Draw(call);
}

Result Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                               uint32_t stride) {
    if (vertices == nullptr) return Result::InvalidCall;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.stride = stride;
    call.vertexCount = VerticesForPrimitives(type, primitiveCount);
    call.vertices = static_cast<const uint8_t*>(vertices);
    // The stream is unset before Draw makes its checks, so it is gone even when the draw is
    // refused. Callers must set it again before the next DrawPrimitive.
    m_State.streamSource = nullptr;
    m_State.streamOffset = m_State.streamStride = 0;
    Written(&m_State.streamSource, sizeof m_State.streamSource);
    Written(&m_State.streamOffset, sizeof m_State.streamOffset);
    Written(&m_State.streamStride, sizeof m_State.streamStride);
    return Draw(call);
}

Result Device::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                      uint32_t primitiveCount, const void* indices,
                                      Format indexFormat, const void* vertices, uint32_t stride) {
    if (vertices == nullptr || indices == nullptr) return Result::InvalidCall;
    if (indexFormat != Format::Index16 && indexFormat != Format::Index32)
        return Result::InvalidCall;
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.stride = stride;
    call.indexCount = VerticesForPrimitives(type, primitiveCount);
    call.indexSize = indexFormat == Format::Index32 ? 4 : 2;
    call.indices = static_cast<const uint8_t*>(indices);
    // Counted from vertex 0 and not from minIndex, because `vertices` points at vertex 0: minIndex
    // 2 with 4 vertices gives 6, and indices 0 to 5 pass.
    call.vertexCount = minIndex + numVertices;
    // The size of the caller's array is unknown, so the declared range is the only bound the
    // indices can be checked against.
    for (uint32_t i = 0; i < call.indexCount; ++i) {
        const uint32_t v = call.indexSize == 4 ? static_cast<const uint32_t*>(indices)[i]
                                               : static_cast<const uint16_t*>(indices)[i];
        if (v >= call.vertexCount) return Result::InvalidCall;
    }
    call.vertices = static_cast<const uint8_t*>(vertices);
    m_State.streamSource = nullptr;
    m_State.indices = nullptr;
    Written(&m_State.streamSource, sizeof m_State.streamSource);
    Written(&m_State.indices, sizeof m_State.indices);
    return Draw(call);
}

// --- Resources -----------------------------------------------------------------------------

std::unique_ptr<Texture> Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                               uint32_t usage, Format format, Pool pool) {
    // The limits come from the caps the backend gave to InitState. Callers must test for null,
    // since no error code tells a bad size from a bad format.
    if (width == 0 || height == 0 || width > m_Caps.MaxTextureWidth ||
        height > m_Caps.MaxTextureHeight)
        return nullptr;
    if (format != Format::A8R8G8B8 && format != Format::X8R8G8B8 && format != Format::A4R4G4B4)
        return nullptr;
    return std::unique_ptr<Texture>(
        new Texture(m_Link, width, height, levels, usage, format, pool));
}

std::unique_ptr<VertexBuffer> Device::CreateVertexBuffer(uint32_t size, uint32_t usage,
                                                         uint32_t fvf, Pool pool) {
    if (size == 0) return nullptr;
    return std::unique_ptr<VertexBuffer>(new VertexBuffer(m_Link, size, usage, fvf, pool));
}

std::unique_ptr<IndexBuffer> Device::CreateIndexBuffer(uint32_t size, uint32_t usage, Format format,
                                                       Pool pool) {
    // The format fixes the size of an index, so only the two index formats are accepted.
    if (size == 0 || (format != Format::Index16 && format != Format::Index32)) return nullptr;
    return std::unique_ptr<IndexBuffer>(new IndexBuffer(m_Link, size, usage, format, pool));
}

std::unique_ptr<StateBlock> Device::CreateStateBlock(StateBlockType /*type*/) {
    // No full block can be made while another is being recorded. The type is ignored, as All is
    // its only value.
    if (m_Recording != nullptr) return nullptr;
    std::unique_ptr<StateBlock> block(new StateBlock(m_Link));
    block->m_Mask = StateMask::All();
    // With a full mask the whole state can be copied at once, without going through CaptureBlock.
    block->m_Values = m_State;
    return block;
}

Result Device::BeginStateBlock() {
    if (m_Recording != nullptr) return Result::InvalidCall;
    m_Recording.reset(new StateBlock(m_Link));
    // The block starts from the device's values, so LightEnable sees which lights already exist.
    // Unmasked values are never applied; only what setters mark from here on counts.
    m_Recording->m_Values = m_State;
    return Result::Ok;
}

Result Device::EndStateBlock(std::unique_ptr<StateBlock>& block) {
    if (m_Recording == nullptr) return Result::InvalidCall;
    // The move empties m_Recording, which sends the setters back to the device's state. Nothing
    // recorded takes effect until Apply. A block the caller already held in `block` is destroyed.
    block = std::move(m_Recording);
    return Result::Ok;
}

// Refreshes only the values the mask names and never widens the mask, so a block keeps the set of
// states it was made with.
void Device::CaptureBlock(StateBlock& block) const {
    const StateMask& m = block.m_Mask;
    DeviceState& v = block.m_Values;
    for (int i = 0; i < kRenderStateCount; ++i)
        if (m.renderStates[i]) v.renderStates[i] = m_State.renderStates[i];
    for (int s = 0; s < kMaxTextureStages; ++s) {
        for (int i = 0; i < kTextureStageStateCount; ++i)
            if (m.stageStates[s][i]) v.stageStates[s][i] = m_State.stageStates[s][i];
        for (int i = 0; i < kSamplerStateCount; ++i)
            if (m.samplerStates[s][i]) v.samplerStates[s][i] = m_State.samplerStates[s][i];
        if (m.textures[s]) v.textures[s] = m_State.textures[s];
    }
    for (int i = 0; i < kTransformCount; ++i)
        if (m.transforms[i]) v.transforms[i] = m_State.transforms[i];
    if (m.material) v.material = m_State.material;
    for (int i = 0; i < kMaxLights; ++i) {
        // A light and its switch have separate bits, so a block can hold a light's properties
        // without touching whether it is on, or the reverse.
        if (m.lights[i]) {
            v.lights[i] = m_State.lights[i];
            v.lightSet[i] = m_State.lightSet[i];
        }
        if (m.lightEnabled[i]) v.lightEnabled[i] = m_State.lightEnabled[i];
    }
    if (m.viewport) v.viewport = m_State.viewport;
    if (m.fvf) v.fvf = m_State.fvf;
    // Buffer, offset and stride share one bit, because SetStreamSource sets them together.
    if (m.streamSource) {
        v.streamSource = m_State.streamSource;
        v.streamOffset = m_State.streamOffset;
        v.streamStride = m_State.streamStride;
    }
    if (m.indices) v.indices = m_State.indices;
}

void Device::ApplyBlock(const StateBlock& block) {
    // The copies below bypass the setters and their Written() calls, so every chunk is marked
    // instead.
    m_WrittenChunks = kAllStateChunks;
    const StateMask& m = block.m_Mask;
    const DeviceState& v = block.m_Values;
    for (int i = 0; i < kRenderStateCount; ++i)
        if (m.renderStates[i]) m_State.renderStates[i] = v.renderStates[i];
    for (int s = 0; s < kMaxTextureStages; ++s) {
        for (int i = 0; i < kTextureStageStateCount; ++i)
            if (m.stageStates[s][i]) m_State.stageStates[s][i] = v.stageStates[s][i];
        for (int i = 0; i < kSamplerStateCount; ++i)
            if (m.samplerStates[s][i]) m_State.samplerStates[s][i] = v.samplerStates[s][i];
        if (m.textures[s]) m_State.textures[s] = v.textures[s];
    }
    for (int i = 0; i < kTransformCount; ++i)
        if (m.transforms[i]) m_State.transforms[i] = v.transforms[i];
    if (m.material) m_State.material = v.material;
    for (int i = 0; i < kMaxLights; ++i) {
        if (m.lights[i]) {
            m_State.lights[i] = v.lights[i];
            m_State.lightSet[i] = v.lightSet[i];
        }
        if (m.lightEnabled[i]) m_State.lightEnabled[i] = v.lightEnabled[i];
    }
    // The viewport needs no new check against the back buffer: Reset, which could shrink it, is
    // refused while a block exists.
    if (m.viewport) m_State.viewport = v.viewport;
    if (m.fvf) m_State.fvf = v.fvf;
    if (m.streamSource) {
        m_State.streamSource = v.streamSource;
        m_State.streamOffset = v.streamOffset;
        m_State.streamStride = v.streamStride;
    }
    if (m.indices) m_State.indices = v.indices;
}

// Removes every pointer to a resource that is going away, from the device and from all state
// blocks, so that no later draw or Apply can reach freed memory.
void Device::Unbind(Resource* resource) {
    auto scrub = [resource](DeviceState& s) {
        for (auto& t : s.textures)
            if (t == resource) t = nullptr;
        // Offset and stride stay as they are; the null buffer alone makes the buffer draws fail
        // until a new one is set.
        if (s.streamSource == resource) s.streamSource = nullptr;
        if (s.indices == resource) s.indices = nullptr;
    };
    scrub(m_State);
    m_WrittenChunks = kAllStateChunks;
    // The list includes a block still being recorded, since blocks register when constructed.
    // Applying a scrubbed block binds null in place of the lost resource.
    for (StateBlock* block : m_Link->blocks)
        scrub(block->m_Values);
    // The backend hears of it last, when no binding refers to the resource any more, and can then
    // drop what it keeps for it.
    OnResourceDestroyed(resource);
}

}  // namespace gfx
