/*
 * Turns a model into DirectX text: corners are first rendered to strings, equal ones within a
 * material are merged, and the resulting indices drive the sections that follow. Positions,
 * normals and texture coordinates are parallel lists of equal length, so one face list serves both
 * the mesh and its normals. WriteX formats the whole text in memory before it opens the file.
 */
#include "meshes/x_writer.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace datagen::meshes {

namespace {

void Number(std::string& out, float value, int decimals) {
    char buf[48];
    double v = static_cast<double>(value);
    // With 4 decimals, magnitudes below 0.00005 become plain zero, so 0.0 and -0.00001 yield the
    // same text and can share a vertex.
    if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;  // no "-0"
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // Only digits after a point may be stripped: 1.5000 becomes "1.5" and 2.0000 becomes "2",
    // while "100" printed with 0 decimals must keep its zeros.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    out += s;
}

void Triple(std::string& out, Vec3 v, int decimals) {
    Number(out, v.x, decimals);
    out += ';';
    Number(out, v.y, decimals);
    out += ';';
    Number(out, v.z, decimals);
    out += ';';
}

// A list entry's separator: ',' between entries, ';' after the last one.
const char* Sep(std::size_t i, std::size_t n) {
    return i + 1 < n ? ",\n" : ";\n";
}

// Replaces everything but ASCII letters and digits with '_', then drops the ending left by ".x":
// "a/b.x" becomes "a_b_x", then "a_b". Paths that differ only in punctuation get the same name.
std::string MeshName(const std::string& path) {
    std::string name;
    for (char c : path) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += ok ? c : '_';
    }
    if (name.size() > 2 && name.compare(name.size() - 2, 2, "_x") == 0)
        name.resize(name.size() - 2);
    return name;
}

}  // namespace

// Unpacks 8-bit channels, alpha in the top byte, to 0..1: 0x80FF0000 gives a = 128/255, about
// 0.502, r = 1, g = b = 0. The emissive fields keep Material's defaults.
Material Colour(std::uint32_t argb, float specular, float power) {
    Material m;
    m.a = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
    m.r = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    m.g = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    m.b = static_cast<float>(argb & 0xFF) / 255.0f;
    m.sr = m.sg = m.sb = specular;
    m.power = power;
    return m;
}

namespace {

// The written text of each vertex's position, normal and texture coordinates.
struct VertexText {
    std::string position, normal, uv;
};

VertexText WrittenVertex(const Model& model, const Vertex& v) {
    VertexText t;
    Triple(t.position, v.p, 4);
    Triple(t.normal, Normalize(v.n), 5);
    Vec2 uv = v.uv;
    // Shrinks 0..1 to 0.01..0.99, keeping coordinates off the texture's edges.
    if (model.insetUv) uv = {0.01f + 0.98f * uv.x, 0.01f + 0.98f * uv.y};
    Number(t.uv, uv.x, 4);
    t.uv += ';';
    Number(t.uv, uv.y, 4);
    t.uv += ';';
    return t;
}

}  // namespace

std::string FormatX(const Model& model) {
    const Mesh& mesh = model.mesh;
    const std::size_t nf = mesh.faces.size();
    // Corners that read back the same within one subset are written once and shared: the
    // renderer shades each vertex once however many triangles use it.
    std::vector<VertexText> vertices;
    std::map<std::string, std::size_t> written;
    std::vector<std::array<std::size_t, 3>> faces(nf);
    for (std::size_t i = 0; i < nf; ++i) {
        for (int c = 0; c < 3; ++c) {
            VertexText t = WrittenVertex(model, mesh.vertices[mesh.faces[i][c]]);
            // The key uses the rounded text, so corners differing only beyond the printed digits
            // merge. The material index keeps subsets from sharing vertices.
            const std::string key =
                std::to_string(mesh.materials[i]) + '|' + t.position + '|' + t.normal + '|' + t.uv;
            // The candidate index is the current vertex count, so a new key maps to the slot
            // filled by the push_back below; a known key keeps its earlier index. Vertices thus
            // stay in first-use order, whatever the map's sorting.
            const auto [at, added] = written.try_emplace(key, vertices.size());
            if (added) vertices.push_back(std::move(t));
            faces[i][c] = at->second;
        }
    }
    const std::size_t nv = vertices.size();
    std::string out;
    out.reserve(nv * 80 + nf * 40 + 1024);
    out += "xof 0303txt 0032\n\n";
    out += "Mesh " + MeshName(model.path) + " {\n";
    out += std::to_string(nv) + ";\n";
    for (std::size_t i = 0; i < nv; ++i) {
        out += vertices[i].position;
        // The triple already ends in ';', so the last entry closes with ";;" and the others with
        // ";,".
        out += Sep(i, nv);
    }
    auto faceList = [&] {
        out += std::to_string(nf) + ";\n";
        for (std::size_t i = 0; i < nf; ++i) {
            const auto& f = faces[i];
            out += "3;" + std::to_string(f[0]) + ',' + std::to_string(f[1]) + ',' +
                   std::to_string(f[2]) + ';';
            out += Sep(i, nf);
        }
    };
    faceList();
    out += "\nMeshNormals {\n" + std::to_string(nv) + ";\n";
    for (std::size_t i = 0; i < nv; ++i) {
        out += vertices[i].normal;
        out += Sep(i, nv);
    }
    // Normals are indexed separately in this format; with one normal per vertex, the same indices
    // apply again.
    faceList();
    out += "}\n\nMeshTextureCoords {\n" + std::to_string(nv) + ";\n";
    for (std::size_t i = 0; i < nv; ++i) {
        out += vertices[i].uv;
        out += Sep(i, nv);
    }
    out += "}\n\nMeshMaterialList {\n";
    out += std::to_string(model.materials.size()) + ";\n" + std::to_string(nf) + ";\n";
    // One material index per face, in the same order as the face list.
    for (std::size_t i = 0; i < nf; ++i) {
        out += std::to_string(mesh.materials[i]);
        out += Sep(i, nf);
    }
    for (const Material& m : model.materials) {
        out += "Material {\n";
        Triple(out, {m.r, m.g, m.b}, 4);
        Number(out, m.a, 4);
        out += ";;\n";
        Number(out, m.power, 4);
        out += ";\n";
        Triple(out, {m.sr, m.sg, m.sb}, 4);
        out += ";\n";
        Triple(out, {m.er, m.eg, m.eb}, 4);
        out += ";\n}\n";
    }
    out += "}\n}\n";
    return out;
}

bool WriteX(const std::filesystem::path& file, const Model& model) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::string text = FormatX(model);
    // Binary mode stops newline translation, so the bytes match FormatX's text on every platform.
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) {
        std::fprintf(stderr, "datagen: cannot write %s\n", file.string().c_str());
        return false;
    }
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(f);
}

}  // namespace datagen::meshes
