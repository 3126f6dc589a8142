/*
 * Separates spikes from ordinary frame times by measuring each one against the average of the
 * samples in the ring, which ordinary frames then update.
 */
#include "framework/frame_time_filter.h"

namespace framework {

float FrameTimeFilter::Filter(float frameTime, bool clip) {
    const float threshold = kSpikeFactor * m_Average;
    if (m_Count >= kSamplesBeforeClipping && frameTime > threshold) {
        if (++m_SpikesInARow < kSpikesBeforeReset) return clip ? threshold : frameTime;
        Reset();  // the game really runs slower now: start learning the new pace
    }
    m_SpikesInARow = 0;
    if (frameTime >= kShortestSample) Accept(frameTime);
    return frameTime;
}

void FrameTimeFilter::Accept(float frameTime) {
    // Slots not yet written hold 0, so this subtraction is also right while the ring is still
    // filling.
    m_Sum = m_Sum + frameTime - m_Ring[m_WritePos];
    m_Ring[m_WritePos] = frameTime;
    if (m_Count < kRingSize) ++m_Count;
    m_Average = m_Sum / static_cast<float>(m_Count);
    m_WritePos = (m_WritePos + 1) % kRingSize;
}

void FrameTimeFilter::Reset() {
    *this = FrameTimeFilter{};
}

}  // namespace framework
