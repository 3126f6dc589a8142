/*
 * Parses a text mesh in one forward pass over a file held in memory. Tokens cuts the text into
 * words, numbers and braces, and LoadXForTest pulls them in file order: header, vertices, faces,
 * then the named sections inside the mesh. ReadFaces serves both the position faces and the normal
 * faces, turning polygons into triangles. It also notes which polygon each triangle came from,
 * which later lets the per-polygon materials be spread over the triangles. The first error stops
 * the pass with a message.
 */
#include "data/meshes/x_check.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace meshtest {

namespace {

// A cursor over the text that moves forward and has no way to step back: a read that fails has
// still used up its token, so callers give up instead of trying another reading.
class Tokens {
public:
    explicit Tokens(std::string text) : text_(std::move(text)) {}

    // Next word, number or brace; ';' and ',' only separate.
    bool Next(std::string& tok) {
        // Runs of separators collapse, so the file's "3;0,1,2;," comes out as 3, 0, 1, 2 and the
        // parser needs no rule for which mark ends which field.
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == ',') {
                ++pos_;
            } else {
                break;
            }
        }
        // At the end of the text tok keeps its former value, which is why loops that search for a
        // word test tok again afterwards.
        if (pos_ >= text_.size()) return false;
        if (text_[pos_] == '{' || text_[pos_] == '}') {
            // A brace is a token by itself even with no space around it, so "Mesh{" gives "Mesh"
            // and then "{".
            tok.assign(1, text_[pos_++]);
            return true;
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == ',' ||
                c == '{' || c == '}') {
                break;
            }
            ++pos_;
        }
        tok = text_.substr(start, pos_ - start);
        return true;
    }

    bool Number(double& v) {
        std::string t;
        if (!Next(t)) return false;
        char* end = nullptr;
        v = std::strtod(t.c_str(), &end);
        // The number must fill the whole token: "1.5" passes, while "1.5x" or a brace stops strtod
        // early and fails.
        return end && *end == '\0';
    }

    bool Count(std::size_t& n, std::size_t limit) {
        double v = 0;
        // The limit itself is accepted. A fraction is cut off by the cast below, so 2.7 counts as
        // 2.
        if (!Number(v) || v < 0 || v > static_cast<double>(limit)) return false;
        n = static_cast<std::size_t>(v);
        return true;
    }

    // Skips an optional name up to the opening brace.
    bool Open() {
        // Accepts "{" or "Name {"; a second word before the brace makes it fail.
        std::string t;
        if (!Next(t)) return false;
        if (t == "{") return true;
        return Next(t) && t == "{";
    }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

// Caps counts at 4194304 before they size a vector, so a garbled number ends in an error message
// and not in a huge allocation.
constexpr std::size_t kLimit = 1u << 22;

// Appends the triangles of a counted face list to tris. Polygons need 3 to 64 corners. Indices are
// checked against kLimit only, so the caller must compare them with its own vertex or normal
// count. polygonOfTri may be null when the caller has no use for the source polygons.
bool ReadFaces(Tokens& t, std::vector<std::array<std::uint32_t, 3>>& tris,
               std::vector<std::size_t>* polygonOfTri) {
    std::size_t nf = 0;
    if (!t.Count(nf, kLimit)) return false;
    for (std::size_t f = 0; f < nf; ++f) {
        std::size_t k = 0;
        if (!t.Count(k, 64) || k < 3) return false;
        std::vector<std::uint32_t> idx(k);
        for (auto& i : idx) {
            std::size_t v = 0;
            if (!t.Count(v, kLimit)) return false;
            i = static_cast<std::uint32_t>(v);
        }
        // Fans around the first corner and keeps the winding: corners 0 1 2 3 give (0,1,2) and
        // (0,2,3), and both record the same polygon number. A polygon of k corners yields k - 2
        // triangles.
        for (std::size_t i = 1; i + 1 < k; ++i) {
            tris.push_back({idx[0], idx[i], idx[i + 1]});
            if (polygonOfTri) polygonOfTri->push_back(f);
        }
    }
    return true;
}

}  // namespace

// Clears out before anything else, so nothing from an earlier load remains. After a failure it may
// hold the parts read up to that point.
bool LoadXForTest(const std::string& path, LoadedMesh& out, std::string& error) {
    out = LoadedMesh{};
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string text = ss.str();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The prefix is 16 characters long, the number cut off below.
    if (text.rfind("xof 0303txt 0032", 0) != 0) {
        error = "not a text .x file";
        return false;
    }
    Tokens t(text.substr(16));
    std::string tok;
    // Compares whole tokens, so "MeshNormals" does not end the search. Everything before the first
    // "Mesh" is passed over.
    while (t.Next(tok) && tok != "Mesh") {
    }
    if (tok != "Mesh" || !t.Open()) {
        error = "no Mesh";
        return false;
    }
    std::size_t nv = 0;
    if (!t.Count(nv, kLimit)) {
        error = "bad vertex count";
        return false;
    }
    out.positions.resize(nv);
    for (V3& p : out.positions) {
        double x, y, z;
        if (!t.Number(x) || !t.Number(y) || !t.Number(z)) {
            error = "bad vertex";
            return false;
        }
        p = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    std::vector<std::size_t> polygonOfTri;
    if (!ReadFaces(t, out.faces, &polygonOfTri)) {
        error = "bad faces";
        return false;
    }
    // Must come before the sections are read: the normals are stored through these indices into an
    // array of nv entries.
    for (const auto& tri : out.faces) {
        for (std::uint32_t i : tri) {
            if (i >= nv) {
                error = "face index out of range";
                return false;
            }
        }
    }
    // The sections may come in any order and may be missing, in which case their vectors stay
    // empty.
    while (t.Next(tok) && tok != "}") {
        if (tok == "MeshNormals") {
            std::size_t nn = 0;
            if (!t.Open() || !t.Count(nn, kLimit)) break;
            std::vector<V3> normals(nn);
            for (V3& n : normals) {
                double x, y, z;
                if (!t.Number(x) || !t.Number(y) || !t.Number(z)) {
                    error = "bad normal";
                    return false;
                }
                n = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
            }
            std::vector<std::array<std::uint32_t, 3>> nfaces;
            // Triangles of both lists are paired by position below, so the totals have to agree.
            if (!ReadFaces(t, nfaces, nullptr) || nfaces.size() != out.faces.size()) {
                error = "bad normal faces";
                return false;
            }
            // Re-index normals by vertex; the files datagen writes index them identically.
            out.normals.assign(nv, V3{});
            for (std::size_t i = 0; i < nfaces.size(); ++i) {
                for (int k = 0; k < 3; ++k) {
                    if (nfaces[i][k] >= nn) {
                        error = "normal index out of range";
                        return false;
                    }
                    // Corner k of a normal face belongs to corner k of the same position face.
                    // When several corners share a vertex, the last one read wins; a vertex that
                    // no face uses keeps a zero normal.
                    out.normals[out.faces[i][k]] = normals[nfaces[i][k]];
                }
            }
            if (!t.Next(tok) || tok != "}") {
                error = "MeshNormals not closed";
                return false;
            }
        } else if (tok == "MeshTextureCoords") {
            std::size_t nt = 0;
            // Coordinates belong to vertices by position, so there must be exactly one for each.
            if (!t.Open() || !t.Count(nt, kLimit) || nt != nv) {
                error = "bad texture coordinate count";
                return false;
            }
            out.uvs.resize(nt);
            for (auto& uv : out.uvs) {
                double u, v;
                if (!t.Number(u) || !t.Number(v)) {
                    error = "bad texture coordinate";
                    return false;
                }
                uv = {static_cast<float>(u), static_cast<float>(v)};
            }
            if (!t.Next(tok) || tok != "}") {
                error = "MeshTextureCoords not closed";
                return false;
            }
        } else if (tok == "MeshMaterialList") {
            std::size_t nm = 0, nfi = 0;
            if (!t.Open() || !t.Count(nm, 4096) || !t.Count(nfi, kLimit)) {
                error = "bad material list";
                return false;
            }
            std::vector<int> polyMat(nfi);
            for (int& m : polyMat) {
                std::size_t v = 0;
                if (!t.Count(v, nm)) {
                    error = "bad material index";
                    return false;
                }
                m = static_cast<int>(v);
            }
            out.materialCount = static_cast<int>(nm);
            // Materials are listed per polygon, faces are stored per triangle. A quad with
            // material 2 followed by a triangle with material 5 has polygonOfTri 0, 0, 1 and gives
            // 2, 2, 5. Polygons beyond the end of the list get material 0.
            for (std::size_t tri = 0; tri < out.faces.size(); ++tri) {
                const std::size_t poly = polygonOfTri[tri];
                out.faceMaterial.push_back(poly < polyMat.size() ? polyMat[poly] : 0);
            }
            for (std::size_t i = 0; i < nm; ++i) {
                if (!t.Next(tok) || tok != "Material" || !t.Open()) {
                    error = "bad Material";
                    return false;
                }
                // All eleven numbers have to be consumed to reach the closing brace, though only
                // the first four are kept. A block nested in the material fails at that brace
                // check.
                double v[11];
                for (double& d : v) {
                    if (!t.Number(d)) {
                        error = "bad Material value";
                        return false;
                    }
                }
                out.materialColours.push_back({static_cast<float>(v[0]), static_cast<float>(v[1]),
                                               static_cast<float>(v[2]), static_cast<float>(v[3])});
                if (!t.Next(tok) || tok != "}") {
                    error = "Material not closed";
                    return false;
                }
            }
            if (!t.Next(tok) || tok != "}") {
                error = "MeshMaterialList not closed";
                return false;
            }
        } else {
            // An unknown section is an error and is not skipped, so new content in the files shows
            // up here.
            error = "unexpected " + tok;
            return false;
        }
    }
    if (tok != "}") {
        error = "Mesh not closed";
        return false;
    }
    return true;
}

}  // namespace meshtest
