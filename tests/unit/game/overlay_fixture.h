/*
 * Lets a test run the overlay code and then ask what reached the screen. SetUp builds the globals
 * the overlays read, has the font load its textures through this fixture and replaces the 3D
 * scene's callbacks with ones that append to m_Calls. Sprite data stays as raw vertices in the
 * device; Quads() and Texts() decode it anew on each call, and Pictures(), FindText() and
 * HasText() work on their results. A derived SetUp has to call this one first, because the globals
 * do not exist before it.
 */
#pragma once
// The overlays over a recording device: g_Font with stand-in textures (each remembers the file
// it stands for), the application record with its scale factors, the game progress, machine,
// ball set and towers the heads-up display reads, and the 3D picture calls recorded. The
// sprite quads of a frame are read back as m_Calls (texture file, place, size, colour) and as
// texts (the characters decoded from the glyph cells), in the order they were drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "field/ball_set.h"
#include "framework/font.h"
#include "framework/font_glyphs.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/overlays.h"
#include "machine/machine.h"
#include "machine/towers.h"
#include "platform/gfx/recording_device.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "support/device_support.h"
#include "unit/scratch_folder.h"

namespace overlaytest {

// Compared as a whole string, so it has to match the path the font passes to loadTexture,
// backslashes included. Otherwise Texts() finds nothing and the letters turn up among the
// Pictures().
inline constexpr const char* kFontFile = "graphics\\textures\\font.png";

struct Quad {
    // Empty when the draw's texture did not come from the loader in SetUp.
    std::string file;  // the texture's file
    float x, y, w, h;  // on the screen, pixels
    uint32_t color;
    float u0, v0, u1, v1;
};

struct DrawnText {
    std::string text;  // letters decoded as small letters
    float x, y;        // the first glyph's corner
    float glyphHeight;
    uint32_t color;
};

// A recorded 3D picture call.
struct PictureCall {
    std::string what;
    // The tag decides the meaning: yaw, pitch and roll for "camera" and "angles", the frame time
    // in x for "update showcase", a place for "bonus" and "model".
    float x = 0, y = 0, z = 0;
    int kind = 0;
    // For "camera" this holds the distance instead.
    float scale = 0;
};

class OverlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousClock = os::SetClockSource(&clock);
        clock.SetSeconds(5.0);
        previousSink = os::SetMessageBoxSink([](const os::MessageBoxCall&) {});
        g_FontObject.Construct();
        g_GameAppObject.Construct();
        g_GameProgressObject.Construct();
        g_MachineObject.Construct();
        g_BallSetObject.Construct();
        g_TowersObject.Construct();
        // Reset by assignment, so that a fade or caret alpha left by one test does not reach the
        // next.
        g_OverlayState = COverlayState{};

        CFontContext c;
        c.device = [this] { return &device; };
        c.loadTexture = [this](gfx::Device& d, const std::string& path, gfx::ImageInfo*) {
            // Asking count() first keeps operator[] from adding an entry for an unlisted path,
            // which gets 64 x 64.
            auto size =
                m_Sizes.count(path) != 0 ? m_Sizes[path] : std::pair<uint32_t, uint32_t>{64, 64};
            auto t = d.CreateTexture(size.first, size.second, 1, 0, gfx::Format::A8R8G8B8,
                                     gfx::Pool::Managed);
            // The raw pointer is a lookup key and owns nothing; a later texture at the same
            // address replaces the name.
            fileOf[t.get()] = path;
            return t;
        };
        // The context goes in before LoadAll, which fetches the textures through it.
        g_Font.SetContext(std::move(c));
        g_Font.LoadAll(false);

        COverlayScene scene;
        scene.setCamera = [this](float yaw, float pitch, float roll, float distance) {
            m_Calls.push_back({"camera", yaw, pitch, roll, 0, distance});
        };
        scene.setSceneAngles = [this](float yaw, float pitch, float roll) {
            m_Calls.push_back({"angles", yaw, pitch, roll, 0, 0});
        };
        scene.cameraDistance = [this] { return cameraDistance; };
        scene.updateShowcaseBonuses = [this](float t) {
            m_Calls.push_back({"update showcase", t, 0, 0, 0, 0});
        };
        scene.renderShowcaseBonus = [this](float x, float y, float z, int kind, float scale) {
            m_Calls.push_back({"bonus", x, y, z, kind, scale});
        };
        scene.renderObjectModel = [this](float x, float y, float z, int type, float scale, float) {
            m_Calls.push_back({"model", x, y, z, type, scale});
        };
        scene.renderHelpSamples = [this](float) { m_Calls.push_back({"samples"}); };
        scene.updateDemoMixers = [this](float) { m_Calls.push_back({"update mixers"}); };
        scene.drawDemoMixers = [this] { m_Calls.push_back({"draw mixers"}); };
        SetOverlayScene(std::move(scene));

        // Emptying the recording last means a test's first read sees what the test itself drew.
        device.BeginScene();
        device.ClearRecording();
    }

    void TearDown() override {
        // The recording callbacks capture this fixture, so they are replaced before it goes away.
        // The font's textures are then released while the device member still lives.
        SetOverlayScene(DefaultOverlayScene());
        g_Font.ReleaseAll();
        g_TowersObject.Destroy();
        g_BallSetObject.Destroy();
        g_MachineObject.Destroy();
        g_GameProgressObject.Destroy();
        g_GameAppObject.Destroy();
        g_FontObject.Destroy();
        os::SetMessageBoxSink(previousSink);
        os::SetClockSource(previousClock);
    }

    // A 1280 x 960 display: the layout is scaled by 1.25 both ways.
    void UseScale(float sx, float sy) {
        g_GameApp.m_UiScale = {sx, sy};
        g_GameApp.m_ScreenScale = {sx, sy};
        // The layout is 1024 x 768, so 1.25 gives 1280 x 960. The mode and both scales are set
        // together because expected places use either, as in 0.46 * 1280 - 185 * 1.25.
        g_GameApp.m_CurrentMode.Width = static_cast<uint32_t>(1024.0f * sx);
        g_GameApp.m_CurrentMode.Height = static_cast<uint32_t>(768.0f * sy);
    }

    static std::string Texture(const char* name) {
        return std::string("graphics\\textures\\") + name;
    }

    // Every sprite quad recorded since the last ClearRecording, in drawing order.
    std::vector<Quad> Quads() const {
        struct Vertex {
            float x, y, z, rhw;
            uint32_t color;
            float u, v;
        };
        std::vector<Quad> quads;
        for (const gfx::RecordedDraw& draw : device.Draws()) {
            // Draws without pre-transformed vertices have another layout and would decode to
            // nonsense.
            if ((draw.fvf & gfx::Fvf::XyzRhw) == 0) continue;
            const gfx::Texture* texture = draw.state.textures[0];
            auto it = fileOf.find(texture);
            const std::string file = it == fileOf.end() ? std::string() : it->second;
            std::vector<Vertex> v(draw.vertices.size() / sizeof(Vertex));
            std::memcpy(v.data(), draw.vertices.data(), v.size() * sizeof(Vertex));
            for (std::size_t i = 0; i + 6 <= v.size(); i += 6) {
                // Adding 0.5 undoes the half-pixel shift of the sprites: corners at 319.5 and
                // 383.5 read as x 320, width 64. Vertex 1 is the corner to the right, vertex 2 the
                // one below, vertex 5 the opposite one.
                quads.push_back({file, v[i].x + 0.5f, v[i].y + 0.5f, v[i + 1].x - v[i].x,
                                 v[i + 2].y - v[i].y, v[i].color, v[i].u, v[i].v, v[i + 5].u,
                                 v[i + 5].v});
            }
        }
        return quads;
    }

    // The quads of m_Calls (every texture but the font).
    std::vector<Quad> Pictures() const {
        std::vector<Quad> out;
        for (const Quad& q : Quads())
            if (q.file != kFontFile) out.push_back(q);
        return out;
    }

    // The texts drawn since the last ClearRecording: each text call is one draw of the font.
    std::vector<DrawnText> Texts() const {
        struct Vertex {
            float x, y, z, rhw;
            uint32_t color;
            float u, v;
        };
        std::vector<DrawnText> texts;
        for (const gfx::RecordedDraw& draw : device.Draws()) {
            const gfx::Texture* texture = draw.state.textures[0];
            auto it = fileOf.find(texture);
            if (it == fileOf.end() || it->second != kFontFile) continue;
            std::vector<Vertex> v(draw.vertices.size() / sizeof(Vertex));
            std::memcpy(v.data(), draw.vertices.data(), v.size() * sizeof(Vertex));
            // Place, height and colour come from the first glyph and stand for the whole text.
            DrawnText t{"", v[0].x + 0.5f, v[0].y + 0.5f, v[2].y - v[0].y, v[0].color};
            for (std::size_t i = 0; i + 6 <= v.size(); i += 6) {
                // Texture coordinates go back to cell pixels on the 512 x 256 sheet: u 0.125 is x
                // 64. Rounding keeps 63.9999 from becoming 63.
                const int gx = static_cast<int>(std::lround(v[i].u * 512.0f));
                const int gy = static_cast<int>(std::lround(v[i].v * 256.0f));
                // The first table entry with this cell wins, so codes sharing a cell read as the
                // earlier one; a cell not in the table adds no letter.
                for (int g = 0; g < kFontGlyphsFilled; ++g) {
                    if (g_FontGlyphs[g].x == gx && g_FontGlyphs[g].y == gy) {
                        t.text += static_cast<char>(g_FontGlyphs[g].code);
                        break;
                    }
                }
            }
            texts.push_back(t);
        }
        return texts;
    }

    // The first text that reads `text`; fails the test when there is none.
    DrawnText FindText(const std::string& text) const {
        for (const DrawnText& t : Texts())
            if (t.text == text) return t;
        // Not fatal: the caller goes on with an empty text, so its later checks usually fail too.
        ADD_FAILURE() << "no text \"" << text << "\"";
        return {};
    }
    bool HasText(const std::string& text) const {
        for (const DrawnText& t : Texts())
            if (t.text == text) return true;
        return false;
    }

    std::vector<PictureCall> PictureCalls(const std::string& what) const {
        std::vector<PictureCall> out;
        for (const PictureCall& p : m_Calls)
            if (p.what == what) out.push_back(p);
        return out;
    }

    // Both recordings go together, but overlay state and font animators stay, so a fade goes on
    // from where it was.
    void Restart() {
        device.ClearRecording();
        m_Calls.clear();
    }

    ScratchFolder folder;
    gfx::RecordingDevice device{testsupport::ScreenParams()};
    os::VirtualClock clock;
    std::map<std::string, std::pair<uint32_t, uint32_t>> m_Sizes{
        {kFontFile, {512, 256}},
        {"graphics\\textures\\energy.png", {200, 60}},
        {"graphics//textures//snail.png", {1024, 768}},
        {"graphics\\textures\\load_pb.png", {256, 64}},
    };
    std::map<const gfx::Texture*, std::string> fileOf;
    std::vector<PictureCall> m_Calls;
    float cameraDistance = -201.0f;

private:
    os::ClockSource* previousClock = nullptr;
    os::MessageBoxSink previousSink;
};

}  // namespace overlaytest
