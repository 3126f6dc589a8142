#pragma once
// The main loop's frame-time filter: a ring of the last ten frame times and their average.
// A frame longer than 1.8 x the average (once eight samples are held) is a spike: it stays out
// of the ring and, while playing, is cut to that bound. A lasting slowdown is learnt: after five
// spikes in a row the ring is emptied and that frame is accepted.

namespace framework {

class FrameTimeFilter {
public:
    static constexpr int kRingSize = 10;
    static constexpr int kSamplesBeforeClipping = 8;
    static constexpr float kSpikeFactor = 1.8f;
    static constexpr float kShortestSample = 0.003f;
    static constexpr int kSpikesBeforeReset = 5;

    // The frame time to use. `clip` is true while playing: a spike is then cut to the bound.
    float Filter(float frameTime, bool clip);

    float Average() const { return m_Average; }
    int SamplesHeld() const { return m_Count; }
    void Reset();

private:
    void Accept(float frameTime);

    float m_Ring[kRingSize] = {};
    int m_WritePos = 0;
    int m_Count = 0;
    float m_Sum = 0.0f;
    float m_Average = 0.0f;
    int m_SpikesInARow = 0;
};

}  // namespace framework
