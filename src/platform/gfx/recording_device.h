#pragma once
// A device without a GPU: it keeps every state like the real device and records each draw,
// clear, scene bracket, present and reset in order, with the state in force at a draw. Tests
// assert on draw order, states, matrices and materials; the headless player runs on it, keeping
// only the last frame so that its memory stays flat however long it plays.
//
// A draw records only the parts of the state written since the draw before it; the full
// state of each draw is rebuilt from those changes when Draws() is first read, so a frame that
// nobody reads costs no more than its state changes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/device.h"

namespace gfx {

enum class CallKind : uint8_t { Clear, BeginScene, EndScene, Draw, Present, Reset };

struct RecordedCall {
    CallKind kind;
    uint32_t index;  // for Draw: the position in Draws()
};

struct RecordedDraw {
    PrimitiveType type;
    uint32_t primitiveCount;
    bool indexed;
    uint32_t fvf;
    uint32_t stride;
    DeviceState state;              // everything in force at the draw
    std::vector<uint8_t> vertices;  // the vertices the draw read (from its first one)
    std::vector<uint32_t> indices;  // the indices, widened to 32 bits
};

struct RecordedClear {
    uint32_t flags;
    Color color;
    float z;
    Viewport area;
};

class RecordingDevice final : public Device {
public:
    // A device with a back buffer as `params` describe.
    explicit RecordingDevice(const PresentParameters& params, const DeviceCaps& caps = {});

    Result TestCooperativeLevel() override { return m_Cooperative; }
    Result Present() override;
    bool ReadBackBuffer(std::vector<uint32_t>& argb, uint32_t& width, uint32_t& height) override;
    bool MakesPixels() const override { return false; }

    // Makes TestCooperativeLevel (and Present, while not Ok) report `r`: DeviceLost or
    // DeviceNotReset simulate a lost device; a Reset makes it Ok again.
    void SimulateCooperativeLevel(Result r) { m_Cooperative = r; }
    // Makes the next Reset calls fail (true) or succeed.
    void FailResets(bool fail) { m_FailResets = fail; }
    // Keep copies of the vertex and index data of each draw (on by default).
    void KeepGeometry(bool keep) { m_KeepGeometry = keep; }
    // Keep only the last frame (off by default: everything since the last ClearRecording): the
    // first call after a Present starts the recording over, so the frame just presented stays
    // readable, Present included. The present and reset counts go on counting.
    void KeepLastFrameOnly(bool keep) { m_LastFrameOnly = keep; }

    const std::vector<RecordedCall>& Calls() const { return m_Calls; }
    // Rebuilds the draws recorded since the last read; earlier ones stay where they are.
    const std::vector<RecordedDraw>& Draws() const;
    const std::vector<RecordedClear>& Clears() const { return m_Clears; }
    int PresentCount() const { return m_Presents; }
    int ResetCount() const { return m_Resets; }
    // Forgets everything recorded so far (the device state stays).
    void ClearRecording();

protected:
    Result DoReset(const PresentParameters& params) override;
    void DoClear(uint32_t flags, Color color, float z, const Viewport& area) override;
    void DoBeginScene() override;
    void DoEndScene() override;
    void DoDraw(const DrawCall& call) override;

private:
    // Every recorder calls it first: starts the recording over after a Present when only the
    // last frame is kept.
    void BeginRecord();
    // Drops every draw, rebuilt or not; the next draw records its whole state.
    void ForgetDraws();

    // A draw as it is recorded: its state is the changes logged in m_Changes up to changesEnd.
    struct PendingDraw {
        PrimitiveType type;
        uint32_t primitiveCount;
        bool indexed;
        uint32_t fvf;
        uint32_t stride;
        size_t changesEnd;
        std::vector<uint8_t> vertices;
        std::vector<uint32_t> indices;
    };

    Result m_Cooperative = Result::Ok;
    bool m_FailResets = false;
    bool m_KeepGeometry = true;
    bool m_LastFrameOnly = false;
    bool m_FramePresented = false;
    std::vector<RecordedCall> m_Calls;
    // The state as the last draw saw it, the changes log (a chunk index then the chunk's bytes,
    // for each chunk that changed) and the draws not yet rebuilt.
    DeviceState m_Recorded;
    bool m_RecordWholeState = true;
    mutable std::vector<uint8_t> m_Changes;
    mutable std::vector<PendingDraw> m_Pending;
    // The rebuilt draws, and the state of the last of them.
    mutable std::vector<RecordedDraw> m_Draws;
    mutable DeviceState m_Replayed;
    std::vector<RecordedClear> m_Clears;
    int m_Presents = 0;
    int m_Resets = 0;
};

}  // namespace gfx
