#pragma once
// The clocks of the game: seconds and milliseconds counted from process start (so 32-bit float
// times stay precise), the local hour, and a sleep. All of them can be replaced by a virtual
// clock (tests, the headless player).

#include <cstdint>

namespace os {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual double Seconds() = 0;  // since process start
    virtual int LocalHour() = 0;   // 0..23
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// Seconds since process start, from the monotonic clock.
double AppTimer();
// Milliseconds since process start, wrapping as a 32-bit count.
uint32_t TimeGetTime();
// The local hour of day 0..23.
int LocalHour();
void Sleep(uint32_t milliseconds);

// Installs a clock (null restores the system clock); returns the previous one.
ClockSource* SetClockSource(ClockSource* clock);

// A clock that only moves when told to.
class VirtualClock final : public ClockSource {
public:
    double Seconds() override { return m_Seconds; }
    int LocalHour() override { return m_Hour; }
    void Sleep(uint32_t milliseconds) override { m_Seconds += milliseconds * 0.001; }
    void Advance(double seconds) { m_Seconds += seconds; }
    void SetSeconds(double seconds) { m_Seconds = seconds; }
    void SetHour(int hour) { m_Hour = hour; }

private:
    double m_Seconds = 0.0;
    int m_Hour = 12;
};

}  // namespace os
