// The application's display-mode table, device creation, display change and loading-screen
// frame, on adapters with chosen mode lists and recording devices.

#include <gtest/gtest.h>

#include <cstring>

#include "framework/graphics_app.h"
#include "platform/gfx/recording_device.h"
#include "platform/os/message_box.h"

namespace {

using namespace gfx;

// Test modes are 32-bit and 60 Hz unless a rate is given, so a list can repeat one size at several
// rates.
DisplayMode Mode(uint32_t w, uint32_t h, uint32_t hz = 60) {
    return {w, h, hz, Format::X8R8G8B8};
}

// The present parameters are handed on, so the recording device takes the back-buffer size the
// application asked for. The other two arguments are not used.
Adapter::DeviceFactory RecordingFactory() {
    return [](void*, const PresentParameters& p, std::string*) -> std::unique_ptr<Device> {
        return std::make_unique<RecordingDevice>(p);
    };
}

class AppDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink =
            os::SetMessageBoxSink([this](const os::MessageBoxCall& c) { boxes.push_back(c); });
        // The hook is a static member and outlives the fixture, so it writes to the static
        // openedPages rather than to a member of one test. The list is cleared for each test.
        CGraphicsApp::s_OpenWebPage = [](std::string_view url) {
            openedPages.emplace_back(url);
            return true;
        };
        openedPages.clear();
    }
    void TearDown() override { os::SetMessageBoxSink(previousSink); }

    // The cast relies on the device being a recording one, and on CreateHeadless having succeeded
    // before the call.
    RecordingDevice& Recorder() { return static_cast<RecordingDevice&>(*app.m_pDevice); }
    std::string Name(int k) const { return app.m_ModeNames[static_cast<size_t>(k)]; }

    CGraphicsApp app;
    std::vector<os::MessageBoxCall> boxes;
    os::MessageBoxSink previousSink;
    static inline std::vector<std::string> openedPages;
};

TEST_F(AppDeviceTest, HeadlessStartHasTheCommonModesAndTheDefaultMode) {
    app.m_bWindowed = true;
    ASSERT_EQ(app.CreateHeadless(false), S_OK);
    // 640x480 up to the 1280x1024 desktop, the "16-bit" half mirroring the 32-bit one.
    EXPECT_EQ(app.m_16BitModeCount, app.m_32BitModeCount);
    // The table is two halves of equal length, so the entry at m_16BitModeCount starts the second
    // half and is 640x480 again.
    EXPECT_EQ(app.m_ModeCount, app.m_16BitModeCount * 2);
    EXPECT_EQ(Name(0), "640x480");
    EXPECT_EQ(Name(static_cast<int>(app.m_16BitModeCount)), "640x480");
    EXPECT_EQ(Name(app.m_ModeIndex), "1024x768");
    // The default is taken from the first half, although the device format checked below is
    // 32-bit.
    EXPECT_LT(static_cast<uint32_t>(app.m_ModeIndex), app.m_16BitModeCount);
    // The device in that mode, 32-bit as wanted, windowed with the client area of the mode.
    EXPECT_EQ(app.m_DeviceFormat, Format::X8R8G8B8);
    EXPECT_EQ(app.m_BackBufferDesc.Width, 1024u);
    EXPECT_EQ(app.m_BackBufferDesc.Height, 768u);
    EXPECT_TRUE(app.m_PresentParams.Windowed);
    EXPECT_EQ(app.m_PresentParams.PresentationInterval, PresentInterval::Immediate);
    EXPECT_EQ(app.m_PresentParams.AutoDepthStencilFormat, Format::D16);
    int w = 0, h = 0;
    app.Window().ClientSize(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(app.m_pDevice->GetRenderState(RenderState::CullMode), uint32_t(Cull::None));
    EXPECT_EQ(app.m_pDevice->GetRenderState(RenderState::ZEnable), 1u);
    // One black frame: clear, begin, end, present.
    const auto& calls = Recorder().Calls();
    // The exact count shows that nothing else was drawn or cleared during start-up; entries 1 and
    // 2 are the begin and end of the scene.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, CallKind::Clear);
    EXPECT_EQ(Recorder().Clears()[0].color, 0xFF000000u);
    EXPECT_EQ(calls[3].kind, CallKind::Present);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AppDeviceTest, ModeTableSkipsSmallModesAndRefreshRateRepeats) {
    const std::vector<DisplayMode> modes = {Mode(640, 480),     Mode(720, 400),
                                            Mode(800, 600, 60), Mode(800, 600, 75),
                                            Mode(800, 600, 85), Mode(1024, 768)};
    app.UseAdapter(std::make_unique<Adapter>(BuildModeList(modes, Mode(1024, 768)), Mode(1024, 768),
                                             RecordingFactory()));
    ASSERT_EQ(app.EnumerateDisplayModes(), S_OK);
    // Of six modes, 720x400 is dropped and the three 800x600 rates become one, which leaves three
    // sizes; listed in both halves they make six entries.
    ASSERT_EQ(app.m_ModeCount, 6u);
    EXPECT_EQ(app.m_16BitModeCount, 3u);
    EXPECT_EQ(Name(0), "640x480");
    EXPECT_EQ(Name(1), "800x600");
    EXPECT_EQ(Name(2), "1024x768");
    // 800x600 carries the number of its first (60 Hz) mode; 720x400 is not listed.
    DisplayMode m;
    // m_ModeNumbers leads from a table row back to the adapter's own numbering. The two differ
    // once modes are skipped or merged, so a row cannot be used as an adapter mode number.
    app.m_pD3D->EnumAdapterModes(Format::X8R8G8B8, app.m_ModeNumbers[1], m);
    EXPECT_EQ(m.RefreshRate, 60u);
    EXPECT_EQ(app.m_ModeIndex, 2);
}

TEST_F(AppDeviceTest, WithoutThirtyTwoBitOnlySixteenBitModesAndFormat) {
    auto adapter = std::make_unique<Adapter>(BuildModeList({}, Mode(1024, 768)), Mode(1024, 768),
                                             RecordingFactory());
    // Format support is set before the move, after which the application owns the adapter and the
    // local pointer is empty.
    adapter->SetFormatSupport(false, true);
    app.UseAdapter(std::move(adapter));
    app.m_bWindowed = true;
    ASSERT_EQ(app.CreateHeadless(false), S_OK);
    EXPECT_FALSE(app.m_b32BitSupported);
    EXPECT_EQ(app.m_32BitModeCount, 0u);
    // No second half is added here, so code that assumes twice m_16BitModeCount entries would run
    // past the table.
    EXPECT_EQ(app.m_ModeCount, app.m_16BitModeCount);
    EXPECT_EQ(app.m_DeviceFormat, Format::R5G6B5);  // whatever 32-bit wanted says
}

TEST_F(AppDeviceTest, ModeIndexFromSettingsIsCheckedAgainstTheTable) {
    struct Case {
        int32_t loaded;
        const char* expected;
    };
    // Desktop 1280x1024: 640x480 800x600 1024x768 1152x864 1280x720 1280x800 1280x960
    // 1280x1024, then the same again.
    const Case cases[] = {{0, "1024x768"},  {4, "1280x720"},   {12, "1280x720"},
                          {16, "1024x768"}, {999, "1024x768"}, {-3, "1024x768"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        // The index has to be set before CreateHeadless, where it is checked, so each case gets an
        // application of its own.
        CGraphicsApp a;
        a.m_ModeIndex = c.loaded;
        ASSERT_EQ(a.CreateHeadless(true), S_OK);
        EXPECT_EQ(a.m_ModeNames[static_cast<size_t>(a.m_ModeIndex)], c.expected);
        // The name at the index and the mode really in use are compared separately, so the two
        // cannot drift apart unnoticed.
        EXPECT_EQ(
            std::to_string(a.m_CurrentMode.Width) + "x" + std::to_string(a.m_CurrentMode.Height),
            c.expected);
    }
}

// The desktop's own 1280x1024 is passed over, as the fallback looks downwards from 1024x768.
// Listing the modes is enough to choose it, so no device is created.
TEST_F(AppDeviceTest, DefaultModeIsTheLargestBelow1024x768WhenThatIsMissing) {
    app.UseAdapter(std::make_unique<Adapter>(
        std::vector<DisplayMode>{Mode(640, 480), Mode(800, 600), Mode(1280, 1024)},
        Mode(1280, 1024), RecordingFactory()));
    ASSERT_EQ(app.EnumerateDisplayModes(), S_OK);
    EXPECT_EQ(Name(app.m_ModeIndex), "800x600");
}

TEST_F(AppDeviceTest, StartUpFailuresShowTheRequirementsMessage) {
    const std::string text =
        "Unfortunately, it is impossible to run the game on your computer\nbecause your "
        "system doesn't meet the minimum system requirements.";
    {
        // First failure: the adapter supports neither the 32-bit nor the 16-bit format, so there
        // is no mode to start in.
        auto adapter = std::make_unique<Adapter>(BuildModeList({}, Mode(1024, 768)),
                                                 Mode(1024, 768), RecordingFactory());
        adapter->SetFormatSupport(false, false);
        app.UseAdapter(std::move(adapter));
        EXPECT_LT(app.CreateHeadless(false), 0);
    }
    CGraphicsApp noDevice;
    // Second failure: formats and modes are fine, but the factory returns no device. The
    // application must report this and leave m_pDevice null.
    noDevice.UseAdapter(std::make_unique<Adapter>(
        BuildModeList({}, Mode(1024, 768)), Mode(1024, 768),
        [](void*, const PresentParameters&, std::string*) { return std::unique_ptr<Device>(); }));
    EXPECT_LT(noDevice.CreateHeadless(false), 0);
    EXPECT_EQ(noDevice.m_pDevice, nullptr);
    // One box from each application; the sink is shared by the process, so both arrive in the same
    // list.
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& b : boxes) {
        EXPECT_EQ(b.caption, "Error");
        EXPECT_EQ(b.text, text);
        EXPECT_EQ(b.icon, os::MessageBoxIcon::Error);
    }
    EXPECT_TRUE(openedPages.empty());  // only the Direct3D failure opens the maker's page
}

TEST_F(AppDeviceTest, DisplayChangeResetsTheDeviceToTheNewMode) {
    app.m_bWindowed = true;
    ASSERT_EQ(app.CreateHeadless(false), S_OK);
    app.m_ModeIndex = 1;  // 800x600
    EXPECT_EQ(app.ApplyDisplayMode(), S_OK);
    EXPECT_EQ(app.m_BackBufferDesc.Width, 800u);
    EXPECT_EQ(app.m_pDevice->GetBackBufferDesc().Height, 600u);
    // The count shows that the existing device was reset rather than replaced, which is why
    // resources outside the default pool can live on.
    EXPECT_EQ(Recorder().ResetCount(), 1);
    int w = 0, h = 0;
    app.Window().ClientSize(w, h);
    EXPECT_EQ(w, 800);

    // A default-pool object still alive makes the reset fail; the old size stays.
    auto leftover = app.m_pDevice->CreateVertexBuffer(64, 0, 0, Pool::Default);
    app.m_ModeIndex = 0;
    // The result stays S_OK although the reset failed, so a caller learns of it from the unchanged
    // back-buffer size, or from ResetDevice, which does return the error.
    EXPECT_EQ(app.ApplyDisplayMode(), S_OK);  // not reported
    EXPECT_EQ(app.m_BackBufferDesc.Width, 800u);
    EXPECT_LT(app.ResetDevice(), 0);
    leftover.reset();
    // Index 0 is still selected from the failed attempt, so once the buffer is gone a plain reset
    // brings in 640x480 without another ApplyDisplayMode.
    EXPECT_EQ(app.ResetDevice(), S_OK);
    EXPECT_EQ(app.m_BackBufferDesc.Width, 640u);
}

TEST_F(AppDeviceTest, LoadingScreenLayout) {
    app.m_bWindowed = true;
    ASSERT_EQ(app.CreateHeadless(false), S_OK);
    Recorder().KeepGeometry(true);  // the headless device keeps no vertices unless asked
    Device& d = *app.m_pDevice;
    auto make = [&d](uint32_t w, uint32_t h) {
        return d.CreateTexture(w, h, 1, 0, Format::A8R8G8B8, Pool::Managed);
    };
    auto logo = make(256, 256), bar = make(256, 64), sky = make(512, 512), left = make(368, 368),
         right = make(368, 368);
    Sprite sprite(d);
    // Must match the vertex layout the sprite writes, field for field, because quads copies the
    // recorded bytes straight into it.
    struct SV {
        float x, y, z, rhw;
        Color c;
        float u, v;
    };
    // Joins the vertices of all draws in drawing order, so the checks do not depend on how the
    // sprite batches its quads: quad k starts at vertex 6 * k.
    auto quads = [&]() {
        std::vector<SV> all;
        for (const auto& draw : Recorder().Draws()) {
            const size_t n = draw.vertices.size() / sizeof(SV);
            const size_t at = all.size();
            all.resize(at + n);
            std::memcpy(&all[at], draw.vertices.data(), n * sizeof(SV));
        }
        return all;
    };
    for (int step : {0, 5, 10}) {
        SCOPED_TRACE(step);
        // Without this the calls and vertices of the previous step would be counted again.
        Recorder().ClearRecording();
        app.RenderLoadingFrame(&sprite, logo.get(), bar.get(), sky.get(), left.get(), right.get(),
                               step, 200);
        const auto& calls = Recorder().Calls();
        EXPECT_EQ(calls.front().kind, CallKind::Clear);
        EXPECT_EQ(calls.back().kind, CallKind::Present);
        const auto v = quads();
        // Background, logo, frame, (fill), left logo, right logo: six vertices each.
        ASSERT_EQ(v.size(), size_t(step == 0 ? 5 : 6) * 6);
        // The grey level 200 is 0xC8, repeated in red, green and blue under full alpha.
        EXPECT_EQ(v[0].c, 0xFFC8C8C8u);
        // The logo at ((1024 - 256) * 0.52, (768 - 276) * 0.5), less the half-pixel shift.
        EXPECT_NEAR(v[6].x, 399.36f - 0.5f, 1e-3f);
        EXPECT_NEAR(v[6].y, 246.0f - 0.5f, 1e-3f);
        // At step 0 the fill would have no width and is left out, which makes five quads instead
        // of six and moves the side logos up by one.
        if (step > 0) {
            // The fill from the frame's corner, floor(step * 25.6) pixels wide.
            const SV& fillTopLeft = v[18];
            // The fill is the fourth quad, vertices 18 to 23, with its first at the top left and
            // its last at the bottom right. Step 5 gives 5 * 25.6 = 128 pixels, step 10 the full
            // 256. Its texture starts at v = 0.5, halfway down the bar image.
            const SV& fillBottomRight = v[23];
            EXPECT_FLOAT_EQ(fillTopLeft.x, v[12].x);
            EXPECT_NEAR(fillBottomRight.x - fillTopLeft.x, step == 5 ? 128.0f : 256.0f, 1e-3f);
            EXPECT_FLOAT_EQ(fillTopLeft.v, 0.5f);
        }
        // The right logo at half scale: 184 pixels across.
        EXPECT_NEAR(v[v.size() - 1].x - v[v.size() - 6].x, 184.0f, 1e-3f);
    }
}

}  // namespace
