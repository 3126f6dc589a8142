/*
 * Routes every time query and sleep through Current(), which picks the installed clock or else the
 * system one. The installed clock is held as a plain pointer and never deleted here, so it must
 * stay alive until it is replaced.
 */
#include "platform/os/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace os {
namespace {

class SystemClock final : public ClockSource {
public:
    double Seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
    }
    int LocalHour() override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local.tm_hour;
    }
    void Sleep(uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

private:
    std::chrono::steady_clock::time_point m_Start = std::chrono::steady_clock::now();
};

SystemClock& System() {
    // Constructed on first use, so it also works when called during another file's static
    // initialisation.
    static SystemClock clock;
    return clock;
}
// Started at load so that "process start" means what it says.
[[maybe_unused]] const bool g_SystemClockStarted = (System(), true);
ClockSource* g_Clock = nullptr;

ClockSource& Current() {
    return g_Clock != nullptr ? *g_Clock : System();
}

}  // namespace

double AppTimer() {
    return Current().Seconds();
}

uint32_t TimeGetTime() {
    const double ms = Current().Seconds() * 1000.0;
    // Going through 64 bits makes the count wrap: 4294967301 ms gives 5. Converting an
    // out-of-range double straight to uint32_t is undefined.
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

int LocalHour() {
    return Current().LocalHour();
}

void Sleep(uint32_t milliseconds) {
    Current().Sleep(milliseconds);
}

ClockSource* SetClockSource(ClockSource* clock) {
    ClockSource* previous = g_Clock;
    g_Clock = clock;
    return previous;
}

}  // namespace os
