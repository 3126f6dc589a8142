/*
 * Draws meshes in software into an RGB image held in memory and packs that image into a PNG with
 * zlib. WriteContactSheet allocates the colour and depth buffers once for the whole sheet, then
 * for each entry paints a chequered background, lets DrawMesh rasterise the mesh over it and puts
 * the index on top. DrawMesh clips to its own cell, which is why the cells can share one depth
 * buffer that is never cleared between them. WritePng runs once at the end, when every cell is
 * finished.
 */
#include "data/meshes/contact_sheet.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace meshtest {

namespace {

// Both buffers are row-major from the top row: rgb holds three bytes per pixel, depth one float,
// where smaller is nearer. They must be sized to match w and h before Put is called, because Put
// checks the coordinates against w and h only. Put leaves depth alone.
struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    std::vector<float> depth;

    void Put(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const std::size_t i =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        rgb[i * 3] = r;
        rgb[i * 3 + 1] = g;
        rgb[i * 3 + 2] = b;
    }
};

// Subset colours: distinct, bright, in a fixed order.
const std::uint8_t kPalette[][3] = {
    {230, 230, 230}, {80, 140, 255},  {60, 220, 90},   {255, 90, 70},
    {255, 220, 40},  {200, 90, 255},  {40, 220, 230},  {255, 150, 40},
    {150, 100, 60},  {255, 120, 200}, {120, 120, 120}, {170, 255, 120},
    {90, 60, 200},   {0, 140, 120},   {255, 255, 160}, {140, 0, 40}};

// 3 x 5 digit glyphs, one row of three bits per entry.
const std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// Each glyph bit becomes a 2 x 2 pixel block, so a digit is 6 x 10 pixels and the step of 8 leaves
// a gap of 2. The number must not be negative, since every character is used as an index into
// kDigits.
void Label(Image& img, int x0, int y0, int number) {
    const std::string s = std::to_string(number);
    for (std::size_t c = 0; c < s.size(); ++c) {
        const int d = s[c] - '0';
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Bit value 4 is the left column: a row of 6 (binary 110) lights the left and
                // middle columns.
                if (!(kDigits[d][row] & (4 >> col))) continue;
                for (int k = 0; k < 4; ++k) {
                    img.Put(x0 + static_cast<int>(c) * 8 + col * 2 + k % 2, y0 + row * 2 + k / 2,
                            255, 255, 0);
                }
            }
        }
    }
}

struct P {
    float x, y, z;
};

// The subset that draws triangle f.
std::size_t SubsetOf(const xfile::Mesh& m, std::uint32_t f) {
    for (std::size_t s = 0; s < m.subsets.size(); ++s) {
        // Subtracting only after the >= test keeps the unsigned difference from wrapping, and an
        // empty subset can never match.
        if (f >= m.subsets[s].faceStart && f - m.subsets[s].faceStart < m.subsets[s].faceCount) {
            return s;
        }
    }
    // A face outside every range takes the first colour.
    return 0;
}

void DrawMesh(Image& img, const SheetEntry& e, int ox, int oy, int cell) {
    const xfile::Mesh& m = *e.mesh;
    // Without a vertex, lo and hi would keep their huge starting values and give a meaningless
    // centre and radius.
    if (m.vertices.empty()) return;
    // Centre on the bounding box, fit the bounding sphere.
    P lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const xfile::Vertex& vertex : m.vertices) {
        const float* p = vertex.position;
        lo = {std::min(lo.x, p[0]), std::min(lo.y, p[1]), std::min(lo.z, p[2])};
        hi = {std::max(hi.x, p[0]), std::max(hi.y, p[1]), std::max(hi.z, p[2])};
    }
    const P c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    // Half the box diagonal does not change with the view angles, so the mesh fits its cell
    // however it is turned. The minimum keeps the scale finite when all vertices coincide.
    const float radius = std::max(
        0.01f, 0.5f * std::sqrt((hi.x - lo.x) * (hi.x - lo.x) + (hi.y - lo.y) * (hi.y - lo.y) +
                                (hi.z - lo.z) * (hi.z - lo.z)));
    // In a 128 pixel cell the radius becomes about 59 pixels, which leaves a margin of about 5 on
    // each side.
    const float scale = 0.46f * static_cast<float>(cell) / radius;
    const float cy = std::cos(e.yaw), sy = std::sin(e.yaw);
    const float cp = std::cos(e.pitch), sp = std::sin(e.pitch);
    // Row-vector yaw then pitch (the game's conventions), camera on -z looking +z.
    auto view = [&](const float* p) {
        const float x = p[0] - c.x, y = p[1] - c.y, z = p[2] - c.z;
        const float x1 = x * cy + z * sy, z1 = -x * sy + z * cy;
        // With pitch -0.45, sp is about -0.43: a point at y = 1, z1 = 0 gets z2 = -0.43 and so
        // comes nearer, which brings the top into view.
        const float y2 = y * cp - z1 * sp, z2 = y * sp + z1 * cp;
        return P{x1, y2, z2};
    };
    std::vector<P> v(m.vertices.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = view(m.vertices[i].position);
    const P light{-0.45f, 0.65f, -0.6f};
    for (std::uint32_t f = 0; f < m.FaceCount(); ++f) {
        const P a = v[m.indices[3 * f]], b = v[m.indices[3 * f + 1]], d = v[m.indices[3 * f + 2]];
        const P u{b.x - a.x, b.y - a.y, b.z - a.z}, w{d.x - a.x, d.y - a.y, d.z - a.z};
        P n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // The view has no perspective, so the sign of n.z alone decides the facing. For corners
        // (0,0), (0,1), (1,0), clockwise with y up, n.z is -1 and the face is kept. Edge-on and
        // degenerate faces are dropped here, before the division by len.
        if (len < 1e-12f || n.z >= 0) continue;  // clockwise fronts face -z
        n = {n.x / len, n.y / len, n.z / len};
        // The light is fixed in view space and does not turn with the mesh. A face looking
        // straight at the camera gets 0.3 + 0.7 * 0.6 / 0.99, about 0.72, so a palette value of
        // 230 becomes 166.
        const float lit =
            0.3f + 0.7f * std::max(0.0f, n.x * light.x + n.y * light.y + n.z * light.z) /
                       std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z);
        const std::uint8_t* col = kPalette[SubsetOf(m, f) % 16];
        const auto r = static_cast<std::uint8_t>(std::min(255.0f, col[0] * lit));
        const auto g = static_cast<std::uint8_t>(std::min(255.0f, col[1] * lit));
        const auto bl = static_cast<std::uint8_t>(std::min(255.0f, col[2] * lit));
        const float half = static_cast<float>(cell) / 2;
        auto sx = [&](P p) { return static_cast<float>(ox) + half + p.x * scale; };
        // Image rows count downwards while y points up, hence the minus.
        auto syf = [&](P p) { return static_cast<float>(oy) + half - p.y * scale; };
        const float x0 = sx(a), y0 = syf(a), x1 = sx(b), y1 = syf(b), x2 = sx(d), y2 = syf(d);
        const float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
        if (std::fabs(area) < 1e-9f) continue;
        // Clamping to the cell protects the neighbouring cells and also keeps the depth index
        // below in range, as that access has no bounds check of its own.
        const int minx = std::max(ox, static_cast<int>(std::floor(std::min({x0, x1, x2}))));
        const int maxx =
            std::min(ox + cell - 1, static_cast<int>(std::ceil(std::max({x0, x1, x2}))));
        const int miny = std::max(oy, static_cast<int>(std::floor(std::min({y0, y1, y2}))));
        const int maxy =
            std::min(oy + cell - 1, static_cast<int>(std::ceil(std::max({y0, y1, y2}))));
        for (int py = miny; py <= maxy; ++py) {
            for (int px = minx; px <= maxx; ++px) {
                const float fx = static_cast<float>(px) + 0.5f, fy = static_cast<float>(py) + 0.5f;
                // Dividing by the signed area makes all three weights positive inside the triangle
                // for either sign of area; w0 is 1 at corner a and 0 along the opposite edge.
                const float w0 = ((x1 - fx) * (y2 - fy) - (x2 - fx) * (y1 - fy)) / area;
                const float w1 = ((x2 - fx) * (y0 - fy) - (x0 - fx) * (y2 - fy)) / area;
                const float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * a.z + w1 * b.z + w2 * d.z;
                const std::size_t i =
                    static_cast<std::size_t>(py) * static_cast<std::size_t>(img.w) +
                    static_cast<std::size_t>(px);
                // At equal depth the face drawn first stays.
                if (z >= img.depth[i]) continue;
                img.depth[i] = z;
                img.Put(px, py, r, g, bl);
            }
        }
    }
}

// Writes one PNG chunk: big-endian data length, four-character type, data, then a CRC that covers
// type and data but not the length.
void Chunk(std::FILE* f, const char* type, const std::vector<std::uint8_t>& data) {
    const auto n = static_cast<std::uint32_t>(data.size());
    const std::uint8_t len[4] = {static_cast<std::uint8_t>(n >> 24),
                                 static_cast<std::uint8_t>(n >> 16),
                                 static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
    std::fwrite(len, 1, 4, f);
    std::fwrite(type, 1, 4, f);
    if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    // The test for empty data matters: given a null pointer, crc32 returns its initial value and
    // would discard the CRC of the type, which is all IEND has.
    if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    const auto c = static_cast<std::uint32_t>(crc);
    const std::uint8_t cb[4] = {static_cast<std::uint8_t>(c >> 24),
                                static_cast<std::uint8_t>(c >> 16),
                                static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
    std::fwrite(cb, 1, 4, f);
}

bool WritePng(const std::string& path, const Image& img) {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(img.h) * (static_cast<std::size_t>(img.w) * 3 + 1));
    for (int y = 0; y < img.h; ++y) {
        // Every PNG row starts with a filter byte; 0 means the pixels follow unfiltered.
        raw.push_back(0);
        const auto* row =
            &img.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.w) * 3];
        raw.insert(raw.end(), row, row + static_cast<std::size_t>(img.w) * 3);
    }
    // packedSize goes in as the worst-case capacity and comes back as the real length, so the
    // buffer must be cut to it before it becomes the IDAT data. Packing comes before fopen, so a
    // failure here leaves an existing file untouched.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) !=
        Z_OK) {
        return false;
    }
    packed.resize(packedSize);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::fwrite(sig, 1, 8, f);
    const auto w = static_cast<std::uint32_t>(img.w), h = static_cast<std::uint32_t>(img.h);
    // Width and height are big-endian; the last five bytes mean 8 bits per channel, RGB, standard
    // compression and filtering, and no interlacing.
    std::vector<std::uint8_t> ihdr = {static_cast<std::uint8_t>(w >> 24),
                                      static_cast<std::uint8_t>(w >> 16),
                                      static_cast<std::uint8_t>(w >> 8),
                                      static_cast<std::uint8_t>(w),
                                      static_cast<std::uint8_t>(h >> 24),
                                      static_cast<std::uint8_t>(h >> 16),
                                      static_cast<std::uint8_t>(h >> 8),
                                      static_cast<std::uint8_t>(h),
                                      8,
                                      2,
                                      0,
                                      0,
                                      0};
    Chunk(f, "IHDR", ihdr);
    Chunk(f, "IDAT", packed);
    Chunk(f, "IEND", {});
    return std::fclose(f) == 0;
}

}  // namespace

// columns must be positive, as it is used as a divisor.
bool WriteContactSheet(const std::string& path, const std::vector<SheetEntry>& entries, int columns,
                       int cell) {
    const int count = static_cast<int>(entries.size());
    // Rounds up: 11 entries in 4 columns give (11 + 3) / 4 = 3 rows. An empty list still gives one
    // row, which stays black like any unused cell.
    const int rows = std::max(1, (count + columns - 1) / columns);
    Image img;
    img.w = columns * cell;
    img.h = rows * cell;
    img.rgb.assign(static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h) * 3, 0);
    img.depth.assign(static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h),
                     std::numeric_limits<float>::max());
    for (int i = 0; i < count; ++i) {
        const int ox = (i % columns) * cell, oy = (i / columns) * cell;
        for (int y = oy; y < oy + cell; ++y) {
            for (int x = ox; x < ox + cell; ++x) {
                const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
                img.Put(x, y, dark ? 28 : 36, dark ? 30 : 38, dark ? 44 : 52);
            }
        }
        // An entry without a mesh keeps its background and label, so the later indices do not
        // shift.
        if (entries[i].mesh) DrawMesh(img, entries[i], ox, oy, cell);
        Label(img, ox + 3, oy + 3, i);
    }
    return WritePng(path, img);
}

}  // namespace meshtest
