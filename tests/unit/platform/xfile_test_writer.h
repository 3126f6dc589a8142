#pragma once
// Writes small ".x" files for the reader's tests: one description of the data objects, encoded
// as text, as binary (32- or 64-bit floats) or MSZIP-compressed.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace xfile_test {

struct Ints {
    std::vector<uint32_t> values;
};
struct Floats {
    std::vector<double> values;
};
struct Text {
    std::string value;
};
struct Reference {
    std::string name;
};
struct Node;
using Item = std::variant<Ints, Floats, Text, Reference, Node>;

struct Node {
    std::string templateName;
    std::string name;
    std::vector<Item> items;
};

// A whole file: header, optionally a template declaration (which the reader must skip), then
// the objects.
std::vector<uint8_t> EncodeText(const std::vector<Node>& objects, bool withTemplate = true);
std::vector<uint8_t> EncodeBinary(const std::vector<Node>& objects, int floatBits = 32,
                                  bool withTemplate = true);
// A "txt "/"bin " file made into "tzip"/"bzip" with blocks of at most `blockSize` bytes.
std::vector<uint8_t> CompressMsZip(const std::vector<uint8_t>& file, size_t blockSize = 32768);

// A unit cube around the origin: 8 shared positions with a texture coordinate each, 6 quads
// with one normal per face, one material. Loads to 24 vertices and 12 triangles.
Node CubeMesh();
// A flat grid of `cells` x `cells` quads, every corner shared, one normal: many vertices.
Node GridMesh(uint32_t cells);
// A mesh of `triangles` separate triangles (3 distinct vertices each), no normals.
Node SeparateTriangles(uint32_t triangles);

std::vector<uint8_t> Bytes(const std::string& s);

}  // namespace xfile_test
