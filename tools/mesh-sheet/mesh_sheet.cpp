// mesh-sheet [MODELS_FOLDER [OUTPUT_FOLDER [CELL_PIXELS]]]
//
// Draws every ".x" under the models folder (default: the game folder's graphics/models) through
// the game's mesh list on the GL device and writes one or more contact sheets per subfolder
// (mesh_sheet_<folder>_<n>.png). Each model is seen from the front-left and above, lit by one
// light, every subset in its own colour; faces seen from behind are magenta, so a face wound
// the wrong way (or an open side) stands out. The view is centred on the model's origin, whose
// axes are marked (x red, y green, z blue), so an off-centre model sits off the middle of its
// cell; the caption gives the size of its box and, when it is far off the origin, its centre.
// Exit status 1 when a model does not load or no GL device can be made.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datagen/image/codec.h"
#include "datagen/image/image.h"
#include "datagen/image/text.h"
#include "framework/graphics_app.h"
#include "framework/mesh_list.h"
#include "platform/gfx/gl_device.h"

namespace {

namespace fs = std::filesystem;
namespace img = datagen::image;
using namespace gfx;

// Cell size in pixels (the third argument changes it).
int kCell = 192;
constexpr int kCaption = 50;
constexpr int kColumns = 8;
constexpr int kPerSheet = 48;
constexpr float kFov = math::kPi / 5;

// Subset colours, in subset order (repeating after twelve).
constexpr std::array<uint32_t, 12> kPalette = {0xE04040, 0x40B040, 0x4070E0, 0xE0C030,
                                               0x30C0C0, 0xA07040, 0xF08030, 0x90E060,
                                               0x8060E0, 0xE08090, 0x70A0A0, 0xB0A070};

ColorValue Rgb(uint32_t rgb) {
    return ColorValueFromArgb(0xFF000000u | rgb);
}

struct Bounds {
    Vec3 min{1e30f, 1e30f, 1e30f}, max{-1e30f, -1e30f, -1e30f};
    float reach = 0;  // farthest vertex from the origin
};

Bounds MeasureMesh(const xfile::Mesh& mesh) {
    Bounds b;
    for (const xfile::Vertex& v : mesh.vertices) {
        const Vec3 p{v.position[0], v.position[1], v.position[2]};
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
        b.reach = std::max(b.reach, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
    }
    return b;
}

std::string Format1(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", static_cast<double>(v));
    return text;
}

// One lit frame of the mesh; its pixels end up in `frame` (ARGB, kCell x kCell).
void DrawModel(GlDevice& device, CMeshList& list, int id, const Bounds& bounds,
               std::vector<uint32_t>& frame) {
    const float reach = std::max(bounds.reach, 1e-3f);
    const float distance = reach / std::sin(kFov / 2) * 1.05f;
    const Vec3 direction = math::Normalize(Vec3{-0.55f, 0.5f, -1.0f});
    const Vec3 eye{direction.x * distance, direction.y * distance, direction.z * distance};
    const Vec3 at{0, 0, 0}, up{0, 1, 0};
    Matrix view, proj;
    math::MatrixLookAtLH(&view, &eye, &at, &up);
    math::MatrixPerspectiveFovLH(&proj, kFov, 1.0f,
                                 std::max(distance - reach * 1.5f, reach * 0.01f),
                                 distance + reach * 1.5f);
    device.SetTransform(TransformType::View, view);
    device.SetTransform(TransformType::Projection, proj);
    device.SetTransform(TransformType::World, math::MatrixIdentity());

    Light light;
    light.Type = LightType::Directional;
    light.Diffuse = {0.8f, 0.8f, 0.8f, 1};
    light.Direction = math::Normalize(Vec3{0.6f, -0.8f, 0.5f});
    device.SetLight(0, light);
    device.LightEnable(0, true);
    device.SetRenderState(RenderState::Lighting, 1);
    device.SetRenderState(RenderState::Ambient, 0xFF505050);
    device.SetRenderState(RenderState::NormalizeNormals, 1);
    device.SetRenderState(RenderState::ZEnable, 1);
    device.SetRenderState(RenderState::ZFunc, Cmp::LessEqual);

    device.Clear(ClearFlags::Target | ClearFlags::ZBuffer, 0xFF2A2A30, 1.0f, 0);
    device.BeginScene();
    const CXMesh* mesh = list.Find(id);
    const uint32_t subsets = mesh->NumMaterials();

    // Back faces first, flat magenta; the fronts drawn next cover them where the model is
    // closed and wound as the game culls.
    Material back;
    back.Emissive = Rgb(0xFF00FF);
    device.SetMaterial(back);
    device.SetRenderState(RenderState::CullMode, Cull::CW);
    for (uint32_t s = 0; s < subsets; ++s)
        list.DrawSubset(id, s);

    device.SetRenderState(RenderState::CullMode, Cull::CCW);
    for (uint32_t s = 0; s < subsets; ++s) {
        Material m;
        m.Diffuse = m.Ambient = Rgb(kPalette[s % kPalette.size()]);
        device.SetMaterial(m);
        list.DrawSubset(id, s);
    }

    // The origin's axes, over everything.
    struct LineVertex {
        float x, y, z;
        uint32_t color;
    };
    const float a = reach * 0.25f;
    const LineVertex axes[] = {{0, 0, 0, 0xFFFF3030}, {a, 0, 0, 0xFFFF3030}, {0, 0, 0, 0xFF30FF30},
                               {0, a, 0, 0xFF30FF30}, {0, 0, 0, 0xFF4080FF}, {0, 0, a, 0xFF4080FF}};
    device.SetRenderState(RenderState::Lighting, 0);
    device.SetRenderState(RenderState::ZEnable, 0);
    device.SetFVF(Fvf::Xyz | Fvf::Diffuse);
    device.DrawPrimitiveUP(PrimitiveType::LineList, 3, axes, sizeof(LineVertex));
    device.EndScene();

    uint32_t w = 0, h = 0;
    device.ReadBackBuffer(frame, w, h);
}

void PutFrame(img::Image& sheet, const std::vector<uint32_t>& frame, int left, int top) {
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            const uint32_t c = frame[static_cast<size_t>(y) * kCell + static_cast<size_t>(x)];
            sheet.At(left + x, top + y) = {static_cast<float>((c >> 16) & 0xFF) / 255.0f,
                                           static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                                           static_cast<float>(c & 0xFF) / 255.0f, 1.0f};
        }
    }
}

void PutText(img::Image& sheet, const img::Font* font, const std::string& text, int left,
             int baseline, img::Color color) {
    if (font == nullptr) return;
    const img::TextMask mask = font->RenderText(img::Utf8ToUtf32(text), 12.0f);
    if (mask.mask.Empty()) return;
    img::Composite(sheet, mask.mask, left, baseline - mask.baseline, color);
}

// File names in natural order: block_2 before block_10.
bool NaturalLess(const fs::path& a, const fs::path& b) {
    const std::string x = a.filename().string(), y = b.filename().string();
    size_t i = 0, j = 0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < x.size() && j < y.size()) {
        if (digit(x[i]) && digit(y[j])) {
            size_t ei = i, ej = j;
            while (ei < x.size() && digit(x[ei]))
                ++ei;
            while (ej < y.size() && digit(y[ej]))
                ++ej;
            const unsigned long long nx = std::stoull(x.substr(i, ei - i));
            const unsigned long long ny = std::stoull(y.substr(j, ej - j));
            if (nx != ny) return nx < ny;
            i = ei;
            j = ej;
        } else {
            if (x[i] != y[j]) return x[i] < y[j];
            ++i;
            ++j;
        }
    }
    return x.size() - i < y.size() - j;
}

struct Model {
    std::string name;
    bool loaded = false;
    std::string error;
};

// Draws the models of one folder into sheets; false when one of them failed.
bool DrawFolder(GlDevice& device, const img::Font* font, const fs::path& folder,
                const std::string& family, const fs::path& outFolder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".x") files.push_back(entry);
    }
    std::sort(files.begin(), files.end(), NaturalLess);
    if (files.empty()) return true;

    CMeshList list;
    std::vector<Model> models;
    for (const fs::path& file : files) {
        Model m{file.filename().string(), list.AddFromFile(file.string()), {}};
        if (!m.loaded) m.error = list.Find(static_cast<int>(models.size()))->LoadError();
        models.push_back(m);
    }
    bool ok = list.CloneAllToDevice();

    std::vector<uint32_t> frame;
    for (size_t first = 0, sheetNo = 1; first < models.size(); first += kPerSheet, ++sheetNo) {
        const size_t count = std::min<size_t>(kPerSheet, models.size() - first);
        const int rows = static_cast<int>((count + kColumns - 1) / kColumns);
        img::Image sheet(kColumns * kCell, rows * (kCell + kCaption), img::Rgb(0x101014));
        for (size_t k = 0; k < count; ++k) {
            const int id = static_cast<int>(first + k);
            const Model& model = models[static_cast<size_t>(id)];
            const int left = static_cast<int>(k % kColumns) * kCell;
            const int top = static_cast<int>(k / kColumns) * (kCell + kCaption);
            PutText(sheet, font, model.name, left + 4, top + kCell + 14, img::Rgb(0xFFFFFF));
            if (!model.loaded) {
                ok = false;
                std::fprintf(stderr, "%s/%s: %s\n", family.c_str(), model.name.c_str(),
                             model.error.c_str());
                PutText(sheet, font, "FAILED: " + model.error, left + 4, top + kCell + 29,
                        img::Rgb(0xFF6060));
                continue;
            }
            const xfile::Mesh& mesh = *list.Find(id)->SystemMesh();
            const Bounds b = MeasureMesh(mesh);
            DrawModel(device, list, id, b, frame);
            PutFrame(sheet, frame, left, top);
            const Vec3 size{b.max.x - b.min.x, b.max.y - b.min.y, b.max.z - b.min.z};
            const Vec3 centre{(b.max.x + b.min.x) / 2, (b.max.y + b.min.y) / 2,
                              (b.max.z + b.min.z) / 2};
            std::string info = std::to_string(mesh.subsets.size()) + " sub " +
                               std::to_string(mesh.FaceCount()) + " f  " + Format1(size.x) + "x" +
                               Format1(size.y) + "x" + Format1(size.z);
            const float extent = std::max({size.x, size.y, size.z, 1e-3f});
            const bool offCentre = std::sqrt(centre.x * centre.x + centre.y * centre.y +
                                             centre.z * centre.z) > 0.1f * extent;
            PutText(sheet, font, info, left + 4, top + kCell + 29, img::Rgb(0xA0A0A8));
            if (offCentre) {
                const std::string where = "centre " + Format1(centre.x) + ", " + Format1(centre.y) +
                                          ", " + Format1(centre.z);
                PutText(sheet, font, where, left + 4, top + kCell + 44, img::Rgb(0xFFD060));
            }
        }
        const fs::path out =
            outFolder / ("mesh_sheet_" + family + "_" + std::to_string(sheetNo) + ".png");
        std::string error;
        if (!img::WritePng(out, sheet, false, &error)) {
            std::fprintf(stderr, "%s: %s\n", out.string().c_str(), error.c_str());
            ok = false;
        } else {
            std::printf("%s: %zu models\n", out.string().c_str(), count);
        }
    }
    list.DestroyAll();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path models =
        fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path(ZL_GAME_DIR) / "graphics/models");
    const fs::path out = fs::absolute(argc > 2 ? fs::path(argv[2]) : fs::current_path());
    if (!fs::is_directory(models)) {
        std::fprintf(stderr, "mesh-sheet: no folder %s\n", models.string().c_str());
        return 1;
    }
    fs::create_directories(out);
    if (argc > 3) kCell = std::clamp(std::atoi(argv[3]), 64, 1024);

    std::string error;
    auto device = GlDevice::CreateOffscreen(kCell, kCell, &error);
    if (device == nullptr) {
        std::fprintf(stderr, "mesh-sheet: no GL device: %s\n", error.c_str());
        return 1;
    }
    CGraphicsApp app;
    app.m_pDevice = device.get();
    auto font = img::Font::Find("DejaVu Sans", &error);
    if (font == nullptr) std::fprintf(stderr, "mesh-sheet: no captions: %s\n", error.c_str());

    // Textures named by the meshes are found from the game folder, as the game finds them.
    const fs::path gameFolder = models.parent_path().parent_path();
    if (fs::is_directory(gameFolder)) fs::current_path(gameFolder);

    bool ok = true;
    std::vector<fs::path> folders{models};
    for (const auto& entry : fs::directory_iterator(models))
        if (entry.is_directory()) folders.push_back(entry.path());
    std::sort(folders.begin() + 1, folders.end());
    for (const fs::path& folder : folders) {
        const std::string family = folder == models ? "models" : folder.filename().string();
        ok = DrawFolder(*device, font.get(), folder, family, out) && ok;
    }
    return ok ? 0 : 1;
}
