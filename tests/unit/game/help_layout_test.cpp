// The help pages as a player sees them at 1024 x 768, with the game's own data in both
// languages: every text of a page stays inside the screen, clear of the other texts and of the 3D
// pictures drawn with it. Rectangles come from the recorded draws: the font's quads, and each model
// draw's vertices taken through its world, view and projection matrices.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "field/game_files.h"
#include "framework/font.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/overlays.h"
#include "game/static_objects.h"
#include "platform/gfx/recording_device.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"

namespace {

namespace fs = std::filesystem;

// Edges are in screen pixels with y growing downwards. The comparisons are strict, so boxes that
// only share an edge do not overlap: one ending at y 40 is clear of one starting at y 40.
struct Box {
    float left, top, right, bottom;
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}

class HelpLayout : public ::testing::Test {
protected:
    // The directory, clock and message box sink are saved before the first ASSERT, because gtest
    // still runs TearDown after a fatal failure here and TearDown puts all three back. The process
    // id in the folder name keeps parallel runs apart.
    void SetUp() override {
        previousDir = fs::current_path();
        fs::current_path(ZL_GAME_DIR);
        home = fs::temp_directory_path() / ("zl_help_layout_" + std::to_string(getpid()));
        fs::remove_all(home);
        previousClock = os::SetClockSource(&clock);
        previousSink = os::SetMessageBoxSink([](const os::MessageBoxCall&) {});
        game::ConstructStaticObjects();
        GameRunOptions options;
        options.headless = true;
        options.settingsBase = home.string();
        int exitCode = -1;
        ASSERT_TRUE(g_GameApp.Start(options, exitCode));
        device = dynamic_cast<gfx::RecordingDevice*>(g_GameApp.m_pDevice);
        ASSERT_NE(device, nullptr);
        // Both box methods read the vertex bytes of the recorded draws, so the geometry has to be
        // kept before the first page is drawn.
        device->KeepGeometry(true);
        g_GameApp.m_GameState = GAME_STATE_MENU;
    }
    // The static objects go first, while the virtual clock, the silent sink and the game directory
    // are still in place.
    void TearDown() override {
        game::DestroyStaticObjects();
        SetOverlayScene(DefaultOverlayScene());
        os::SetMessageBoxSink(previousSink);
        os::SetClockSource(previousClock);
        fs::current_path(previousDir);
        fs::remove_all(home);
    }

    // One frame of a page's pictures and texts.
    void DrawPage(OverlayScreen page) {
        // Without this the boxes of the previous page would be measured together with this page's.
        device->ClearRecording();
        device->BeginScene();
        DrawScreenPictures(0.1f, page);
        DrawScreenTexts(0.1f, page, false, g_GameFiles.m_HighScores);
        device->EndScene();
    }

    // The screen rectangles of the texts drawn: their glyph cells, less the line's leading above
    // and below (rows 20 apart have cells 21.6 high).
    std::vector<Box> TextBoxes() const {
        // Mirrors the font's 28-byte vertex, since the recorded bytes are copied straight into it.
        // x and y are already pixels, so no matrix is applied.
        struct Vertex {
            float x, y, z, rhw;
            uint32_t color;
            float u, v;
        };
        std::vector<Box> boxes;
        for (const gfx::RecordedDraw& d : device->Draws()) {
            if (d.state.textures[0] != g_Font.m_pBitmapFont.get()) continue;
            std::vector<Vertex> v(d.vertices.size() / sizeof(Vertex));
            std::memcpy(v.data(), d.vertices.data(), v.size() * sizeof(Vertex));
            if (v.empty()) continue;
            // Starts inside out, so the first vertex sets all four edges.
            Box b{1e9f, 1e9f, -1e9f, -1e9f};
            for (const Vertex& p : v) {
                b.left = std::min(b.left, p.x);
                b.right = std::max(b.right, p.x);
                b.top = std::min(b.top, p.y);
                b.bottom = std::max(b.bottom, p.y);
            }
            // One font draw gives one box. Cells 21.6 high on rows 20 apart would overlap by 1.6;
            // with 3 cut from each end they are 15.6 high and leave a gap of 4.4.
            boxes.push_back({b.left, b.top + 3.0f, b.right, b.bottom - 3.0f});
        }
        return boxes;
    }

    // The screen rectangle of every 3D draw (its vertices projected).
    std::vector<Box> ModelBoxes() const {
        std::vector<Box> boxes;
        for (const gfx::RecordedDraw& d : device->Draws()) {
            // Skips draws already in screen coordinates, such as the texts, and vertices too short
            // for a position of three floats.
            if ((d.fvf & gfx::Fvf::XyzRhw) != 0 || d.stride < 12) continue;
            const math::Matrix m = d.state.Transform(gfx::TransformType::World) *
                                   d.state.Transform(gfx::TransformType::View) *
                                   d.state.Transform(gfx::TransformType::Projection);
            Box b{1e9f, 1e9f, -1e9f, -1e9f};
            // The position is taken from the first 12 bytes of each vertex; the bound keeps the
            // last read inside the buffer.
            for (std::size_t at = 0; at + 12 <= d.vertices.size(); at += d.stride) {
                math::Vec3 p;
                std::memcpy(&p, d.vertices.data() + at, sizeof p);
                math::Vec4 q;
                math::Vec3Transform(&q, &p, &m);
                // A point at or behind the eye has no valid projection: dividing by its w would
                // mirror it or divide by zero.
                if (q.w <= 0.0f) continue;
                // Maps -1..1 to 1024 x 768 with y flipped: 0.5 on both axes gives x 768, y 192.
                const float x = (q.x / q.w + 1.0f) * 512.0f;
                const float y = (1.0f - q.y / q.w) * 384.0f;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
            // If every vertex was skipped, left is still 1e9 and right -1e9, so the draw yields no
            // box.
            if (b.left <= b.right) boxes.push_back(b);
        }
        return boxes;
    }

    fs::path previousDir, home;
    os::VirtualClock clock;
    os::ClockSource* previousClock = nullptr;
    os::MessageBoxSink previousSink;
    gfx::RecordingDevice* device = nullptr;
};

TEST_F(HelpLayout, TextsStayOnScreenClearOfEachOtherAndOfThePictures) {
    const OverlayScreen pages[] = {
        OverlayScreen::HelpControls, OverlayScreen::HelpBonuses1, OverlayScreen::HelpBonuses2,
        OverlayScreen::HelpBonuses3, OverlayScreen::HelpFeatures, OverlayScreen::HelpBlocks,
        OverlayScreen::HelpCredits,
    };
    for (bool english : {true, false}) {
        g_GameApp.m_bEnglish = english ? 1 : 0;
        g_GameProgress.ReadTextTables(english);
        for (OverlayScreen page : pages) {
            SCOPED_TRACE(testing::Message() << (english ? "English" : "Russian") << " help screen "
                                            << static_cast<int>(page));
            DrawPage(page);
            const std::vector<Box> texts = TextBoxes();
            const std::vector<Box> models = ModelBoxes();
            // With no texts the loops below would pass without checking anything.
            ASSERT_FALSE(texts.empty());
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const Box& t = texts[i];
                EXPECT_TRUE(t.left >= 0 && t.top >= 0 && t.right <= 1024 && t.bottom <= 768)
                    << "text " << i << " " << t << " leaves the screen";
                // Starting at i + 1 tests each pair once and never a text against itself.
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(t.Overlaps(texts[j]))
                        << "texts " << i << " " << t << " and " << j << " " << texts[j];
                // Reports only the first model hit. Models count by their bounding rectangle, so a
                // text over an empty corner of one fails too.
                const auto covering = std::find_if(models.begin(), models.end(),
                                                   [&](const Box& m) { return t.Overlaps(m); });
                if (covering != models.end())
                    ADD_FAILURE() << "text " << i << " " << t << " under a model " << *covering;
            }
        }
    }
}

}  // namespace
