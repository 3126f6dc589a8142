#include "platform/gfx/recording_device.h"

namespace gfx {

RecordingDevice::RecordingDevice(const PresentParameters& params, const DeviceCaps& caps) {
    InitState(params, caps);
}

Result RecordingDevice::Present() {
    if (m_Cooperative != Result::Ok) return Result::DeviceLost;
    BeginRecord();
    m_Calls.push_back({CallKind::Present, static_cast<uint32_t>(m_Presents)});
    ++m_Presents;
    m_FramePresented = true;
    return Result::Ok;
}

void RecordingDevice::BeginRecord() {
    if (!m_FramePresented) return;
    m_FramePresented = false;
    if (!m_LastFrameOnly) return;
    m_Calls.clear();
    m_Draws.clear();
    m_Clears.clear();
}

bool RecordingDevice::ReadBackBuffer(std::vector<uint32_t>& argb, uint32_t& width,
                                     uint32_t& height) {
    argb.clear();
    width = height = 0;
    return false;
}

void RecordingDevice::ClearRecording() {
    m_Calls.clear();
    m_Draws.clear();
    m_Clears.clear();
    m_Presents = 0;
    m_Resets = 0;
    m_FramePresented = false;
}

Result RecordingDevice::DoReset(const PresentParameters& /*params*/) {
    if (m_FailResets || m_Cooperative == Result::DeviceLost) return Result::DeviceLost;
    m_Cooperative = Result::Ok;
    BeginRecord();
    m_Calls.push_back({CallKind::Reset, static_cast<uint32_t>(m_Resets)});
    ++m_Resets;
    return Result::Ok;
}

void RecordingDevice::DoClear(uint32_t flags, Color color, float z, const Viewport& area) {
    BeginRecord();
    m_Calls.push_back({CallKind::Clear, static_cast<uint32_t>(m_Clears.size())});
    m_Clears.push_back({flags, color, z, area});
}

void RecordingDevice::DoBeginScene() {
    BeginRecord();
    m_Calls.push_back({CallKind::BeginScene, 0});
}

void RecordingDevice::DoEndScene() {
    BeginRecord();
    m_Calls.push_back({CallKind::EndScene, 0});
}

void RecordingDevice::DoDraw(const DrawCall& call) {
    BeginRecord();
    RecordedDraw d{
        call.type, call.primitiveCount, call.indices != nullptr, call.fvf, call.stride, State(), {},
        {}};
    if (m_KeepGeometry) {
        d.vertices.assign(call.vertices, call.vertices + size_t{call.vertexCount} * call.stride);
        if (call.indices != nullptr) {
            d.indices.resize(call.indexCount);
            for (uint32_t i = 0; i < call.indexCount; ++i) {
                d.indices[i] = call.indexSize == 4
                                   ? reinterpret_cast<const uint32_t*>(call.indices)[i]
                                   : reinterpret_cast<const uint16_t*>(call.indices)[i];
            }
        }
    }
    m_Calls.push_back({CallKind::Draw, static_cast<uint32_t>(m_Draws.size())});
    m_Draws.push_back(std::move(d));
}

}  // namespace gfx
