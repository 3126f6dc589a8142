/*
 * Encodes a tree of nodes as the bytes of an ".x" file, in text or binary form. Both encoders walk
 * the same tree: a node writes its opening, std::visit hands each item to the overload for its
 * type, and a nested node leads back into the node writer. CompressMsZip works on finished output,
 * so it takes the result of either encoder. The mesh builders at the end return trees ready to
 * pass to the encoders, with counts and indices already flattened into the integer lists.
 */
#include "xfile_test_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace xfile_test {
namespace {

// ---- text ----------------------------------------------------------------------------------

void WriteTextNode(std::ostringstream& out, const Node& node, int indent);

// One overload per alternative of Item, as std::visit requires. The stream is held by reference,
// so the temporary visitor made for each item appends to the same output.
struct TextItemWriter {
    std::ostringstream& out;
    int indent;
    void operator()(const Ints& v) {
        out << std::string(indent, ' ');
        // The last value gets its semicolon too: {1, 2} at indent 1 becomes " 1;2;". An empty list
        // leaves a line holding just the indent.
        for (uint32_t i : v.values)
            out << i << ";";
        out << "\n";
    }
    void operator()(const Floats& v) {
        out << std::string(indent, ' ');
        // Digits follow the precision set in EncodeText. A whole number such as 1.0 comes out as
        // "1", without a decimal point.
        for (double d : v.values)
            out << d << ";";
        out << "\n";
    }
    // The value is written without escaping, so it must not contain a double quote.
    void operator()(const Text& v) { out << std::string(indent, ' ') << '"' << v.value << "\";\n"; }
    void operator()(const Reference& v) {
        out << std::string(indent, ' ') << "{ " << v.name << " }\n";
    }
    void operator()(const Node& v) { WriteTextNode(out, v, indent); }
};

void WriteTextNode(std::ostringstream& out, const Node& node, int indent) {
    out << std::string(indent, ' ') << node.templateName;
    if (!node.name.empty()) out << " " << node.name;
    out << " {\n";
    for (const Item& item : node.items)
        std::visit(TextItemWriter{out, indent + 1}, item);
    out << std::string(indent, ' ') << "}\n";
}

// ---- binary --------------------------------------------------------------------------------

enum : uint16_t {
    // Record tags, written as 16-bit values. After a string the semicolon is widened to 32 bits
    // instead.
    kName = 1,
    kString = 2,
    kGuid = 5,
    kIntList = 6,
    kFloatList = 7,
    kOBrace = 10,
    kCBrace = 11,
    kSemicolon = 20,
    kTemplate = 31,
    kFloat = 42,
};

// Collects the whole file. The bytes start out holding the header, and floatBits must be the width
// that header announces.
struct BinaryOut {
    std::vector<uint8_t> bytes;
    int floatBits;
    // Shifting gives little-endian output whatever the host's byte order: 0x1234 becomes 34 12.
    void U16(uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    // The length stands in for a terminator, and nothing is padded: "x" becomes 01 00, 01 00 00
    // 00, 78.
    void Name(const std::string& s) {
        U16(kName);
        U32(static_cast<uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void Node(const xfile_test::Node& node);
};

struct BinaryItemWriter {
    BinaryOut& out;
    void operator()(const Ints& v) {
        // The count comes before the values, so no separators are needed, and an empty list is a
        // tag followed by a zero count.
        out.U16(kIntList);
        out.U32(static_cast<uint32_t>(v.values.size()));
        for (uint32_t i : v.values)
            out.U32(i);
    }
    void operator()(const Floats& v) {
        out.U16(kFloatList);
        out.U32(static_cast<uint32_t>(v.values.size()));
        for (double d : v.values) {
            // Header makes the same comparison with 64, so the announced and the written width
            // agree: every other value means 32 bits.
            if (out.floatBits == 64) {
                uint64_t bits;
                // memcpy reads the bit pattern without breaking the aliasing rules. The low half
                // goes first, so 1.0 is written as a zero word and then 0x3FF00000.
                std::memcpy(&bits, &d, 8);
                out.U32(static_cast<uint32_t>(bits));
                out.U32(static_cast<uint32_t>(bits >> 32));
            } else {
                // Narrow first, then copy the bits: the four bytes must be those of a float, not
                // half of a double.
                const float f = static_cast<float>(d);
                uint32_t bits;
                std::memcpy(&bits, &f, 4);
                out.U32(bits);
            }
        }
    }
    void operator()(const Text& v) {
        out.U16(kString);
        out.U32(static_cast<uint32_t>(v.value.size()));
        out.bytes.insert(out.bytes.end(), v.value.begin(), v.value.end());
        out.U32(kSemicolon);  // the terminator record is 32 bits wide
    }
    void operator()(const Reference& v) {
        out.U16(kOBrace);
        out.Name(v.name);
        out.U16(kCBrace);
    }
    void operator()(const xfile_test::Node& v) { out.Node(v); }
};

// Defined after BinaryItemWriter because it creates one. The parameter type is qualified since the
// member function Node hides the struct of that name inside BinaryOut.
void BinaryOut::Node(const xfile_test::Node& node) {
    Name(node.templateName);
    // An unnamed node has no name record at all, rather than one of length zero.
    if (!node.name.empty()) Name(node.name);
    U16(kOBrace);
    for (const Item& item : node.items)
        std::visit(BinaryItemWriter{*this}, item);
    U16(kCBrace);
}

// Gives 16 bytes: 8 of signature and version, 4 of format, 4 of float width. The format must
// therefore be padded to four characters, as in "bin "; CompressMsZip looks for it at offset 8.
std::vector<uint8_t> Header(const char* format, int floatBits) {
    const std::string h = std::string("xof 0303") + format + (floatBits == 64 ? "0064" : "0032");
    return {h.begin(), h.end()};
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::vector<uint8_t> EncodeText(const std::vector<Node>& objects, bool withTemplate) {
    std::ostringstream out;
    // Nine significant digits are enough to restore any 32-bit float exactly.
    out.precision(9);
    out << "xof 0303txt 0032\n";
    if (withTemplate) {
        // Besides the two template declarations this adds a Header data object, so leaving
        // templates out also leaves that object out.
        out << "template Vector {\n <3D82AB5E-62DA-11cf-AB39-0020AF71E433>\n FLOAT x;\n"
               " FLOAT y;\n FLOAT z;\n}\n"
               "template Things {\n <11111111-2222-3333-4444-555555555555>\n DWORD n;\n"
               " array Vector v[n];\n [...]\n}\n"
               "Header {\n 1;\n 0;\n 1;\n}\n";
    }
    for (const Node& node : objects)
        WriteTextNode(out, node, 0);
    return Bytes(out.str());
}

std::vector<uint8_t> EncodeBinary(const std::vector<Node>& objects, int floatBits,
                                  bool withTemplate) {
    BinaryOut out{Header("bin ", floatBits), floatBits};
    if (withTemplate) {
        out.U16(kTemplate);
        out.Name("Vector");
        out.U16(kOBrace);
        // The identifier follows its tag as 16 raw bytes without a length. The member semicolons
        // below are plain 16-bit tags, unlike the one after a string.
        out.U16(kGuid);
        for (int i = 0; i < 16; ++i)
            out.bytes.push_back(static_cast<uint8_t>(i));
        for (const char* member : {"x", "y", "z"}) {
            out.U16(kFloat);
            out.Name(member);
            out.U16(kSemicolon);
        }
        out.U16(kCBrace);
        out.Node(Node{"Header", "", {Ints{{1, 0, 1}}}});
    }
    for (const Node& node : objects)
        out.Node(node);
    return out.bytes;
}

std::vector<uint8_t> CompressMsZip(const std::vector<uint8_t>& file, size_t blockSize) {
    // The 16-byte header must be present. A zero block size would never advance the loop, and
    // 32768 is the deflate window, which also keeps each size field within 16 bits.
    if (file.size() < 16 || blockSize == 0 || blockSize > 32768) {
        throw std::invalid_argument("CompressMsZip");
    }
    std::vector<uint8_t> out(file.begin(), file.begin() + 16);
    const bool text = std::memcmp(&file[8], "txt ", 4) == 0;
    std::memcpy(&out[8], text ? "tzip" : "bzip", 4);
    Put32(out, static_cast<uint32_t>(file.size()));  // the whole file, header included

    z_stream z{};
    // Negative window bits select raw deflate, without the zlib header and checksum, which is what
    // an MSZIP block holds.
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    std::vector<uint8_t> packed;
    // The header stays uncompressed. With 100 bytes and a block size of 50, the 84 remaining bytes
    // make blocks of 50 and 34; a file of 16 bytes makes none.
    for (size_t pos = 16; pos < file.size(); pos += blockSize) {
        const size_t n = std::min(blockSize, file.size() - pos);
        // Each block is a complete deflate stream, so the state is reset. The dictionary then
        // restores the preceding plain bytes as history, and must be set after the reset and
        // before deflate.
        deflateReset(&z);
        if (pos > 16) {
            const size_t dict = std::min<size_t>(pos - 16, 32768);
            deflateSetDictionary(&z, &file[pos - dict], static_cast<uInt>(dict));
        }
        // deflateBound makes the buffer large enough for a single Z_FINISH call, so any result but
        // Z_STREAM_END is an error.
        packed.resize(deflateBound(&z, n));
        z.next_in = const_cast<Bytef*>(&file[pos]);
        z.avail_in = static_cast<uInt>(n);
        z.next_out = packed.data();
        z.avail_out = static_cast<uInt>(packed.size());
        if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
        const size_t packedSize = packed.size() - z.avail_out;
        // Two little-endian 16-bit sizes lead the block: the plain size, then the packed size plus
        // 2 for the "CK" mark that follows them.
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.push_back(static_cast<uint8_t>((packedSize + 2)));
        out.push_back(static_cast<uint8_t>((packedSize + 2) >> 8));
        out.push_back('C');
        out.push_back('K');
        out.insert(out.end(), packed.begin(), packed.begin() + static_cast<long>(packedSize));
    }
    deflateEnd(&z);
    return out;
}

Node CubeMesh() {
    Floats positions{{-0.5, -0.5, -0.5, -0.5, 0.5, -0.5, 0.5, 0.5, -0.5, 0.5, -0.5, -0.5,
                      -0.5, -0.5, 0.5,  -0.5, 0.5, 0.5,  0.5, 0.5, 0.5,  0.5, -0.5, 0.5}};
    // Clockwise seen from outside: front (-z), back (+z), left, right, top, bottom.
    Ints faces{{6, 4, 0, 1, 2, 3, 4, 7, 6, 5, 4, 4, 4, 5, 1, 0,
                4, 3, 2, 6, 7, 4, 1, 5, 6, 2, 4, 4, 0, 3, 7}};
    Floats normals{{0, 0, -1, 0, 0, 1, -1, 0, 0, 1, 0, 0, 0, 1, 0, 0, -1, 0}};
    // Same layout as the faces: the face count, then for each face its corner count and one normal
    // index per corner.
    Ints faceNormals{{6, 4, 0, 0, 0, 0, 4, 1, 1, 1, 1, 4, 2, 2, 2, 2,
                      4, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5}};
    Floats uvs{{0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1}};
    // Eleven numbers: four of face colour, the specular power, three of specular and three of
    // emissive colour.
    Node material{"Material", "Red", {Floats{{1, 0, 0, 1, 20, 0.5, 0.5, 0.5, 0, 0, 0}}}};
    return Node{
        "Mesh",
        "Cube",
        {Ints{{8}}, positions, faces, Node{"MeshNormals", "", {Ints{{6}}, normals, faceNormals}},
         Node{"MeshTextureCoords", "", {Ints{{8}}, uvs}},
         Node{"MeshMaterialList", "", {Ints{{1, 6, 0, 0, 0, 0, 0, 0}}, material}}}};
}

// Needs at least one cell, because the texture coordinates divide by the count. Two cells give 3 x
// 3 vertices and 4 quads.
Node GridMesh(uint32_t cells) {
    const uint32_t side = cells + 1;
    Floats positions, uvs;
    for (uint32_t y = 0; y < side; ++y) {
        for (uint32_t x = 0; x < side; ++x) {
            positions.values.insert(positions.values.end(), {double(x), double(y), 0.0});
            uvs.values.insert(uvs.values.end(), {double(x) / cells, double(y) / cells});
        }
    }
    // The inner braces make a list with one element, the face count, to which the loop appends the
    // faces.
    Ints faces{{cells * cells}}, faceNormals{{cells * cells}};
    for (uint32_t y = 0; y < cells; ++y) {
        for (uint32_t x = 0; x < cells; ++x) {
            // Rows are `side` vertices apart, not `cells`. With 2 cells, the quad at x = 1, y = 1
            // has a = 4 and corners 4, 7, 8, 5.
            const uint32_t a = y * side + x;
            faces.values.insert(faces.values.end(), {4, a, a + side, a + side + 1, a + 1});
            faceNormals.values.insert(faceNormals.values.end(), {4, 0, 0, 0, 0});
        }
    }
    return Node{"Mesh",
                "Grid",
                {Ints{{side * side}}, positions, faces,
                 Node{"MeshNormals", "", {Ints{{1}}, Floats{{0, 0, -1}}, faceNormals}},
                 Node{"MeshTextureCoords", "", {Ints{{side * side}}, uvs}}}};
}

Node SeparateTriangles(uint32_t triangles) {
    Floats positions;
    Ints faces{{triangles}};
    for (uint32_t t = 0; t < triangles; ++t) {
        // Neighbouring triangles meet at (t + 1, 0, 0) but each lists its own copy of that point,
        // so no index is shared: triangle 1 uses 3, 4 and 5.
        positions.values.insert(positions.values.end(), {double(t), 0.0, 0.0, double(t), 1.0, 0.0,
                                                         double(t) + 1, 0.0, 0.0});
        faces.values.insert(faces.values.end(), {3, 3 * t, 3 * t + 1, 3 * t + 2});
    }
    return Node{"Mesh", "", {Ints{{3 * triangles}}, positions, faces}};
}

}  // namespace xfile_test
