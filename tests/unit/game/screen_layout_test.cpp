// Every screen as a player sees it at 1024 x 768, with the game's own data in both languages:
// the help pages (at several moments of their animated pictures), every menu screen, the
// editor's help and the heads-up display. Each text stays inside the screen and clear of the
// other texts and of the 3D pictures drawn with it. Texts are measured by the font's quads,
// pictures by their triangles taken through the world, view and projection matrices.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "field/ball_set.h"
#include "field/game_files.h"
#include "framework/audio.h"
#include "framework/font.h"
#include "framework/texture_font.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/overlays.h"
#include "game/static_objects.h"
#include "machine/machine.h"
#include "machine/towers.h"
#include "menus/menu.h"
#include "menus/menu_actions.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/gfx/recording_device.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"

namespace {

namespace fs = std::filesystem;

struct Box {
    float left, top, right, bottom;
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

struct Point {
    float x, y;
};

// A screen triangle; it overlaps a box unless an axis separates them (the box's two and the
// triangle's three edge normals).
struct Triangle {
    Point p[3];
    bool Overlaps(const Box& b) const {
        const Point corners[4] = {
            {b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
        const auto separated = [&](float ax, float ay) {
            float tMin = 1e30f, tMax = -1e30f, bMin = 1e30f, bMax = -1e30f;
            for (const Point& q : p) {
                tMin = std::min(tMin, ax * q.x + ay * q.y);
                tMax = std::max(tMax, ax * q.x + ay * q.y);
            }
            for (const Point& q : corners) {
                bMin = std::min(bMin, ax * q.x + ay * q.y);
                bMax = std::max(bMax, ax * q.x + ay * q.y);
            }
            return tMax <= bMin || bMax <= tMin;
        };
        if (separated(1, 0) || separated(0, 1)) return false;
        for (int k = 0; k < 3; ++k) {
            const Point& a = p[k];
            const Point& c = p[(k + 1) % 3];
            if (separated(c.y - a.y, a.x - c.x)) return false;
        }
        return true;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}

class ScreenLayout : public ::testing::Test {
protected:
    void SetUp() override {
        previousDir = fs::current_path();
        fs::current_path(ZL_GAME_DIR);
        home = fs::temp_directory_path() / ("zl_screen_layout_" + std::to_string(getpid()));
        fs::remove_all(home);
        previousClock = os::SetClockSource(&clock);
        previousSink = os::SetMessageBoxSink([](const os::MessageBoxCall&) {});
        game::ConstructStaticObjects();
        g_Audio.SetBackend(std::make_shared<platform::RecordingAudioBackend>());
        GameRunOptions options;
        options.headless = true;
        options.settingsBase = home.string();
        int exitCode = -1;
        ASSERT_TRUE(g_GameApp.Start(options, exitCode));
        device = dynamic_cast<gfx::RecordingDevice*>(g_GameApp.m_pDevice);
        ASSERT_NE(device, nullptr);
        device->KeepGeometry(true);
        g_GameApp.m_GameState = GAME_STATE_MENU;
    }
    void TearDown() override {
        game::DestroyStaticObjects();
        SetOverlayScene(DefaultOverlayScene());
        os::SetMessageBoxSink(previousSink);
        os::SetClockSource(previousClock);
        fs::current_path(previousDir);
        fs::remove_all(home);
    }

    // One frame of a page's pictures and texts, 0.35 seconds after the last.
    void DrawPage(OverlayScreen page) {
        clock.Advance(0.35);
        device->ClearRecording();
        device->BeginScene();
        DrawScreenPictures(0.35f, page);
        DrawScreenTexts(0.35f, page, false, g_GameFiles.m_HighScores);
        device->EndScene();
    }

    // The screen rectangles of the texts drawn: their glyph cells, less the cells' leading (the
    // letters stand from a quarter of the cell down to an eighth above its foot).
    std::vector<Box> TextBoxes() const { return TextBoxes(g_Font.m_pBitmapFont.get(), 0.0f); }
    // The texts of one font's atlas, each cell less `inset` at either side.
    std::vector<Box> TextBoxes(const gfx::Texture* atlas, float inset) const {
        struct Vertex {
            float x, y, z, rhw;
            uint32_t color;
            float u, v;
        };
        // A long text may take two draws; the second goes on where the first stopped, in the
        // same colour: it counts as one text.
        struct Cells {
            Box box;
            uint32_t colour;
        };
        std::vector<Cells> cells;
        for (const gfx::RecordedDraw& d : device->Draws()) {
            if (d.state.textures[0] != atlas) continue;
            std::vector<Vertex> v(d.vertices.size() / sizeof(Vertex));
            std::memcpy(v.data(), d.vertices.data(), v.size() * sizeof(Vertex));
            if (v.empty()) continue;
            Box b{1e9f, 1e9f, -1e9f, -1e9f};
            for (const Vertex& p : v) {
                b.left = std::min(b.left, p.x);
                b.right = std::max(b.right, p.x);
                b.top = std::min(b.top, p.y);
                b.bottom = std::max(b.bottom, p.y);
            }
            if (!cells.empty() && cells.back().colour == v[0].color &&
                cells.back().box.top == b.top && b.left < cells.back().box.right &&
                b.left > cells.back().box.left) {
                cells.back().box.right = std::max(cells.back().box.right, b.right);
                continue;
            }
            cells.push_back({b, v[0].color});
        }
        std::vector<Box> boxes;
        for (const Cells& c : cells) {
            const Box& b = c.box;
            const float h = b.bottom - b.top;
            boxes.push_back(
                {b.left + inset, b.top + 0.25f * h, b.right - inset, b.bottom - 0.125f * h});
        }
        return boxes;
    }

    // The screen triangles of every 3D draw (triangle lists, taken through their world, view
    // and projection matrices).
    std::vector<Triangle> ModelTriangles() const {
        std::vector<Triangle> out;
        for (const gfx::RecordedDraw& d : device->Draws()) {
            if ((d.fvf & gfx::Fvf::XyzRhw) != 0 || d.stride < 12 ||
                d.type != gfx::PrimitiveType::TriangleList)
                continue;
            const math::Matrix m = d.state.Transform(gfx::TransformType::World) *
                                   d.state.Transform(gfx::TransformType::View) *
                                   d.state.Transform(gfx::TransformType::Projection);
            const std::size_t vertexCount = d.vertices.size() / d.stride;
            const auto corner = [&](std::size_t index, Point& p) {
                if (index >= vertexCount) return false;
                math::Vec3 v;
                std::memcpy(&v, d.vertices.data() + index * d.stride, sizeof v);
                math::Vec4 q;
                math::Vec3Transform(&q, &v, &m);
                if (q.w <= 0.0f) return false;
                p = {(q.x / q.w + 1.0f) * 512.0f, (1.0f - q.y / q.w) * 384.0f};
                return true;
            };
            const std::size_t corners = std::size_t{d.primitiveCount} * 3;
            for (std::size_t i = 0; i + 3 <= corners; i += 3) {
                Triangle t{};
                bool ok = true;
                for (std::size_t k = 0; k < 3 && ok; ++k) {
                    std::size_t at = i + k;
                    if (d.indexed) at = at < d.indices.size() ? d.indices[at] : vertexCount;
                    ok = corner(at, t.p[k]);
                }
                if (ok) out.push_back(t);
            }
        }
        return out;
    }

    // Every text that runs off the screen, into another text or under a model.
    void ExpectTextsClear() const { ExpectTextsClear(TextBoxes(), ModelTriangles()); }
    static void ExpectTextsClear(const std::vector<Box>& texts,
                                 const std::vector<Triangle>& models) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Box& t = texts[i];
            EXPECT_TRUE(t.left >= 0 && t.top >= 0 && t.right <= 1024 && t.bottom <= 768)
                << "text " << i << " " << t << " leaves the screen";
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const Box& u = texts[j];
                // A text drawn twice over itself (the charge caption) is one text.
                const bool same = t.left == u.left && t.top == u.top && t.right == u.right;
                EXPECT_FALSE(!same && t.Overlaps(u))
                    << "texts " << i << " " << t << " and " << j << " " << u;
            }
            const auto covering = std::find_if(models.begin(), models.end(),
                                               [&](const Triangle& m) { return m.Overlaps(t); });
            if (covering != models.end()) {
                ADD_FAILURE() << "text " << i << " " << t << " under a model at ("
                              << covering->p[0].x << ", " << covering->p[0].y << ")";
            }
        }
    }

    // Both languages in turn, with their text tables.
    template <typename Check>
    void InBothLanguages(Check check) {
        for (bool english : {true, false}) {
            SCOPED_TRACE(english ? "English" : "Russian");
            g_GameApp.m_bEnglish = english ? 1 : 0;
            g_GameProgress.ReadTextTables(english);
            check();
        }
    }

    fs::path previousDir, home;
    os::VirtualClock clock;
    os::ClockSource* previousClock = nullptr;
    os::MessageBoxSink previousSink;
    gfx::RecordingDevice* device = nullptr;
};

TEST_F(ScreenLayout, TextsStayOnScreenClearOfEachOtherAndOfThePictures) {
    const OverlayScreen pages[] = {
        OverlayScreen::HelpControls, OverlayScreen::HelpBonuses1, OverlayScreen::HelpBonuses2,
        OverlayScreen::HelpBonuses3, OverlayScreen::HelpFeatures, OverlayScreen::HelpBlocks,
        OverlayScreen::HelpCredits,
    };
    InBothLanguages([&] {
        for (OverlayScreen page : pages) {
            SCOPED_TRACE(testing::Message() << "help screen " << static_cast<int>(page));
            // Pictures animate: a few moments of each page.
            for (int moment = 0; moment < 4; ++moment) {
                DrawPage(page);
                ExpectTextsClear();
            }
        }
    });
}

TEST_F(ScreenLayout, EveryMenuScreenKeepsItsTextsApartAndOnScreen) {
    std::vector<CMenuItem*> screens = {nullptr};
    for (const auto* node = g_pMenu->FirstNode(); node != nullptr; node = node->next)
        if (node->element->m_ChildCount > 0) screens.push_back(node->element);
    InBothLanguages([&] {
        // The pause menu's root screen adds the pause caption.
        for (int state : {GAME_STATE_MENU, GAME_STATE_PAUSED}) {
            for (CMenuItem* screen : screens) {
                SCOPED_TRACE(testing::Message()
                             << (state == GAME_STATE_PAUSED ? "paused, " : "") << "the screen of \""
                             << (screen != nullptr ? screen->m_Text.data() : "(root)") << "\"");
                g_GameApp.m_GameState = state;
                g_pMenu->SetScreenOf(screen);
                device->ClearRecording();
                clock.Advance(0.1);
                g_GameApp.m_FrameTime = 0.1f;
                g_GameApp.RunFrame();
                ExpectTextsClear();
            }
        }
    });
}

TEST_F(ScreenLayout, TheEditorsHelpStandsApartFromItsCountersAndOnScreen) {
    EnterLevelEditor();
    ASSERT_EQ(g_GameApp.m_GameState, GAME_STATE_EDITOR);
    ASSERT_NE(g_pTextFont, nullptr);
    device->ClearRecording();
    clock.Advance(0.1);
    g_GameApp.m_FrameTime = 0.1f;
    g_GameApp.RunFrame();
    // The help stands over the edited level: only the texts are measured. Each glyph's cell
    // reaches the font's spacing beyond its letter at either side; two texts on a row keep a
    // few pixels apart.
    const std::vector<Box> texts =
        TextBoxes(g_pTextFont->Atlas(), static_cast<float>(g_pTextFont->Spacing()) - 2.0f);
    ASSERT_GT(texts.size(), 60u) << "the help, the counters and the right-hand keys";
    ExpectTextsClear(texts, {});
}

TEST_F(ScreenLayout, TheHeadsUpDisplayKeepsItsTextsApartAndOnScreen) {
    InBothLanguages([&] {
        g_GameApp.m_GameState = GAME_STATE_MENU;
        g_GameProgress.m_Level = 1;
        g_GameProgress.StartLevel();
        ASSERT_EQ(g_GameApp.m_GameState, GAME_STATE_PLAYING);
        // The fullest column: a weapon, every timer and a full super charge.
        g_Machine.m_Weapon = WEAPON_LAUNCHER;
        g_Machine.m_Ammo = 3;
        g_Machine.m_SuperCharge = 3;
        g_Machine.m_ShieldTime = 14.9f;
        g_Towers.m_ActiveTime = 14.9f;
        g_BallSet.m_CurveTimer = 14.9f;
        g_BallSet.m_ZigZagTimer = 14.9f;
        g_GameProgress.m_Score = 1234567;
        g_GameProgress.m_ShownScore = 1234567.0f;
        g_GameProgress.UpdateShownScore(0.0f);
        device->ClearRecording();
        clock.Advance(0.02);
        g_GameApp.m_FrameTime = 0.0f;
        g_GameApp.RunFrame();
        // The heads-up texts stand over the scene: only the texts are measured.
        const std::vector<Box> texts = TextBoxes();
        ASSERT_GE(texts.size(), 9u) << "panels, charge texts, ammunition and four timers";
        ExpectTextsClear(texts, {});
    });
}

}  // namespace
