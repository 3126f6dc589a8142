/*
 * Logs device calls to memory in place of drawing, and stores for a draw only the state chunks
 * whose bytes changed. A recorder passes through BeginRecord, which may throw the previous frame
 * away, and then appends to m_Calls. DoDraw puts changed chunks in m_Changes and the draw in
 * m_Pending; Draws() later replays that log in order onto m_Replayed and moves the results to
 * m_Draws. m_Recorded is the writing side's copy of the state and m_Replayed the reading side's,
 * so both must go through the same changes.
 */
#include "platform/gfx/recording_device.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace gfx {

namespace {

// The log compares and copies the state as raw bytes, which the language allows only for a
// trivially copyable type; a string or vector member in DeviceState would break the replay.
static_assert(std::is_trivially_copyable_v<DeviceState>);

// The last chunk holds what is left of the state: if chunks were 64 bytes and the state 200, chunk
// 3 would have 200 - 192 = 8 bytes.
size_t ChunkSize(size_t chunk) {
    return std::min(kStateChunkBytes, sizeof(DeviceState) - chunk * kStateChunkBytes);
}

// Word by word and inline: the draw loop compares every written chunk of every draw.
bool SameChunk(const uint8_t* a, const uint8_t* b, size_t size) {
    if (size != kStateChunkBytes) return std::memcmp(a, b, size) == 0;
    uint64_t diff = 0;
    // Steps by 8 bytes, so kStateChunkBytes must be a multiple of 8 or the last read would run
    // past the chunk.
    for (size_t i = 0; i < kStateChunkBytes; i += sizeof(uint64_t)) {
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        diff |= x ^ y;
    }
    return diff == 0;
}

}  // namespace

RecordingDevice::RecordingDevice(const PresentParameters& params, const DeviceCaps& caps) {
    InitState(params, caps);
}

Result RecordingDevice::Present() {
    if (m_Cooperative != Result::Ok) return Result::DeviceLost;
    BeginRecord();
    m_Calls.push_back({CallKind::Present, static_cast<uint32_t>(m_Presents)});
    ++m_Presents;
    // Set after the Present is logged, so the finished frame stays readable until the next
    // recorded call.
    m_FramePresented = true;
    return Result::Ok;
}

void RecordingDevice::BeginRecord() {
    // The flag is used up even when everything is kept, so turning m_LastFrameOnly on in the
    // middle of a frame drops nothing until a Present has followed.
    if (!m_FramePresented) return;
    m_FramePresented = false;
    if (!m_LastFrameOnly) return;
    m_Calls.clear();
    ForgetDraws();
    m_Clears.clear();
}

void RecordingDevice::ForgetDraws() {
    m_Pending.clear();
    m_Draws.clear();
    m_Changes.clear();
    // The dropped log may hold changes that m_Recorded has and m_Replayed never received. Logging
    // every chunk at the next draw makes the two agree again.
    m_RecordWholeState = true;
}

const std::vector<RecordedDraw>& RecordingDevice::Draws() const {
    if (m_Pending.empty()) return m_Draws;
    auto* replayed = reinterpret_cast<uint8_t*>(&m_Replayed);
    size_t at = 0;
    m_Draws.reserve(m_Draws.size() + m_Pending.size());
    for (PendingDraw& p : m_Pending) {
        // changesEnd is the log's length after this draw's chunks. A draw that changed nothing has
        // the same end as the one before, so the loop is skipped and it gets the same state.
        while (at < p.changesEnd) {
            const size_t chunk = m_Changes[at++];
            const size_t size = ChunkSize(chunk);
            std::memcpy(replayed + chunk * kStateChunkBytes, m_Changes.data() + at, size);
            at += size;
        }
        m_Draws.push_back({p.type, p.primitiveCount, p.indexed, p.fvf, p.stride, m_Replayed,
                           std::move(p.vertices), std::move(p.indices)});
    }
    m_Pending.clear();
    // Goes together with m_Pending, whose changesEnd values are offsets into this log; m_Replayed
    // stays as the base for the next changes.
    m_Changes.clear();
    return m_Draws;
}

bool RecordingDevice::ReadBackBuffer(std::vector<uint32_t>& argb, uint32_t& width,
                                     uint32_t& height) {
    argb.clear();
    width = height = 0;
    return false;
}

void RecordingDevice::ClearRecording() {
    m_Calls.clear();
    ForgetDraws();
    m_Clears.clear();
    m_Presents = 0;
    m_Resets = 0;
    m_FramePresented = false;
}

Result RecordingDevice::DoReset(const PresentParameters& /*params*/) {
    // A simulated DeviceLost keeps resets failing; only from DeviceNotReset or Ok does one
    // succeed.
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
    const auto* state = reinterpret_cast<const uint8_t*>(&State());
    auto* recorded = reinterpret_cast<uint8_t*>(&m_Recorded);
    uint32_t written = TakeWrittenStateChunks();
    if (m_RecordWholeState) written = ~0u;
    for (size_t chunk = 0; chunk < kStateChunkCount; ++chunk) {
        // One bit per chunk in a 32-bit mask, so kStateChunkCount may not exceed 32.
        if ((written & (1u << chunk)) == 0) continue;
        const size_t offset = chunk * kStateChunkBytes;
        const size_t size = ChunkSize(chunk);
        // Setting a state to the value it has changes nothing worth logging.
        if (!m_RecordWholeState && SameChunk(recorded + offset, state + offset, size)) continue;
        std::memcpy(recorded + offset, state + offset, size);
        m_Changes.push_back(static_cast<uint8_t>(chunk));
        m_Changes.insert(m_Changes.end(), state + offset, state + offset + size);
    }
    m_RecordWholeState = false;
    PendingDraw d{call.type,
                  call.primitiveCount,
                  call.indices != nullptr,
                  call.fvf,
                  call.stride,
                  m_Changes.size(),
                  {},
                  {}};
    if (m_KeepGeometry) {
        d.vertices.assign(call.vertices, call.vertices + size_t{call.vertexCount} * call.stride);
        if (call.indices != nullptr) {
            d.indices.resize(call.indexCount);
            for (uint32_t i = 0; i < call.indexCount; ++i) {
                // An index size other than 4 is read as 16 bits.
                d.indices[i] = call.indexSize == 4
                                   ? reinterpret_cast<const uint32_t*>(call.indices)[i]
                                   : reinterpret_cast<const uint16_t*>(call.indices)[i];
            }
        }
    }
    // Taken before the push, so it is the position the draw will have in Draws(): with 5 rebuilt
    // and 2 pending draws, 7.
    m_Calls.push_back({CallKind::Draw, static_cast<uint32_t>(m_Draws.size() + m_Pending.size())});
    m_Pending.push_back(std::move(d));
}

}  // namespace gfx
