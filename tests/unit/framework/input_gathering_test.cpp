// Taps shorter than a frame: the events gathered between polls reach the pressed-once, repeat,
// click and typing rules exactly once, in their order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/input.h"
#include "platform/input/input_gatherer.h"
#include "platform/os/clock.h"
#include "platform/window/window.h"

namespace {

// The gathering of the SDL source without SDL: events go straight into the gatherer.
class GatheredSource final : public platform::InputSource {
public:
    // Hands the gathered key state to the caller. It reports success on each call, so the tests
    // never take the path of a failed device read.
    bool ReadKeyboard(platform::KeyState& keys, int& pressed) override {
        events.ReadKeyboard(keys, pressed);
        return true;
    }
    bool ReadMouse(platform::MouseState& mouse) override {
        // Start from a default state, so a field that ReadButtonsAndWheel does not set carries
        // nothing over from the caller's last poll.
        mouse = platform::MouseState{};
        events.ReadButtonsAndWheel(mouse);
        return true;
    }
    void SetMouseExclusive(bool) override {}
    void HideCursor() override {}
    // Public, so that the fixture can push events between polls without going through the
    // InputSource interface.
    platform::InputGatherer events;
};

// Picks which question Ask puts to g_Input after a poll.
enum class Query { KeyHeld, KeyRepeat, ButtonPressed, ButtonRepeat, CharKey };

// One poll: the events since the previous one ("+A" down, "-A" up; "Button" the left one; "!"
// the window losing the input), then what the query answers in it.
struct Poll {
    // Absolute seconds on the virtual clock, not the time since the previous poll.
    double t;
    std::vector<std::string> events;
    // 1 or 0 for the held, pressed and repeat queries; a character or a CHAR_ constant for
    // CharKey.
    int expected;
};

struct Case {
    const char* name;
    Query query;
    int code;  // the key or button asked about (unused by CharKey)
    // Played in order against one input object, so each answer depends on the polls before it.
    std::vector<Poll> polls;
};

// Turns an event's name into a key or button code. The whole words have to be tested before the
// single letters: "Esc" would otherwise match on its first letter and give KEY_E.
int CodeOf(const std::string& name) {
    if (name == "Button") return MOUSE_LEFT;
    if (name == "Esc") return KEY_ESCAPE;
    if (name == "Shift") return KEY_LSHIFT;
    if (name == "Back") return KEY_BACKSPACE;
    const char c = name[0];
    // kLetters and kCodes run in parallel, 26 entries each in keyboard order, so a change to one
    // needs the same change at the same place in the other.
    constexpr const char* kLetters = "QWERTYUIOPASDFGHJKLZXCVBNM";
    constexpr int kCodes[] = {KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O,
                              KEY_P, KEY_A, KEY_S, KEY_D, KEY_F, KEY_G, KEY_H, KEY_J, KEY_K,
                              KEY_L, KEY_Z, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M};
    for (int i = 0; kLetters[i] != 0; ++i)
        if (kLetters[i] == c) return kCodes[i];
    // An ASSERT cannot be used in a function that returns a value, so a mistyped name records a
    // failure and the case goes on with KEY_NONE.
    ADD_FAILURE() << "unknown key " << name;
    return KEY_NONE;
}

class InputGatheringTest : public ::testing::TestWithParam<Case> {
protected:
    // The virtual clock and the source are in place before Create runs, and the window exists
    // before it is passed in. The old clock is kept so that TearDown can put it back.
    void SetUp() override {
        previousClock = os::SetClockSource(&clock);
        window.CreateHeadless(800, 600);
        g_InputObject.Construct();
        g_Input.SetSource(source);
        ASSERT_EQ(g_Input.Create(window), 0);
    }
    // googletest calls this even when the ASSERT in SetUp failed. The clock source points at a
    // fixture member, so it must be swapped back before the fixture is destroyed.
    void TearDown() override {
        g_InputObject.Destroy();
        os::SetClockSource(previousClock);
    }

    // Feeds one event to the gatherer. "!" is handled first because it has no name after the sign;
    // otherwise '+' means down and any other first character means up.
    void Send(const std::string& event) {
        if (event == "!") {
            source->events.ReleaseAll();
            return;
        }
        const bool down = event[0] == '+';
        const std::string name = event.substr(1);
        if (name == "Button") {
            down ? source->events.ButtonDown(MOUSE_LEFT) : source->events.ButtonUp(MOUSE_LEFT);
        } else {
            down ? source->events.KeyDown(CodeOf(name)) : source->events.KeyUp(CodeOf(name));
        }
    }

    // Asked once per poll, after both devices were polled. The yes/no answers become 1 or 0, so
    // that all queries compare with one expected int.
    int Ask(const Case& c) {
        switch (c.query) {
            case Query::KeyHeld:
                return g_Input.IsKeyDown(c.code) ? 1 : 0;
            case Query::KeyRepeat:
                return g_Input.KeyRepeat(c.code) ? 1 : 0;
            case Query::ButtonPressed:
                return g_Input.MouseButtonPressed(c.code) ? 1 : 0;
            case Query::ButtonRepeat:
                return g_Input.MouseButtonRepeat(c.code) ? 1 : 0;
            case Query::CharKey:
                return g_Input.ReadCharKey();
        }
        // Each enumerator returns inside the switch, so this is reached only by a value outside
        // the enum.
        return -1;
    }

    // Stands still between SetSeconds calls, so repeat delays depend on the times in the table and
    // not on how fast the test runs.
    os::VirtualClock clock;
    os::ClockSource* previousClock = nullptr;
    platform::Window window;
    // Shared with g_Input; the fixture keeps its own pointer to send events through.
    std::shared_ptr<GatheredSource> source = std::make_shared<GatheredSource>();
};

// Plays one case: set the time, send the events, poll, ask. Events must go in before the poll that
// is expected to show them. Both devices are polled whatever the query is.
TEST_P(InputGatheringTest, EachPollSeesWhatHappenedSinceTheLast) {
    const Case& c = GetParam();
    for (std::size_t i = 0; i < c.polls.size(); ++i) {
        const Poll& poll = c.polls[i];
        SCOPED_TRACE(testing::Message() << "poll " << i << " at t = " << poll.t);
        clock.SetSeconds(poll.t);
        for (const std::string& e : poll.events)
            Send(e);
        g_Input.PollKeyboard();
        g_Input.PollMouse();
        EXPECT_EQ(Ask(c), poll.expected);
    }
}

constexpr int kNone = CInput::CHAR_NONE;

// A poll shows a key as either up or down, so two taps gathered together need a released poll
// between them: presses at 0.00 and 0.04, up at 0.02. For a held key the repeat answers at 0.00,
// is silent at 0.20, answers at 0.51 and again at 0.57; after the release at 0.58 a new press at
// 0.60 answers at once. Losing the input before a poll still lets that poll see the press, and the
// next one finds the key up.
INSTANTIATE_TEST_SUITE_P(
    Taps, InputGatheringTest,
    ::testing::Values(
        Case{"DownUpWithinOnePollIsHeldForThatPoll",
             Query::KeyHeld,
             KEY_ESCAPE,
             {{0.00, {"+Esc", "-Esc"}, 1}, {0.02, {}, 0}, {0.04, {}, 0}}},
        Case{"DownUpWithinOnePollRepeatsOnce",
             Query::KeyRepeat,
             KEY_ESCAPE,
             {{0.00, {"+Esc", "-Esc"}, 1}, {0.02, {}, 0}, {0.60, {}, 0}}},
        Case{"DownInOnePollUpInTheNext",
             Query::KeyRepeat,
             KEY_ESCAPE,
             {{0.00, {"+Esc"}, 1}, {0.02, {"-Esc"}, 0}, {0.04, {}, 0}}},
        Case{"TwoTapsWithinOnePollAreTwoPressesWithAnUpPollBetween",
             Query::KeyRepeat,
             KEY_ESCAPE,
             {{0.00, {"+Esc", "-Esc", "+Esc", "-Esc"}, 1},
              {0.02, {}, 0},
              {0.04, {}, 1},
              {0.06, {}, 0}}},
        Case{"HeldOverSeveralPollsRepeatsAsBefore",
             Query::KeyRepeat,
             KEY_ESCAPE,
             {{0.00, {"+Esc"}, 1},
              {0.20, {}, 0},
              {0.51, {}, 1},
              {0.53, {}, 0},
              {0.57, {}, 1},
              {0.58, {"-Esc"}, 0},
              {0.60, {"+Esc"}, 1}}},
        Case{"InputLostBeforeTheDownWasPolledLeavesTheKeyUp",
             Query::KeyHeld,
             KEY_ESCAPE,
             {{0.00, {"+Esc", "!"}, 1}, {0.02, {}, 0}, {0.04, {}, 0}}},
        Case{"InputLostWhileHeldAndAfterALaterDownLeavesTheKeyUp",
             Query::KeyHeld,
             KEY_ESCAPE,
             {{0.00, {"+Esc"}, 1}, {0.02, {"-Esc", "+Esc", "!"}, 1}, {0.04, {}, 0}}},
        Case{"InputLostBeforeTheClickWasPolledLeavesTheButtonUp",
             Query::ButtonPressed,
             MOUSE_LEFT,
             {{0.00, {"+Button", "!"}, 1}, {0.02, {}, 0}, {0.04, {"+Button"}, 1}}},
        Case{"ClickWithinOnePollIsPressedOnce",
             Query::ButtonPressed,
             MOUSE_LEFT,
             {{0.00, {"+Button", "-Button"}, 1},
              {0.02, {}, 0},
              {0.04, {"+Button", "-Button", "+Button", "-Button"}, 1},
              {0.06, {}, 0},
              {0.08, {}, 1},
              {0.10, {}, 0}}},
        Case{"ClickWithinOnePollRepeatsOnce",
             Query::ButtonRepeat,
             MOUSE_LEFT,
             {{0.00, {"+Button", "-Button"}, 1}, {0.30, {}, 0}}},
        Case{"TypingWithinOnePollKeepsEveryCharacterInOrder",
             Query::CharKey,
             0,
             {{0.00, {"+Z", "-Z", "+E", "-E", "+P", "+H", "-P", "-H", "+Back", "-Back"}, 'Z'},
              {0.01, {}, 'E'},
              {0.02, {}, 'P'},
              {0.03, {}, 'H'},
              {0.04, {}, CInput::CHAR_BACKSPACE},
              {0.05, {}, kNone},
              {0.06, {}, kNone}}},
        Case{"TypingTheSameLetterTwiceWithinOnePollGivesItTwice",
             Query::CharKey,
             0,
             {{0.00, {"+A", "-A", "+A", "-A"}, 'A'},
              {0.01, {}, kNone},
              {0.02, {}, 'A'},
              {0.03, {}, kNone}}},
        Case{"ATapWhileALowerKeyIsHeldIsTypedAtOnce",
             Query::CharKey,
             0,
             {{0.00, {"+A"}, 'A'},
              {0.05, {"+M", "-M"}, 'M'},
              {0.10, {}, 'A'},  // the held key is the lowest again, as after any release
              {0.15, {"-A"}, kNone}}},
        Case{"ShiftThenALetterGivesTheLetterNext",
             Query::CharKey,
             0,
             {{0.00, {"+Shift", "+A", "-A", "-Shift"}, CInput::CHAR_NO_GLYPH},
              {0.01, {}, 'A'},
              {0.02, {}, kNone}}}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
