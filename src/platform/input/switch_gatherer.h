#pragma once
// The presses and releases of a set of keys or buttons, gathered as they happen between two
// reads. A read hands out the state a poll should see: what is held, plus whatever went down
// since the last read even if it is already up again, so no tap falls between two polls. A read
// takes in at most one new press, and a switch that read down only because of such a tap reads
// up once before its next press counts; later events wait for the next read, in their order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace platform {

template <std::size_t N>
class SwitchGatherer {
public:
    void Down(int code) { Push(code, true); }
    void Up(int code) { Push(code, false); }
    // Everything let go at once (the window lost the keyboard): releases what is held once the
    // events not yet read have been, so a press still waiting for its poll is let go too.
    void ReleaseAll() {
        std::array<bool, N> held = m_Held;
        for (const Event& e : m_Events)
            held[static_cast<std::size_t>(e.code)] = e.down;
        for (std::size_t i = 0; i < N; ++i)
            if (held[i]) Push(static_cast<int>(i), false);
    }

    // The state for this poll (true = down) and the switch that went down in it (-1 for none).
    void Read(std::array<bool, N>& down, int& pressed) {
        pressed = -1;
        std::array<bool, N> tapped{};
        while (!m_Events.empty()) {
            const Event e = m_Events.front();
            const auto i = static_cast<std::size_t>(e.code);
            if (e.down) {
                if (pressed >= 0 || m_NeedsUpPoll[i]) break;
                pressed = e.code;
                tapped[i] = true;
            }
            m_Held[i] = e.down;
            m_Events.pop_front();
        }
        for (std::size_t i = 0; i < N; ++i) {
            down[i] = m_Held[i] || tapped[i];
            m_NeedsUpPoll[i] = tapped[i] && !m_Held[i];
        }
    }

private:
    struct Event {
        int code;
        bool down;
    };
    // Events a game that stopped reading would pile up: the oldest then only update the
    // held state.
    static constexpr std::size_t kMaxPending = 1024;

    void Push(int code, bool down) {
        if (code < 0 || static_cast<std::size_t>(code) >= N) return;
        if (m_Events.size() >= kMaxPending) {
            const Event& oldest = m_Events.front();
            m_Held[static_cast<std::size_t>(oldest.code)] = oldest.down;
            m_Events.pop_front();
        }
        m_Events.push_back({code, down});
    }

    std::deque<Event> m_Events;
    std::array<bool, N> m_Held{};
    std::array<bool, N> m_NeedsUpPoll{};
};

}  // namespace platform
