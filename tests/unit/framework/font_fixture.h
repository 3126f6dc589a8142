#pragma once
// A CFont on a recording device whose texture files come from a stand-in loader: every path
// loads as a small texture unless the test names it as missing, and the loader remembers which
// texture came from which path.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/font.h"
#include "platform/gfx/recording_device.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "support/device_support.h"

namespace fonttest {

using testsupport::ScreenParams;

// One sprite vertex as the sprite writes it.
struct SpriteVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

class FontFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousClock = os::SetClockSource(&clock);
        previousSink = os::SetMessageBoxSink(
            [this](const os::MessageBoxCall& call) { messages.push_back(call); });
        font.SetContext(Context());
    }
    void TearDown() override {
        font.ReleaseAll();
        os::SetClockSource(previousClock);
        os::SetMessageBoxSink(previousSink);
    }

    CFontContext Context() {
        CFontContext c;
        c.device = [this] { return &device; };
        c.loadTexture = [this](gfx::Device& d, const std::string& path, gfx::ImageInfo* info) {
            requested.push_back(path);
            std::unique_ptr<gfx::Texture> t;
            if (missing.count(path) == 0) {
                auto size =
                    sizes.count(path) != 0 ? sizes[path] : std::pair<uint32_t, uint32_t>{64, 64};
                t = d.CreateTexture(size.first, size.second, 1, 0, gfx::Format::A8R8G8B8,
                                    gfx::Pool::Managed);
                pathOf[t.get()] = path;
                if (info != nullptr) *info = {size.first, size.second};
            }
            return t;
        };
        c.packPresent = [this](int pack) { return packs.count(pack) != 0; };
        c.renderLoadingFrame = [this](gfx::Sprite*, gfx::Texture* logo, gfx::Texture*,
                                      gfx::Texture*, gfx::Texture* left, gfx::Texture* right,
                                      int step, int grey) {
            loadingSteps.push_back(step);
            loadingGreys.push_back(grey);
            loadingLogos = {PathOf(logo), PathOf(left), PathOf(right)};
        };
        return c;
    }

    // Loads without the splash and starts a scene to draw into.
    void LoadAndBegin() {
        font.LoadAll(false);
        device.BeginScene();
        device.ClearRecording();
    }

    std::string PathOf(const gfx::Texture* t) const {
        auto it = pathOf.find(t);
        return it == pathOf.end() ? std::string() : it->second;
    }

    // The vertices of recorded draw `index`.
    std::vector<SpriteVertex> Vertices(std::size_t index) const {
        const auto& bytes = device.Draws().at(index).vertices;
        std::vector<SpriteVertex> v(bytes.size() / sizeof(SpriteVertex));
        std::memcpy(v.data(), bytes.data(), v.size() * sizeof(SpriteVertex));
        return v;
    }

    gfx::RecordingDevice device{ScreenParams()};
    CFont font;
    os::VirtualClock clock;
    std::vector<os::MessageBoxCall> messages;
    std::vector<std::string> requested;
    std::set<std::string> missing;
    std::map<std::string, std::pair<uint32_t, uint32_t>> sizes{
        {"graphics\\textures\\font.png", {512, 256}}};
    std::map<const gfx::Texture*, std::string> pathOf;
    std::set<int> packs;
    std::vector<int> loadingSteps;
    std::vector<int> loadingGreys;
    std::vector<std::string> loadingLogos;  // of the last loading step

private:
    os::ClockSource* previousClock = nullptr;
    os::MessageBoxSink previousSink;
};

}  // namespace fonttest
