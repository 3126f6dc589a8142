/*
 * Drives the global input object with a scripted device source and a virtual clock, so that
 * repeats, presses, characters, pointer and wheel can be checked at exact times. The fixture
 * constructs the object, gives it a context that reads the fixture's flags, and creates it on a
 * headless 800x600 window. Frame() then plays one main-loop pass: it sets the time and the held
 * keys and buttons and polls both devices, and the queries after it answer from that poll. The
 * repeat and press queries remember what they have reported, so the order of frames and of queries
 * matters. The last test asks everything without Create.
 */
#include "framework/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/input/scripted_input_source.h"
#include "platform/os/clock.h"
#include "platform/window/window.h"

namespace {

// The input object is a global, so it is constructed and destroyed explicitly around each test to
// keep repeat timers and pointer position from carrying over.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousClock = os::SetClockSource(&clock);
        window.CreateHeadless(800, 600);
        g_InputObject.Construct();
        // The context holds functions, not values, and the last three read fixture members through
        // `this`, so a test can change a flag midway and the next query sees it.
        CInputContext context;
        context.screenSize = [](float& w, float& h) {
            w = 800.0f;
            h = 600.0f;
        };
        context.windowed = [this] { return windowed; };
        context.pointerFromSystemCursor = [this] { return pointerFromCursor; };
        context.english = [this] { return english; };
        g_Input.SetContext(context);
        // The source goes in before Create, because Create already takes hold of the mouse through
        // it. The fixture keeps its own shared reference to script the devices.
        g_Input.SetSource(source);
        ASSERT_EQ(g_Input.Create(window), 0);
    }
    void TearDown() override {
        // The input object goes first, while its clock is still installed. The virtual clock is a
        // fixture member, so the old source must be back before the fixture dies.
        g_InputObject.Destroy();
        os::SetClockSource(previousClock);
    }

    // One main-loop pass at time t: the keys and buttons given are held, nothing else.
    void Frame(double t, std::vector<int> keys = {}, std::vector<int> buttons = {}) {
        // The time is absolute in seconds, not a step, so tests pass increasing values.
        clock.SetSeconds(t);
        // The held state is rebuilt from nothing each time, so a key missing from the list counts
        // as released. Mouse movement and wheel turns are not touched: a test queues them before
        // calling Frame and this poll picks them up.
        source->ReleaseAllKeys();
        for (int key : keys)
            source->SetKey(key, true);
        for (int b = 0; b < kMouseButtonCount; ++b)
            source->SetButton(b, false);
        for (int b : buttons)
            source->SetButton(b, true);
        g_Input.PollKeyboard();
        g_Input.PollMouse();
    }

    os::VirtualClock clock;
    os::ClockSource* previousClock = nullptr;
    platform::Window window;
    std::shared_ptr<platform::ScriptedInputSource> source =
        std::make_shared<platform::ScriptedInputSource>();
    bool windowed = true;
    bool pointerFromCursor = false;
    bool english = true;
};

// One frame of a timeline: whether the key or button is held at time t, and whether the repeat
// query must report it.
struct Step {
    double t;
    bool held;
    bool expected;
};

TEST_F(InputTest, KeyRepeatReportsAtThePressAfterHalfASecondThenEveryFiftieth) {
    const std::vector<Step> steps = {
        {0.00, true, true},   {0.10, true, false}, {0.49, true, false}, {0.51, true, true},
        {0.55, true, false},  {0.57, true, true},  {0.60, true, false}, {0.63, true, true},
        {0.64, false, false}, {0.65, true, true},  {0.90, true, false}, {1.14, true, false},
        {1.16, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "t = " << s.t);
        Frame(s.t, s.held ? std::vector<int>{KEY_ESCAPE} : std::vector<int>{});
        EXPECT_EQ(g_Input.KeyRepeat(KEY_ESCAPE), s.expected);
    }
}

// The long delay belongs to the first key only. RIGHT is reported when it goes down at 0.10 and
// again at 0.16, just 0.06 s later, without waiting half a second.
TEST_F(InputTest, KeyRepeatHandsOverToASecondKeyWhichThenRepeatsQuickly) {
    Frame(0.00, {KEY_LEFT});
    EXPECT_TRUE(g_Input.KeyRepeat(KEY_LEFT));
    Frame(0.10, {KEY_LEFT, KEY_RIGHT});
    EXPECT_TRUE(g_Input.KeyRepeat(KEY_RIGHT)) << "a new key is reported at once";
    Frame(0.14, {KEY_LEFT, KEY_RIGHT});
    EXPECT_FALSE(g_Input.KeyRepeat(KEY_RIGHT));
    Frame(0.16, {KEY_LEFT, KEY_RIGHT});
    EXPECT_TRUE(g_Input.KeyRepeat(KEY_RIGHT)) << "the first key's delay still stands";
    Frame(0.17, {KEY_LEFT, KEY_RIGHT});
    // Only 0.01 s has passed since the last report, but that was for RIGHT, so LEFT counts as a
    // change of key and is reported at once.
    EXPECT_TRUE(g_Input.KeyRepeat(KEY_LEFT)) << "two held keys asked in turn take turns";
    EXPECT_FALSE(g_Input.KeyRepeat(KEY_UP)) << "a key not down is never reported";
}

// Here there is no longer first delay: 0.19 is too soon, 0.21 reports, and 0.42 reports 0.21 s
// after that. A release at 0.43 lets 0.44 report at once, and the next report comes at 0.65.
TEST_F(InputTest, SlowAndMouseRepeatsReportEveryFifthOfASecond) {
    const std::vector<Step> steps = {
        {0.00, true, true},  {0.10, true, false}, {0.19, true, false},  {0.21, true, true},
        {0.30, true, false}, {0.42, true, true},  {0.43, false, false}, {0.44, true, true},
        {0.60, true, false}, {0.65, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "t = " << s.t);
        Frame(s.t, s.held ? std::vector<int>{KEY_SPACE} : std::vector<int>{},
              s.held ? std::vector<int>{MOUSE_LEFT} : std::vector<int>{});
        // Both queries are asked in the same frame and must agree, so a report from one must not
        // use up the other's.
        EXPECT_EQ(g_Input.KeyRepeatSlow(KEY_SPACE), s.expected);
        EXPECT_EQ(g_Input.MouseButtonRepeat(MOUSE_LEFT), s.expected);
    }
}

TEST_F(InputTest, MouseButtonPressedAnswersOncePerPress) {
    Frame(0.0, {}, {MOUSE_LEFT});
    EXPECT_TRUE(g_Input.MouseButtonPressed(MOUSE_LEFT));
    // The first query uses up the press, so a second caller in the same frame is told no.
    EXPECT_FALSE(g_Input.MouseButtonPressed(MOUSE_LEFT));
    Frame(10.0, {}, {MOUSE_LEFT});
    EXPECT_FALSE(g_Input.MouseButtonPressed(MOUSE_LEFT)) << "however long it is held";
    Frame(10.1, {}, {MOUSE_LEFT, MOUSE_RIGHT});
    EXPECT_TRUE(g_Input.MouseButtonPressed(MOUSE_RIGHT)) << "a second button while the first";
    EXPECT_TRUE(g_Input.IsMouseButtonDown(MOUSE_LEFT));
    // A frame without the button has to be seen before the same button can answer again.
    Frame(10.2);
    EXPECT_FALSE(g_Input.MouseButtonPressed(MOUSE_LEFT));
    Frame(10.3, {}, {MOUSE_LEFT});
    EXPECT_TRUE(g_Input.MouseButtonPressed(MOUSE_LEFT)) << "released and pressed again";
    // Button numbers outside the range, on either side, answer false.
    EXPECT_FALSE(g_Input.IsMouseButtonDown(8));
    EXPECT_FALSE(g_Input.IsMouseButtonDown(-1));
}

// The result expected under each layout. Letters come as capitals with no Shift held, and the
// Russian ones are single-byte codes above 0x7F, kept as int so that they stay positive.
struct CharCase {
    int key;
    int english;
    int russian;
};

// Every key is tried under both layouts. CHAR_NONE means nothing to report, while CHAR_NO_GLYPH
// means that a key such as F1 or Enter was reported but has no character, so callers must tell the
// two apart.
TEST_F(InputTest, ReadCharKeyGivesTheCharactersOfBothLayouts) {
    const CharCase cases[] = {
        {KEY_1, '1', '1'},
        {KEY_0, '0', '0'},
        {KEY_MINUS, '-', '-'},
        {KEY_EQUALS, '+', '+'},
        {KEY_Q, 'Q', 0xC9},
        {KEY_Y, 'Y', 0xCD},
        {KEY_P, 'P', 0xC7},
        {KEY_LBRACKET, '[', 0xD5},
        {KEY_RBRACKET, ']', 0xDA},
        {KEY_A, 'A', 0xD4},
        {KEY_F, 'F', 0xC0},
        {KEY_L, 'L', 0xC4},
        {KEY_SEMICOLON, ':', 0xC6},
        {KEY_APOSTROPHE, '"', 0xDD},
        {KEY_GRAVE, '~', 0xA8},
        {KEY_BACKSLASH, '\\', '\\'},
        {KEY_Z, 'Z', 0xDF},
        {KEY_B, 'B', 0xC8},
        {KEY_M, 'M', 0xDC},
        {KEY_COMMA, '<', 0xC1},
        {KEY_PERIOD, '>', 0xDE},
        {KEY_SLASH, '?', '?'},
        {KEY_SPACE, ' ', ' '},
        {KEY_BACKSPACE, CInput::CHAR_BACKSPACE, CInput::CHAR_BACKSPACE},
        {KEY_F1, CInput::CHAR_NO_GLYPH, CInput::CHAR_NO_GLYPH},
        {KEY_NUMPAD1, CInput::CHAR_NO_GLYPH, CInput::CHAR_NO_GLYPH},
        {KEY_ENTER, CInput::CHAR_NO_GLYPH, CInput::CHAR_NO_GLYPH},
    };
    double t = 0.0;
    for (const bool layout : {true, false}) {
        // The context reads this flag when asked, so the layout changes without creating the input
        // again.
        english = layout;
        for (const CharCase& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "key " << c.key << (layout ? " English" : " Russian"));
            // The empty frame releases the previous key, so each case starts as a new press and is
            // not held back by the repeat interval.
            Frame(t += 0.01);
            EXPECT_EQ(g_Input.ReadCharKey(), CInput::CHAR_NONE) << "no key down";
            Frame(t += 0.01, {c.key});
            EXPECT_EQ(g_Input.ReadCharKey(), layout ? c.english : c.russian);
        }
    }
}

// Only the held key with the lowest code counts. When Shift is left alone at 0.50 it becomes the
// lowest and is reported at once, 0.08 s after the last report. Likewise Z at 0.95 comes 0.04 s
// after Ctrl. An unchanged lowest key waits: 0.80 is too soon after 0.70, and 0.91 is not.
TEST_F(InputTest, ReadCharKeyTakesTheLowestKeyAndRepeatsItEveryFifth) {
    const struct {
        double t;
        std::vector<int> keys;
        int expected;
    } steps[] = {
        {0.00, {KEY_LSHIFT, KEY_A}, 'A'},  // A (0x1E) is below Shift (0x2A)
        {0.10, {KEY_LSHIFT, KEY_A}, CInput::CHAR_NONE},
        {0.19, {KEY_LSHIFT, KEY_A}, CInput::CHAR_NONE},
        {0.21, {KEY_LSHIFT, KEY_A}, 'A'},
        {0.42, {KEY_LSHIFT, KEY_A}, 'A'},
        {0.50, {KEY_LSHIFT}, CInput::CHAR_NO_GLYPH},
        {0.60, {}, CInput::CHAR_NONE},
        {0.70, {KEY_LCONTROL, KEY_Z}, CInput::CHAR_NO_GLYPH},  // Ctrl (0x1D) is below Z
        {0.80, {KEY_LCONTROL, KEY_Z}, CInput::CHAR_NONE},
        {0.91, {KEY_LCONTROL, KEY_Z}, CInput::CHAR_NO_GLYPH},
        {0.95, {KEY_Z}, 'Z'},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "t = " << s.t);
        Frame(s.t, s.keys);
        EXPECT_EQ(g_Input.ReadCharKey(), s.expected);
    }
}

// 10 * 1.5 moves X from 400 to 415 and -20 * 1.5 moves Y from 300 to 270.
TEST_F(InputTest, PointerMovesOneAndAHalfTimesTheMouseAndStaysOnTheScreen) {
    EXPECT_FLOAT_EQ(g_Input.GetAxis(CInput::AXIS_POINTER_X), 400.0f) << "starts mid-screen";
    EXPECT_FLOAT_EQ(g_Input.GetAxis(CInput::AXIS_POINTER_Y), 300.0f);
    source->MoveMouse(10, -20);
    Frame(0.0);
    EXPECT_FLOAT_EQ(g_Input.GetAxis(CInput::AXIS_POINTER_X), 415.0f);
    EXPECT_FLOAT_EQ(g_Input.GetAxis(CInput::AXIS_POINTER_Y), 270.0f);
    EXPECT_EQ(g_Input.m_MouseState.lX, 10) << "the raw movement of the poll stays readable";
    EXPECT_EQ(g_Input.m_MouseState.lY, -20);

    // 10 - 150 stops at 0 and 270 + 1500 stops at 600. The next move takes them to the opposite
    // edges, so both 0 and the full screen size are reachable values.
    g_Input.m_PointerX = 10.0f;
    source->MoveMouse(-100, 1000);
    Frame(0.1);
    EXPECT_FLOAT_EQ(g_Input.GetAxis(CInput::AXIS_POINTER_X), 0.0f);
    EXPECT_FLOAT_EQ(g_Input.GetAxis(CInput::AXIS_POINTER_Y), 600.0f);
    source->MoveMouse(1000, -1000);
    Frame(0.2);
    EXPECT_FLOAT_EQ(g_Input.GetAxis(CInput::AXIS_POINTER_X), 800.0f);
    EXPECT_FLOAT_EQ(g_Input.GetAxis(CInput::AXIS_POINTER_Y), 0.0f);
    Frame(0.3);
    EXPECT_EQ(g_Input.m_MouseState.lX, 0) << "movement is counted once";
    EXPECT_FLOAT_EQ(g_Input.GetAxis(3), 0.0f);
}

// One notch is 120 * 1.5 = 180. A hundred notches back give 180 - 100 * 180 = -99 * 180, so unlike
// the pointer the wheel is not clamped.
TEST_F(InputTest, WheelAccumulatesOneAndAHalfTimesItsUnitsWithoutBound) {
    source->TurnWheel(1);
    Frame(0.0);
    EXPECT_EQ(g_Input.m_MouseState.lZ, 120) << "120 units a notch";
    EXPECT_FLOAT_EQ(g_Input.GetAxis(CInput::AXIS_WHEEL), 180.0f);
    for (int i = 0; i < 100; ++i) {
        source->TurnWheel(-1);
        Frame(0.1 + i * 0.01);
    }
    EXPECT_FLOAT_EQ(g_Input.GetAxis(CInput::AXIS_WHEEL), -99 * 180.0f);
    g_Input.m_Wheel = 0.0f;  // the game takes the wheel and resets it
    Frame(2.0);
    EXPECT_FLOAT_EQ(g_Input.GetAxis(CInput::AXIS_WHEEL), 0.0f);
}

// With this flag set, a poll leaves both the pointer and the wheel total alone, though two notches
// would otherwise add 360. The raw movement is still filled in.
TEST_F(InputTest, InAWindowOutsidePlayThePointerIsLeftToTheSystemCursor) {
    pointerFromCursor = true;
    g_Input.m_PointerX = 123.0f;  // as the window handler sets it
    source->MoveMouse(50, 50);
    source->TurnWheel(2);
    Frame(0.0);
    EXPECT_FLOAT_EQ(g_Input.GetAxis(CInput::AXIS_POINTER_X), 123.0f);
    EXPECT_FLOAT_EQ(g_Input.GetAxis(CInput::AXIS_WHEEL), 0.0f);
    EXPECT_EQ(g_Input.m_MouseState.lX, 50);
}

TEST_F(InputTest, MouseIsHeldExclusivelyAndSharedOnlyInAWindow) {
    EXPECT_TRUE(source->MouseExclusive()) << "Create holds the mouse";
    g_Input.SetMouseExclusive(false);
    EXPECT_FALSE(source->MouseExclusive());
    // Sharing the mouse does not bring the system cursor back.
    EXPECT_TRUE(source->CursorHidden());
    g_Input.SetMouseExclusive(true);
    EXPECT_TRUE(source->MouseExclusive());
    // From here a request to share is ignored, because the windowed state is looked up at the time
    // of the call.
    windowed = false;
    g_Input.SetMouseExclusive(false);
    EXPECT_TRUE(source->MouseExclusive()) << "fullscreen keeps the mouse";

    g_Input.ReleaseMouse();
    EXPECT_FALSE(source->MouseExclusive()) << "a released mouse goes back to the system";
    // The count is taken after the release, so any later mode change sent to the source would show
    // up in it.
    const int changes = source->MouseModeChanges();
    g_Input.SetMouseExclusive(true);
    EXPECT_EQ(source->MouseModeChanges(), changes) << "nothing without a mouse";
    source->MoveMouse(5, 5);
    Frame(0.0, {KEY_A});
    EXPECT_EQ(g_Input.m_MouseState.lX, 0);
    EXPECT_TRUE(g_Input.IsKeyDown(KEY_A)) << "the keyboard stays";
    g_Input.ReleaseKeyboard();
    Frame(0.1, {KEY_B});
    EXPECT_FALSE(g_Input.IsKeyDown(KEY_B));
}

// A failed read must clear the state: A was down in the previous poll and is still held in the
// script, yet it has to read as up, or it would stay stuck. Key numbers outside 0 to 255 also
// answer false.
TEST_F(InputTest, AnUnreadableKeyboardCountsAsNoKeyDown) {
    Frame(0.0, {KEY_A});
    EXPECT_TRUE(g_Input.IsKeyDown(KEY_A));
    source->SetReadsFail(true);
    Frame(0.1, {KEY_A}, {MOUSE_LEFT});
    EXPECT_FALSE(g_Input.IsKeyDown(KEY_A));
    EXPECT_FALSE(g_Input.IsMouseButtonDown(MOUSE_LEFT));
    EXPECT_FALSE(g_Input.IsKeyDown(256));
    EXPECT_FALSE(g_Input.IsKeyDown(-1));
}

// This uses no fixture, so there is no source, context or window of its own. Polling returns 0
// even so, which means that 0 from a poll does not prove a device is present.
TEST(InputWithoutDevices, EveryQueryIsSafeBeforeCreate) {
    g_InputObject.Construct();
    EXPECT_EQ(g_Input.PollKeyboard(), 0);
    EXPECT_EQ(g_Input.PollMouse(), 0);
    g_Input.SetMouseExclusive(true);
    EXPECT_FALSE(g_Input.KeyRepeat(KEY_ESCAPE));
    EXPECT_FALSE(g_Input.MouseButtonPressed(MOUSE_LEFT));
    EXPECT_EQ(g_Input.ReadCharKey(), CInput::CHAR_NONE);
    g_Input.ReleaseMouse();
    g_Input.ReleaseKeyboard();
    g_InputObject.Destroy();
}

}  // namespace
