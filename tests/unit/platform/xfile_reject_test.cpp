// Bad ".x" files: each is refused with a reason, and nothing crashes (this suite also runs under
// AddressSanitizer and UndefinedBehaviorSanitizer).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/xfile/xfile.h"
#include "xfile_test_writer.h"

namespace {

using xfile_test::Bytes;

// Wraps a mesh body in a valid text header and a closed Mesh object, so the fault in a case lies
// in the body. Cases about the header, a cut-off file or another object spell out the whole file
// instead.
std::string MeshText(const std::string& body) {
    return "xof 0303txt 0032\nMesh {\n" + body + "\n}\n";
}

// Three vertices, then one face with three corners: a complete mesh body, so that in a case which
// appends to it the appended part is what gets refused.
const std::string kTriangle = "3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3; 0,1,2;;";

// One row of the table. The reason is matched as a substring, so an error may carry more text
// without failing.
struct BadCase {
    const char* name;
    std::string file;
    const char* reason;  // a part of the error text
};

TEST(XFileRejectTest, BadFilesAreRefusedWithAReason) {
    // Counts fail in different ways. 4000000000 fits in 32 bits but needs more data than the text
    // holds, while 99999999999 doesn't fit at all. The 70000 materials come with 70000 characters
    // of comment padding, so the file is long enough for that count and the 65535 limit is what
    // refuses it. In the transform case 3e38 and 10 are both valid floats, but their product 3e39
    // is beyond the float maximum of about 3.4e38, so the result has to be checked as well as the
    // input.
    const BadCase cases[] = {
        {"empty", "", "too short"},
        {"not x", "hello, this is not a mesh file", "xof"},
        {"bad format", "xof 0303abcd0032 Mesh {}", "unknown format"},
        {"bad float size", "xof 0303txt 0016 Mesh {}", "float size"},
        {"no mesh", "xof 0303txt 0032\nHeader { 1; 0; 1; }\n", "no Mesh"},
        {"no faces", MeshText("3; 0;0;0;, 0;1;0;, 1;0;0;; 0;;"), "no faces"},
        {"vertex index", MeshText("3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3; 0,1,3;;"), "out of range"},
        {"two corners", MeshText("3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 2; 0,1;;"), "at least 3"},
        {"huge vertex count", MeshText("4000000000; 0;0;0;;"), "more than the file holds"},
        {"huge face count", MeshText("3; 0;0;0;, 0;1;0;, 1;0;0;; 99999; 3; 0,1,2;;"),
         "more than the file holds"},
        {"huge corner count", MeshText("3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 1000000; 0,1,2;;"),
         "more than the file holds"},
        {"negative count", MeshText("-3; 0;0;0;;"), "out of range"},
        {"count too big for 32 bits", MeshText("99999999999; 0;"), "out of range"},
        {"float count", MeshText("3.5; 0;0;0;;"), "whole number"},
        {"number too big for float", MeshText("3; 1e39;0;0;, 0;1;0;, 1;0;0;; 1; 3; 0,1,2;;"),
         "out of range"},
        {"bad number", MeshText("3; 1.2.3;0;0;, 0;1;0;, 1;0;0;; 1; 3; 0,1,2;;"), "bad number"},
        {"truncated mesh", "xof 0303txt 0032\nMesh { 3; 0;0;0;, 0;1;", "ends inside"},
        {"unclosed mesh", "xof 0303txt 0032\nMesh {\n" + kTriangle, "ends inside Mesh"},
        {"unclosed skipped object", "xof 0303txt 0032\nAnimationSet { Animation { ", "ends inside"},
        {"unterminated string",
         "xof 0303txt 0032\nMaterial M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; "
         "TextureFilename { \"abc; } }",
         "unterminated string"},
        {"stray character", MeshText("3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3; 0,1,2;; @"), "unexpected"},
        {"extra data in mesh", MeshText(kTriangle + " 7;"), "unexpected value in Mesh"},
        {"normal face count",
         MeshText(kTriangle + " MeshNormals { 1; 0;0;1;; 2; 3; 0,0,0;, 3; 0,0,0;; }"),
         "MeshNormals has 2 faces"},
        {"normal corner count", MeshText(kTriangle + " MeshNormals { 1; 0;0;1;; 1; 4; 0,0,0,0;; }"),
         "corners"},
        {"normal index", MeshText(kTriangle + " MeshNormals { 1; 0;0;1;; 1; 3; 0,1,0;; }"),
         "out of range"},
        {"texture coordinate count", MeshText(kTriangle + " MeshTextureCoords { 2; 0;0;, 1;1;; }"),
         "MeshTextureCoords has 2"},
        {"second normals",
         MeshText(kTriangle + " MeshNormals { 1; 0;0;1;; 1; 3; 0,0,0;; }" +
                  " MeshNormals { 1; 0;0;1;; 1; 3; 0,0,0;; }"),
         "second MeshNormals"},
        {"material index", MeshText(kTriangle + " MeshMaterialList { 1; 1; 1;; }"), "out of range"},
        {"material count",
         MeshText(kTriangle + " MeshMaterialList { 2; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; "
                              "0;0;0;; } }"),
         "announces 2 materials and holds 1"},
        {"too many face indices", MeshText(kTriangle + " MeshMaterialList { 1; 2; 0, 0;; }"),
         "face indices"},
        {"too many materials",
         MeshText(kTriangle + " MeshMaterialList { 70000; 1; 0;; } #" + std::string(70000, 'x')),
         "at most 65535"},
        {"unknown material reference",
         MeshText(kTriangle + " MeshMaterialList { 1; 1; 0;; { Nowhere } }"),
         "unknown material \"Nowhere\""},
        {"texture name not a string",
         MeshText(kTriangle + " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; "
                              "0;0;0;; TextureFilename { 5; } } }"),
         "quoted file name"},
        {"frame data", "xof 0303txt 0032\nFrame { 1; }", "unexpected value in Frame"},
        {"second frame transform",
         "xof 0303txt 0032\nFrame { FrameTransformMatrix { 1;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;; } "
         "FrameTransformMatrix { 1;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;; } }",
         "second FrameTransformMatrix"},
        {"short frame transform", "xof 0303txt 0032\nFrame { FrameTransformMatrix { 1; 0; } }",
         "expected a number"},
        {"transform overflow",
         "xof 0303txt 0032\nFrame { FrameTransformMatrix { 3e38;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;; "
         "} Mesh { 3; 10;0;0;, 0;1;0;, 1;0;0;; 1; 3; 0,1,2;; } }",
         "out of range"},
        {"closing brace first", "xof 0303txt 0032\n}", "expected a template"},
        {"object without brace", "xof 0303txt 0032\nMesh 3;", "expected {"},
        {"template without brace", "xof 0303txt 0032\ntemplate Foo ;", "expected {"},
        {"bad guid", "xof 0303txt 0032\nMesh <zz> {", "GUID"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = xfile::ParseXFile(Bytes(c.file));
        // Stops before error() is read from a result that holds a mesh.
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.reason), std::string::npos) << result.error();
    }
}

// Each frame opens inside the one before and none is closed. A parser that recursed without a
// limit could run out of stack on 100000 levels, so the depth limit must trip first; the expected
// text shows that it was the limit and not the missing braces.
TEST(XFileRejectTest, DeeplyNestedFramesAreRefused) {
    std::string file = "xof 0303txt 0032\n";
    for (int i = 0; i < 100000; ++i)
        file += "Frame{";
    const auto result = xfile::ParseXFile(Bytes(file));
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("nested deeper"), std::string::npos) << result.error();
}

// Binary records that claim more than the file holds.
TEST(XFileRejectTest, BinaryRecordsAreBoundsChecked) {
    // Puts the given bytes behind a valid 16-byte binary header. Tokens that follow are two bytes,
    // low byte first, and counts and lengths are four.
    auto binary = [](std::vector<uint8_t> tail) {
        std::vector<uint8_t> file = Bytes("xof 0303bin 0032");
        file.insert(file.end(), tail.begin(), tail.end());
        return file;
    };
    // An integer list of 0x40000000 entries at 4 bytes each takes 2^32 bytes, which wraps to 0 in
    // 32-bit arithmetic, so a bounds check on such a product would pass; the count has to be
    // compared without overflow. The nan case is well formed up to its last four bytes, the float
    // 0x7FC00000, so the value itself is what gets refused.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;
    } cases[] = {
        {"name length", binary({1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 'M'}), "truncated text"},
        {"float list length", binary({7, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}), "truncated list"},
        {"integer list length", binary({6, 0, 0x00, 0x00, 0x00, 0x40}), "truncated list"},
        {"half a token", binary({1}), "truncated token"},
        {"unknown token", binary({99, 0}), "unknown binary token 99"},
        {"guid", binary({5, 0, 1, 2, 3}), "truncated GUID"},
        {"nan", binary({1, 0, 4, 0, 0, 0, 'M', 'e', 's', 'h', 10, 0, 6, 0, 1,    0,
                        0, 0, 3, 0, 0, 0, 7,   0,   1,   0,   0,  0, 0, 0, 0xC0, 0x7F}),
         "not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = xfile::ParseXFile(c.file);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.reason), std::string::npos) << result.error();
    }
}

TEST(XFileRejectTest, BrokenCompressionIsRefused) {
    const std::vector<uint8_t> good =
        xfile_test::CompressMsZip(xfile_test::EncodeText({xfile_test::CubeMesh()}), 64);
    // The undamaged file has to parse first; otherwise the cases below could be refused for a
    // fault they share.
    ASSERT_TRUE(xfile::ParseXFile(good).ok());
    // Works on a copy, so each case made with it differs from the good file in one byte.
    auto with = [&](size_t offset, uint8_t value) {
        std::vector<uint8_t> bad = good;
        bad[offset] = value;
        return bad;
    };
    auto declared = [&](uint32_t size) {
        std::vector<uint8_t> bad = good;
        std::memcpy(&bad[16], &size, 4);
        return bad;
    };
    // Offsets count from the file start: 16 header bytes, the total size in four bytes at 16, then
    // the first block with its uncompressed size at 20, its compressed size at 22, the letters CK
    // at 24 and deflate data from 26. Blocks hold 64 bytes, so 63 at offset 20 is off by one, and
    // a declared total of 40 is passed by the first block. Setting the high byte at 23 to 0xFF
    // claims at least 65280 compressed bytes. At 26, 0xFF selects the reserved deflate block type.
    const struct {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;
    } cases[] = {
        {"no size", std::vector<uint8_t>(good.begin(), good.begin() + 18), "size field"},
        {"signature", with(24, 'X'), "CK"},
        {"bomb size", declared(0xFFFFFFF0u), "uncompressed bytes"},
        {"declared too small", declared(40), "more data than the declared size"},
        {"declared too large", declared(100000), "ends before the declared size"},
        {"uncompressed size", with(20, 63), "wrong uncompressed size"},
        {"compressed size", with(23, 0xFF), "truncated data"},
        {"deflate data", with(26, 0xFF), "bad deflate data"},
        {"truncated block", std::vector<uint8_t>(good.begin(), good.end() - 3), "truncated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = xfile::ParseXFile(c.file);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.reason), std::string::npos) << result.error();
    }
}

// Every prefix of every encoding of the cube is refused (none is a complete file) and does not
// crash; then every byte of each is disturbed in turn.
TEST(XFileRejectTest, TruncatedAndDisturbedFilesNeverCrash) {
    const std::vector<xfile_test::Node> cube{xfile_test::CubeMesh()};
    const std::vector<uint8_t> text = xfile_test::EncodeText(cube);
    const std::vector<uint8_t> binary = xfile_test::EncodeBinary(cube);
    const std::vector<std::vector<uint8_t>> files{text, binary, xfile_test::EncodeBinary(cube, 64),
                                                  xfile_test::CompressMsZip(text, 100),
                                                  xfile_test::CompressMsZip(binary, 100)};
    for (const auto& file : files) {
        // Stops one byte short of the full file, which would parse.
        for (size_t n = 0; n < file.size(); ++n) {
            const std::vector<uint8_t> prefix(file.begin(), file.begin() + static_cast<long>(n));
            // The text file's closing brace stands before its last newline.
            if (n + 1 == file.size() && file.back() == '\n') continue;
            EXPECT_FALSE(xfile::ParseXFile(prefix).ok()) << "prefix of " << n << " bytes";
        }
        // Starts behind the 16-byte header, whose faults have cases of their own above.
        for (size_t i = 16; i < file.size(); ++i) {
            // The first two values may equal the byte already there; XOR with 0x5A always changes
            // it.
            for (uint8_t value : {uint8_t{0}, uint8_t{0xFF}, uint8_t(file[i] ^ 0x5A)}) {
                std::vector<uint8_t> bad = file;
                bad[i] = value;
                const auto result = xfile::ParseXFile(bad);
                // A changed byte can leave a valid file, for example another digit in a
                // coordinate, so success is allowed here and the mesh is then held to its own
                // rules: indices inside the vertex list and one subset for each material.
                if (result.ok()) {
                    // A disturbed file that still parses is still a well-formed mesh.
                    const xfile::Mesh& mesh = result.value();
                    for (uint16_t index : mesh.indices)
                        ASSERT_LT(index, mesh.vertices.size());
                    ASSERT_EQ(mesh.subsets.size(), mesh.materials.size());
                } else {
                    EXPECT_FALSE(result.error().empty());
                }
            }
        }
    }
}

}  // namespace
