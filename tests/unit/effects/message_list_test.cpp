// Floating messages: timing and texts by type from the messages files, the slide into the middle
// band, the lowest quarter, the pulse, the vanish and removal, dismissing bonus messages, and the
// drawing in the bitmap font.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effects/message_list.h"
#include "framework/font.h"
#include "framework/font_glyphs.h"
#include "game/game_app.h"
#include "platform/os/message_box.h"
#include "unit/effects/effects_fixture.h"

namespace {

using effectstest::EffectsFixture;
using State = CFloatingMessage;

// Every time_live here is in hundredths of a second, so 150 becomes a life of 1.5 s. The speed
// values become the fade rates in alpha per second. There is no message_5 on purpose: one case
// below asks for it and expects an empty text.
constexpr const char* kMessages =
    "[bonus_messages]\nbonus_4=Fire Ball\n"
    "[game_messages]\nmessage_0=Level\nmessage_3=Get ready\nmessage_6=Press a key\n"
    "[bonus_messages_config]\ntime_live=100\nspeed_create=500\nspeed_destroy=250\n"
    "[game_messages_config]\ntime_live=150\nspeed_create=150\nspeed_destroy=160\n"
    "[game_messages_config_1]\ntime_live=120\nspeed_create=200\nspeed_destroy=300\n"
    "[game_messages_config_2]\ntime_live=60\nspeed_create=400\nspeed_destroy=410\n"
    "[game_messages_config_3]\ntime_live=3000\nspeed_create=170\nspeed_destroy=200\n";

class Messages : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        app.m_pDevice = &device;
        // The tests work on the shared g_Messages, so it is built anew for each test and destroyed
        // before the base fixture tears down.
        g_MessagesObject.Construct();
    }
    void TearDown() override {
        g_MessagesObject.Destroy();
        EffectsFixture::TearDown();
    }

    // Walks to the tail because a new message is expected at the end of the list. The reference
    // points into the list's own element, so it follows later updates but is valid only until that
    // message is removed. Colour 0xFF20A0F0 and scale 0.5 are fixed here, and the drawing test
    // relies on both.
    CFloatingMessage& Add(int type, int index, math::Vec3 start, math::Vec3 middle, math::Vec3 end,
                          float blink = 0.0f, const std::string& text = "default") {
        EXPECT_TRUE(g_Messages.Add(type, index, text, 0xFF20A0F0, 0.5f, start, middle, end, blink));
        auto* node = g_Messages.m_Messages.head;
        while (node->next != nullptr)
            node = node->next;
        return *node->element;
    }
    static int Count() {
        int n = 0;
        for (auto* node = g_Messages.m_Messages.head; node != nullptr; node = node->next)
            ++n;
        return n;
    }
    // Updates in steps of 0.02 s while the message appears; the number of steps.
    static int UpdatesWhileAppearing(const CFloatingMessage& m) {
        // The cap of 1000 steps, 20 s of game time, ends the loop even if a message never leaves
        // the appearing state.
        int steps = 0;
        while (m.state == State::STATE_APPEAR && steps < 1000) {
            g_Messages.Update(0.02f);
            ++steps;
        }
        return steps;
    }

    CGameApp app;
};

// One row per message type: life is in seconds, appear and vanish are in alpha per second.
struct TypeCase {
    int type;
    int index;
    const char* text;
    float life, appear, vanish;
};

TEST_F(Messages, TimingAndTextComeFromTheSectionOfTheType) {
    WriteData("messages.ini", kMessages);
    // Types -1 and -10 keep the caller's text "12", while the others look theirs up by index.
    // Types 2, 3 and 4 read the sections ending in _1, _2 and _3. The 650 and 1000 of type -10
    // stand in no section of the file.
    const TypeCase cases[] = {
        {0, 4, "Fire Ball", 1.0f, 500, 250}, {1, 0, "Level", 1.5f, 150, 160},
        {-1, 0, "12", 1.5f, 150, 160},       {2, 0, "Level", 1.2f, 200, 300},
        {3, 3, "Get ready", 0.6f, 400, 410}, {4, 6, "Press a key", 30.0f, 170, 200},
        {4, 5, "", 30.0f, 170, 200},         {-10, 0, "12", 1.0f, 650, 1000},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.type);
        const CFloatingMessage& m = Add(c.type, c.index, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}, 0, "12");
        EXPECT_EQ(m.text, c.text);
        EXPECT_FLOAT_EQ(m.life, c.life);
        EXPECT_EQ(m.appearRate, c.appear);
        EXPECT_EQ(m.vanishRate, c.vanish);
        // Movement speed normally equals the fade rate of the same phase; only type -10 moves at
        // its own 150 and 100 while fading at 650 and 1000.
        EXPECT_EQ(m.appearSpeed, c.type == -10 ? 150.0f : c.appear);
        EXPECT_EQ(m.vanishSpeed, c.type == -10 ? 100.0f : c.vanish);
        EXPECT_EQ(m.state, State::STATE_APPEAR);
        EXPECT_EQ(m.alpha, 0.0f);
        EXPECT_EQ(m.type, c.type);
    }
}

TEST_F(Messages, WithoutMessagesFileABonusMessageIsEmptyAndTakesTheDefaults) {
    const CFloatingMessage& m = Add(0, 3, {0, 0, 0}, {10, 0, 0}, {0, 0, 0});
    // The text "default" passed by Add is dropped: type 0 takes its text from the file alone, and
    // a missing file gives an empty one.
    EXPECT_EQ(m.text, "");
    EXPECT_FLOAT_EQ(m.life, 1.0f);
    EXPECT_EQ(m.appearRate, 50.0f);
    EXPECT_EQ(m.vanishRate, 100.0f);
}

TEST_F(Messages, TheSecondLanguageReadsItsOwnFileAndTextsAreBounded) {
    WriteData("messages.ini", kMessages);
    WriteData("messages_rus.ini", "[game_messages]\nmessage_0=\xD3\xF0\xEE\xE2\xE5\xED\xFC\n");
    // The flag is read when a message is added, so switching it between two calls is enough to
    // change the file used.
    app.m_bEnglish = 0;
    EXPECT_EQ(Add(1, 0, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}).text, "\xD3\xF0\xEE\xE2\xE5\xED\xFC");
    app.m_bEnglish = 1;
    WriteData("messages.ini", "[game_messages]\nmessage_1=" + std::string(400, 'x') + "\n");
    // A text from the file is cut to 254 characters, one fewer than the 255 kept of a text handed
    // in by the caller below.
    EXPECT_EQ(Add(1, 1, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}).text.size(), 254u);
    EXPECT_EQ(Add(-1, 0, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 0, std::string(400, 'y')).text.size(),
              255u);
}

TEST_F(Messages, TypesWithoutTimingSectionAddNothing) {
    // These calls bypass the Add helper, which expects success and then reads the last element of
    // a list that would be empty here.
    EXPECT_FALSE(g_Messages.Add(5, 0, "x", 0, 1, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 0));
    EXPECT_FALSE(g_Messages.Add(-2, 0, "x", 0, 1, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 0));
    EXPECT_EQ(Count(), 0);
}

TEST_F(Messages, PointsAreScaledToTheScreenWidth) {
    app.m_UiScale = {2.0f, 1.5f};
    const CFloatingMessage& m = Add(1, 0, {100, 50, 4}, {400, 450, 1}, {10, 20, 3});
    // The x scale of 2 applies to all three axes and the y scale of 1.5 is ignored: y 50 becomes
    // 100, not 75.
    EXPECT_EQ(m.position, (math::Vec3{200, 100, 8}));
    EXPECT_EQ(m.midPoint, (math::Vec3{800, 900, 2}));
    EXPECT_EQ(m.endPoint, (math::Vec3{20, 40, 6}));
    // From (200, 100) to (800, 900) is 600 by 800, length 1000, hence 0.6 and 0.8. The z
    // difference of -6 shifts this very slightly, which the tolerance absorbs.
    EXPECT_NEAR(m.direction.x, 0.6f, 1e-3);
    EXPECT_NEAR(m.direction.y, 0.8f, 1e-3);
}

struct BandCase {
    bool english;
    int type;
    float startX, midX;
    float stopAt;  // fraction of the width
};

TEST_F(Messages, ASlideIntoTheMiddleBandStopsOnItsEdge) {
    WriteData("messages.ini", kMessages);
    WriteData("messages_rus.ini", kMessages);
    // The start and middle x give the direction of travel, which decides the edge. Going right
    // from 400 stops at 0.45 * 1024 = 460.8, going left from 700 stops at 563.2. The band is wider
    // in the second language, and type 4 stops at 0.48. A height of 300 keeps all rows clear of
    // the lowest quarter.
    const BandCase cases[] = {
        {true, 1, 400, 900, 0.45f},  {true, 1, 700, 100, 0.55f},  {false, 1, 400, 900, 0.43f},
        {false, 1, 700, 100, 0.57f}, {false, 4, 540, 100, 0.48f},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.startX) + (c.english ? " en" : " ru"));
        app.m_bEnglish = c.english ? 1 : 0;
        g_Messages.Clear();
        const CFloatingMessage& m = Add(c.type, 0, {c.startX, 300, 0}, {c.midX, 300, 0}, {0, 0, 0});
        UpdatesWhileAppearing(m);
        EXPECT_EQ(m.state, State::STATE_LIVE);
        EXPECT_FLOAT_EQ(m.position.x, c.stopAt * 1024.0f);
        // Arrival sets full alpha at once. In the first row the slide covers 60.8 px at 150 px/s,
        // about 0.4 s, in which the fade alone would reach only about 61.
        EXPECT_EQ(m.alpha, 255.0f);
    }
}

TEST_F(Messages, AMessageInTheLowestQuarterSlidesOnUntilItRisesAboveIt) {
    WriteData("messages.ini", kMessages);
    // To the right of the band from the start: only its height keeps it sliding.
    const CFloatingMessage& m = Add(1, 0, {600, 700, 0}, {700, 100, 0}, {0, 0, 0});
    while (m.state == State::STATE_APPEAR) {
        // The height is taken before the update: if the message still appears afterwards, it must
        // have been below the line at 576, three quarters of 768.
        const float y = m.position.y;
        g_Messages.Update(0.02f);
        if (m.state == State::STATE_APPEAR) {
            EXPECT_GT(y, 576.0f);
        }
    }
    // The climb of 124 px takes about 0.84 s, so alpha is near 126 and the height, not a finished
    // fade, ends the slide.
    EXPECT_LE(m.position.y, 576.0f);
    EXPECT_FLOAT_EQ(m.position.x, 0.45f * 1024.0f);  // set back onto the band's edge
}

TEST_F(Messages, AVerticalSlideGoesOnUntilFullyFadedIn) {
    WriteData("messages.ini", kMessages);
    // With equal x the band does not stop the slide, although 500 lies inside it.
    const CFloatingMessage& m = Add(1, 0, {500, 300, 0}, {500, 100, 0}, {500, 0, 0});
    const int steps = UpdatesWhileAppearing(m);
    EXPECT_EQ(steps, 86);  // 255 / 150 = 1.7 s of 0.02 s steps, then the arrival
    // The message ends near y = 45, beyond its middle point at 100: that point sets the direction,
    // not the place to stop.
    EXPECT_NEAR(m.position.y, 300.0f - 150.0f * 1.7f, 0.5f);
    EXPECT_EQ(m.direction, (math::Vec3{0, -1, 0}));
}

TEST_F(Messages, APulsingMessageSkipsTheFadeInAndPulsesUntilItsLifeRunsOut) {
    WriteData("messages.ini", kMessages);
    const CFloatingMessage& m = Add(4, 6, {0, 700, 0}, {0, 10, 0}, {0, 10, 0}, 200.0f);
    g_Messages.Update(0.02f);
    EXPECT_EQ(m.state, State::STATE_LIVE);
    // The pulse starts at its floor of 50 rather than at 0, and the message stays at its start
    // point.
    EXPECT_EQ(m.alpha, 50.0f);
    EXPECT_EQ(m.position, (math::Vec3{0, 700, 0}));
    float low = 255.0f, high = 0.0f;
    // 300 steps are 6 s, well inside the life of 30 s. One sweep from 50 to 255 at 200 per second
    // takes about 1 s, so both bounds are reached.
    for (int i = 0; i < 300; ++i) {
        g_Messages.Update(0.02f);
        low = std::min(low, m.alpha);
        high = std::max(high, m.alpha);
    }
    EXPECT_EQ(low, 50.0f);
    EXPECT_EQ(high, 255.0f);
    EXPECT_EQ(m.state, State::STATE_LIVE);

    const CFloatingMessage& brief = Add(3, 3, {0, 700, 0}, {0, 10, 0}, {0, 10, 0}, 200.0f);
    int liveUpdates = 0;
    // This update only brings the message to life, so it is not counted.
    g_Messages.Update(0.02f);
    while (brief.state == State::STATE_LIVE) {
        g_Messages.Update(0.02f);
        ++liveUpdates;
    }
    EXPECT_NEAR(liveUpdates, 30, 1);  // 0.6 s
}

TEST_F(Messages, PulsingMessagesShareOnePulse) {
    // List order matters: the first message takes the ninth step of the pulse and the second takes
    // the tenth, which puts them 20 apart.
    const CFloatingMessage& a = Add(4, 6, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 200.0f);
    const CFloatingMessage& b = Add(4, 6, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 200.0f);
    g_Messages.Update(0.02f);  // both appear at 50
    for (int i = 0; i < 5; ++i)
        g_Messages.Update(0.1f);
    EXPECT_FLOAT_EQ(b.alpha, a.alpha + 20.0f);
    // Each update moves the pulse twice: 0 + 20 -> 50 (the floor), 70, 90 ... 210 and 230.
    EXPECT_FLOAT_EQ(a.alpha, 210.0f);
}

TEST_F(Messages, VanishingMessagesFadeOutAndAllDeadOnesGoInOneUpdate) {
    WriteData("messages.ini", kMessages);
    app.m_UiScale = {2.0f, 2.0f};
    CFloatingMessage& a = Add(-10, 0, {100, 100, 0}, {100, 100, 0}, {100, 0, 0}, 0, "+200");
    CFloatingMessage& b = Add(-10, 0, {100, 100, 0}, {100, 100, 0}, {100, 0, 0}, 0, "+200");
    // Setting the state by hand skips the fade-in, so the numbers below start from a known alpha
    // of 100.
    a.state = b.state = State::STATE_VANISH;
    a.alpha = b.alpha = 100.0f;
    a.direction = b.direction = {0, -1, 0};
    g_Messages.Update(0.05f);
    // 1000 alpha per second over 0.05 s takes off 50, so the second update brings both messages to
    // 0 and removes them together. After that neither reference may be used.
    EXPECT_FLOAT_EQ(a.alpha, 50.0f);
    EXPECT_FLOAT_EQ(a.position.y, 200.0f - 5.0f);  // not scaled: 100 px/s
    EXPECT_EQ(Count(), 2);
    g_Messages.Update(0.05f);
    EXPECT_EQ(Count(), 0);
}

TEST_F(Messages, AMessageGoesThroughItsStatesInItsTime) {
    WriteData("messages.ini", kMessages);
    const CFloatingMessage& m = Add(3, 3, {500, 300, 0}, {500, 100, 0}, {500, 0, 0});
    int appear = 0, live = 0, vanish = 0;
    // Count is checked before the state is read, because the last update deletes the message that
    // m refers to.
    while (Count() == 1 && appear + live + vanish < 1000) {
        // The state is copied before the update, so each step counts towards the phase it began in
        // and nothing is read from a deleted message.
        const int state = m.state;
        g_Messages.Update(0.02f);
        appear += state == State::STATE_APPEAR;
        live += state == State::STATE_LIVE;
        vanish += state == State::STATE_VANISH;
    }
    EXPECT_EQ(Count(), 0);
    EXPECT_NEAR(appear, 33, 1);  // 255 / 400 alpha per second
    EXPECT_NEAR(live, 30, 1);    // 0.6 s
    EXPECT_NEAR(vanish, 32, 1);  // 255 / 410 alpha per second
}

TEST_F(Messages, CatchingABonusSendsTheBonusMessagesAway) {
    WriteData("messages.ini", kMessages);
    CFloatingMessage& bonus = Add(0, 4, {100, 300, 0}, {400, 300, 0}, {400, 700, 0});
    CFloatingMessage& level = Add(1, 0, {100, 300, 0}, {400, 300, 0}, {100, 300, 0});
    g_Messages.Update(0.02f);
    g_Messages.DismissBonusMessages();
    EXPECT_EQ(bonus.state, State::STATE_VANISH);
    // The new direction runs from the middle point (400, 300) to the end point (400, 700),
    // straight down, although the message has barely left x = 100.
    EXPECT_EQ(bonus.direction, (math::Vec3{0, 1, 0}));
    EXPECT_EQ(level.state, State::STATE_APPEAR);
    // Clear drops messages in whatever state they are, here one vanishing and one appearing.
    EXPECT_TRUE(g_Messages.Clear());
    EXPECT_EQ(Count(), 0);
}

TEST_F(Messages, DrawingTakesTheAlphaAndScalesTheText) {
    // Keeps message boxes from reaching the user during font loading; the previous sink is put
    // back at the end.
    auto sink = os::SetMessageBoxSink([](const os::MessageBoxCall&) {});
    g_FontObject.Construct();
    CFontContext context;
    context.device = [this] { return &device; };
    context.loadTexture = [](gfx::Device& d, const std::string& path, gfx::ImageInfo*) {
        // Blank textures stand in for the image files: 512 by 260 for the font, 8 by 8 for the
        // rest.
        const uint32_t w = path.ends_with("font.png") ? 512 : 8;
        return d.CreateTexture(w, w / 2 + 4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    };
    g_Font.SetContext(context);
    g_Font.LoadAll(false);
    // Drops whatever loading recorded, so that the single draw call counted below is the message's
    // own.
    device.ClearRecording();

    CFloatingMessage& m = Add(-1, 0, {100, 200, 0}, {300, 200, 0}, {0, 0, 0}, 0, "A");
    // The fraction is cut off, not rounded: 99.7 gives 99, which is 0x63, and replaces the 0xFF in
    // the colour passed to Add.
    m.alpha = 99.7f;
    g_Messages.Draw();
    ASSERT_EQ(device.Draws().size(), 1u);
    // Must match the recorded vertex layout byte for byte, 28 bytes each, since the buffer is
    // copied straight into it.
    struct SpriteVertex {
        float x, y, z, rhw;
        uint32_t colour;
        float u, v;
    };
    const auto& bytes = device.Draws()[0].vertices;
    std::vector<SpriteVertex> v(bytes.size() / sizeof(SpriteVertex));
    std::memcpy(v.data(), bytes.data(), v.size() * sizeof(SpriteVertex));
    ASSERT_FALSE(v.empty());
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& vertex : v) {
        EXPECT_EQ(vertex.colour, 0x6320A0F0u);  // alpha 99 over the colour's RGB
        minX = std::min(minX, vertex.x);
        maxX = std::max(maxX, vertex.x);
        minY = std::min(minY, vertex.y);
        maxY = std::max(maxY, vertex.y);
    }
    const CFontGlyph* glyph = FindFontGlyph('A');
    ASSERT_NE(glyph, nullptr);
    EXPECT_NEAR(minX, 100.0f, 0.6f);
    EXPECT_NEAR(minY, 200.0f, 0.6f);
    // The message's scale of 0.5 is stretched by 1.9 across and 1.7 down, so the glyph is drawn at
    // 0.95 of its width and 0.85 of its height.
    EXPECT_NEAR(maxX - minX, glyph->width * 0.5f * 1.9f, 0.6f);
    EXPECT_NEAR(maxY - minY, kFontGlyphHeight * 0.5f * 1.7f, 0.6f);

    g_Font.ReleaseAll();
    g_FontObject.Destroy();
    os::SetMessageBoxSink(sink);
}

}  // namespace
