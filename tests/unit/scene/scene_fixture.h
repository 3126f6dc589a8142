#pragma once
// The scene renderers on a recording device: a game application in the playing state whose
// device is the recorder, the game objects, g_Font's texture set loaded from stand-in textures
// (each remembers its path), and stand-in model files in a scratch folder: every subset s of
// model k is one triangle whose normals carry (list, k, s), so each recorded draw tells which
// model and subset it drew.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "field/block_drawing.h"
#include "field/block_field.h"
#include "field/field.h"
#include "field/scene_models.h"
#include "framework/font.h"
#include "game/game_app.h"
#include "game/scene_camera.h"
#include "game/scene_preview.h"
#include "machine/machine.h"
#include "platform/gfx/recording_device.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "support/device_support.h"
#include "unit/scratch_folder.h"

namespace scenetest {

inline constexpr int kBlockList = 1;
inline constexpr int kSceneList = 2;
inline constexpr uint32_t kSubsetsPerModel = 6;

using testsupport::ScreenParams;

// The text ".x" file of a model with `subsets` one-triangle subsets whose normals carry
// (list, id, subset).
inline std::string TaggedModelFile(int list, int id, uint32_t subsets = kSubsetsPerModel) {
    std::ostringstream x;
    const uint32_t n = subsets;
    x << "xof 0303txt 0032\nMesh M {\n " << 3 * n << ";\n";
    for (uint32_t v = 0; v < 3 * n; ++v)
        x << " " << (v % 3) << ";" << (v % 3 == 2 ? 1 : 0) << ";0;" << (v + 1 < 3 * n ? "," : ";")
          << "\n";
    x << " " << n << ";\n";
    for (uint32_t f = 0; f < n; ++f)
        x << " 3;" << 3 * f << "," << 3 * f + 1 << "," << 3 * f + 2 << ";"
          << (f + 1 < n ? "," : ";") << "\n";
    x << " MeshNormals {\n  " << n << ";\n";
    for (uint32_t f = 0; f < n; ++f)
        x << "  " << list << ";" << id << ";" << f << ";" << (f + 1 < n ? "," : ";") << "\n";
    x << "  " << n << ";\n";
    for (uint32_t f = 0; f < n; ++f)
        x << "  3;" << f << "," << f << "," << f << ";" << (f + 1 < n ? "," : ";") << "\n";
    x << " }\n MeshMaterialList {\n  " << n << ";\n  " << n << ";\n  ";
    for (uint32_t f = 0; f < n; ++f)
        x << f << (f + 1 < n ? "," : ";;\n");
    for (uint32_t f = 0; f < n; ++f)
        x << "  Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }\n";
    x << " }\n}\n";
    return x.str();
}

// One recorded draw as the scene tests read it.
struct Drawn {
    int list = 0;
    int id = -1;
    int subset = -1;
    gfx::Material material;
    std::string texture;  // the texture-set path, empty for none
    math::Matrix world;
    math::Matrix textureMatrix;
    gfx::DeviceState state;
};

inline void ExpectMatrixNear(const math::Matrix& a, const math::Matrix& b, const char* what) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.data()[i], b.data()[i], 1e-4f) << what << " element " << i;
}

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink = os::SetMessageBoxSink(
            [this](const os::MessageBoxCall& call) { messages.push_back(call.text); });
        app.m_pDevice = &device;
        app.m_GameState = GAME_STATE_PLAYING;
        CFontContext c;
        c.device = [this] { return &device; };
        c.loadTexture = [this](gfx::Device& d, const std::string& path, gfx::ImageInfo* info) {
            auto t = d.CreateTexture(8, 8, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
            pathOf[t.get()] = path;
            if (info != nullptr) *info = {8, 8};
            return t;
        };
        g_Font.SetContext(std::move(c));
        g_Font.LoadAll(false);

        // The models, loaded by the game's own loaders from the scratch folder.
        for (int id = 0; id < kBlockMeshCount; ++id)
            scratch.Write(os::NormalizePath(BlockMeshFile(id)), TaggedModelFile(kBlockList, id));
        for (int id = 0; id < kSceneModelCount; ++id)
            scratch.Write(os::NormalizePath(kSceneModelFiles[id]), TaggedModelFile(kSceneList, id));
        EXPECT_TRUE(g_GameBlockField.LoadMeshes());
        EXPECT_TRUE(g_Machine.LoadModels());
        EXPECT_TRUE(messages.empty());

        g_SceneYaw = 0.3f;
        g_ScenePitch = 0.2f;
        g_SceneRoll = 0.1f;
        device.BeginScene();
        UpdateCameraMatrices();  // the game's camera, as every frame sets it
        device.ClearRecording();
    }

    void TearDown() override {
        g_Machine.m_Models.DestroyAll();
        g_GameBlockField.m_Meshes.DestroyAll();
        g_Font.ReleaseAll();
        g_SceneYaw = g_ScenePitch = g_SceneRoll = 0.0f;
        g_ViewMatrix = g_ProjectionMatrix = math::MatrixIdentity();
        os::SetMessageBoxSink(previousSink);
    }

    std::string PathOf(const gfx::Texture* t) const {
        auto it = pathOf.find(t);
        return it == pathOf.end() ? std::string() : it->second;
    }

    std::vector<Drawn> Draws() const {
        std::vector<Drawn> out;
        for (const gfx::RecordedDraw& d : device.Draws()) {
            Drawn r;
            if (!d.indices.empty()) {
                const std::size_t at = size_t{d.indices[0]} * d.stride + 12;
                float n[3];
                std::memcpy(n, d.vertices.data() + at, sizeof n);
                r.list = static_cast<int>(n[0]);
                r.id = static_cast<int>(n[1]);
                r.subset = static_cast<int>(n[2]);
            }
            r.material = d.state.material;
            r.texture = PathOf(d.state.textures[0]);
            r.world = d.state.Transform(gfx::TransformType::World);
            r.textureMatrix = d.state.Transform(gfx::TransformType::Texture0);
            r.state = d.state;
            out.push_back(r);
        }
        return out;
    }

    ScratchFolder scratch;
    gfx::RecordingDevice device{ScreenParams()};
    ScenePreviewObjects objects;  // the game's objects, the application among them
    CGameApp& app = g_GameApp;
    std::map<const gfx::Texture*, std::string> pathOf;
    std::vector<std::string> messages;

private:
    os::MessageBoxSink previousSink;
};

}  // namespace scenetest
