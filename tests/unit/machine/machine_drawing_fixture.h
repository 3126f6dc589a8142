#pragma once
// The machine's drawing on the recording device: the scene fixture's objects and stand-in
// models, with the machine's seven own models replaced by models of 12 one-triangle subsets
// whose normals carry (kMachineList, id, subset) and whose file material j has the diffuse
// colour (j / 16, id / 16, 0.5, 1), so each recorded draw tells which model, subset and own
// material it drew. The scene is not turned unless a test turns it.

#include <sstream>
#include <string>
#include <vector>

#include "field/scene_models.h"
#include "framework/input.h"
#include "machine/machine.h"
#include "platform/math/matrix.h"
#include "unit/scene/scene_fixture.h"

namespace machinetest {

inline constexpr int kMachineList = 3;
inline constexpr uint32_t kMachineSubsets = 12;
inline constexpr int kOwnModels = 7;  // rocket, pad, the four mounts, blade
inline constexpr const char* kPadTexture = "graphics\\textures\\pad.jpg";

// Colours of the machine's colour materials by the names the drawing uses.
inline constexpr uint32_t kGrey = 0xFFDDDDDD, kBlue = 0xFF0044FF, kRedOrange = 0xFFFF2200,
                          kWhite = 0xFFFFFFFF, kPaleCyan = 0xFFBBFFFF, kCyan = 0xFF00FFFF,
                          kGreen = 0xFF00BB00;

inline std::string OwnColouredModelFile(int id) {
    std::ostringstream x;
    const uint32_t n = kMachineSubsets;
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
        x << "  " << kMachineList << ";" << id << ";" << f << ";" << (f + 1 < n ? "," : ";")
          << "\n";
    x << "  " << n << ";\n";
    for (uint32_t f = 0; f < n; ++f)
        x << "  3;" << f << "," << f << "," << f << ";" << (f + 1 < n ? "," : ";") << "\n";
    x << " }\n MeshMaterialList {\n  " << n << ";\n  " << n << ";\n  ";
    for (uint32_t f = 0; f < n; ++f)
        x << f << (f + 1 < n ? "," : ";;\n");
    for (uint32_t f = 0; f < n; ++f) {
        x << "  Material { " << static_cast<float>(f) / 16.0f << ";"
          << static_cast<float>(id) / 16.0f << ";0.5;1;; 20; 1;1;1;; 0;0;0;; }\n";
    }
    x << " }\n}\n";
    return x.str();
}

// One expected draw: model and subset, and either a colour material (ARGB) or own material j.
struct Part {
    int id;
    int subset;
    uint32_t colour;  // 0: the model's own material `own`
    int own;
    bool padTexture;
};

inline Part Colour(int id, int subset, uint32_t argb, bool pad = false) {
    return {id, subset, argb, -1, pad};
}
inline Part Own(int id, int subset, int own) {
    return {id, subset, 0, own, false};
}

class MachineDrawing : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        g_InputObject.Construct();  // the update reads the fire input and the keys
        for (int id = 0; id < kOwnModels; ++id)
            scratch.Write(os::NormalizePath(kSceneModelFiles[id]), OwnColouredModelFile(id));
        EXPECT_TRUE(g_Machine.LoadModels());
        g_SceneYaw = g_ScenePitch = g_SceneRoll = 0.0f;
        g_Field.LayoutFromSize(10, 10);
        g_Machine.SetPosition(10.0f, g_Machine.m_Height - g_Field.m_HalfHeight + 12.5f, 0.0f);
        device.ClearRecording();
    }

    void TearDown() override {
        g_InputObject.Destroy();
        SceneFixture::TearDown();
    }

    // The draws of the machine's models (the other scene models draw for other owners).
    std::vector<scenetest::Drawn> MachineDraws() const {
        std::vector<scenetest::Drawn> out;
        for (const scenetest::Drawn& d : Draws()) {
            if (d.list == kMachineList || d.id == MODEL_SINGLE_MISSILE || d.id == MODEL_LINE ||
                d.id == MODEL_TARGET_LINE)
                out.push_back(d);
        }
        return out;
    }

    std::vector<scenetest::Drawn> RenderMachine() {
        device.ClearRecording();
        g_Machine.Render(0.02f);
        return MachineDraws();
    }

    // Checks the draws' models, subsets, materials and textures against the parts in order.
    static void ExpectParts(const std::vector<scenetest::Drawn>& draws,
                            const std::vector<Part>& parts) {
        ASSERT_EQ(draws.size(), parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Part& p = parts[i];
            const scenetest::Drawn& d = draws[i];
            SCOPED_TRACE(testing::Message()
                         << "draw " << i << ": model " << p.id << " subset " << p.subset);
            EXPECT_EQ(d.id, p.id);
            EXPECT_EQ(d.subset, p.subset);
            if (p.colour != 0) {
                gfx::Material expected;
                CMachine::ColorToMaterial(expected, p.colour);
                EXPECT_EQ(d.material, expected);
            } else {
                EXPECT_FLOAT_EQ(d.material.Diffuse.r, static_cast<float>(p.own) / 16.0f);
                EXPECT_FLOAT_EQ(d.material.Diffuse.g, static_cast<float>(p.id) / 16.0f);
            }
            EXPECT_EQ(d.texture, p.padTexture ? kPadTexture : "");
        }
    }

    // Where the draw puts a point of its model.
    static math::Vec3 Place(const scenetest::Drawn& d, math::Vec3 p) {
        math::Vec3 out;
        math::Vec3TransformCoord(&out, &p, &d.world);
        return out;
    }

    static void ExpectNear(math::Vec3 a, math::Vec3 b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
    }
};

}  // namespace machinetest
