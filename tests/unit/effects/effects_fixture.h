#pragma once
// The effects on a recording device with a virtual clock, in a scratch game folder where tests
// write their own settings files. The scene seam records every splinter model drawn with the
// state in force.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effects/effects_scene.h"
#include "effects/particle_system.h"
#include "platform/gfx/recording_device.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"
#include "support/device_support.h"
#include "unit/scratch_folder.h"

namespace effectstest {

using testsupport::ScreenParams;

// A splinter model drawn through the scene seam, with the state in force.
struct ModelDraw {
    int32_t id;
    uint32_t subset;
    gfx::DeviceState state;
};

class EffectsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousClock = os::SetClockSource(&clock);
        clock.SetSeconds(100.0);
        randState = os::RandState();
        CEffectsScene scene;
        scene.sceneRotation = [this] { return sceneRotation; };
        scene.drawMachineModel = [this](int32_t id, uint32_t subset) {
            models.push_back({id, subset, device.State()});
            if (onModelDraw) onModelDraw();
        };
        SetEffectsScene(scene);
        device.BeginScene();
    }
    void TearDown() override {
        device.EndScene();
        SetEffectsScene({});
        os::SetRandState(randState);
        os::SetClockSource(previousClock);
    }

    void WriteData(const std::string& file, const std::string& text) {
        folder.Write("data/" + file, text);
    }

    // The point vertices a recorded draw read.
    std::vector<PointVertex> Points(std::size_t draw) const {
        const auto& bytes = device.Draws().at(draw).vertices;
        std::vector<PointVertex> v(bytes.size() / sizeof(PointVertex));
        std::memcpy(v.data(), bytes.data(), v.size() * sizeof(PointVertex));
        return v;
    }

    ScratchFolder folder;
    os::VirtualClock clock;
    gfx::RecordingDevice device{ScreenParams()};
    math::Matrix sceneRotation = math::MatrixIdentity();
    std::vector<ModelDraw> models;
    std::function<void()> onModelDraw;

private:
    os::ClockSource* previousClock = nullptr;
    uint32_t randState = 0;
};

inline math::Vec3 Transform(const math::Vec3& v, const math::Matrix& m) {
    math::Vec3 out;
    math::Vec3TransformCoord(&out, &v, &m);
    return out;
}

}  // namespace effectstest
