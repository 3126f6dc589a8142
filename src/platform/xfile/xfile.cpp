/*
 * Turns the bytes of a ".x" file into one Mesh, or into an error text. LoadXFile reads the file
 * and hands the bytes to ParseXFile, which wraps Parse. Parse checks the header, inflates a
 * compressed body, picks the tokenizer for the encoding and passes the parsed parts on to
 * BuildMesh. Faults travel up as ParseError and become a failed Result in ParseXFile, as do failed
 * allocations.
 */
#include "platform/xfile/xfile.h"

#include <cstring>
#include <fstream>
#include <new>

#include "platform/xfile/builder.h"
#include "platform/xfile/mszip.h"
#include "platform/xfile/parse_error.h"
#include "platform/xfile/parser.h"
#include "platform/xfile/tokenizer.h"

namespace xfile {
namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kMaxFileSize = kMaxUncompressedSize;

bool IsDigits(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
    }
    return true;
}

Mesh Parse(std::span<const uint8_t> bytes) {
    // "xof " + version "0302"/"0303" + format + float size "0032"/"0064".
    if (bytes.size() < kHeaderSize) throw ParseError("too short for the .x header");
    if (std::memcmp(bytes.data(), "xof ", 4) != 0) throw ParseError("not a .x file (no \"xof \")");
    // The version only has to be four digits; its value does not change how the body is read.
    if (!IsDigits(&bytes[4], 4)) throw ParseError("bad version in the .x header");
    const std::string format(reinterpret_cast<const char*>(&bytes[8]), 4);
    const std::string floatSize(reinterpret_cast<const char*>(&bytes[12]), 4);
    // Only the binary tokenizer uses this, but the field is checked for text files too.
    int floatBits = 0;
    if (floatSize == "0032") {
        floatBits = 32;
    } else if (floatSize == "0064") {
        floatBits = 64;
    } else {
        throw ParseError("unsupported float size in the .x header (only 0032 and 0064)");
    }

    std::span<const uint8_t> body = bytes.subspan(kHeaderSize);
    // Declared at this level because `body`, and through it the tokenizer, views these bytes until
    // the mesh is built; inside the `if` they would be gone too early.
    std::vector<uint8_t> inflated;
    const bool compressed = format == "tzip" || format == "bzip";
    if (compressed) {
        inflated = InflateMsZip(body);
        body = inflated;
    }
    std::unique_ptr<Tokenizer> tokens;
    if (format == "txt " || format == "tzip") {
        tokens = MakeTextTokenizer(body);
    } else if (format == "bin " || format == "bzip") {
        tokens = MakeBinaryTokenizer(body, floatBits);
    } else {
        throw ParseError("unknown format \"" + format + "\" in the .x header");
    }
    try {
        return BuildMesh(ParseMeshParts(*tokens));
    } catch (const ParseError& e) {
        // In a compressed file the position in the message refers to the inflated data, not to the
        // file on disk, so the text says so. Faults thrown by InflateMsZip arise before this try
        // block and keep their own text.
        if (!compressed) throw;
        throw ParseError(std::string("in the uncompressed data: ") + e.what());
    }
}

}  // namespace

Result<Mesh> ParseXFile(std::span<const uint8_t> bytes) {
    try {
        return Result<Mesh>::Ok(Parse(bytes));
    } catch (const ParseError& e) {
        return Result<Mesh>::Fail(e.what());
    } catch (const std::bad_alloc&) {
        return Result<Mesh>::Fail("out of memory");
    } catch (const std::length_error&) {
        // A vector throws length_error, not bad_alloc, when asked for more elements than it can
        // ever hold.
        return Result<Mesh>::Fail("out of memory");
    }
}

Result<Mesh> LoadXFile(std::string_view path) {
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in) return Result<Mesh>::Fail("cannot open " + std::string(path));
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure. Testing this first also keeps the unsigned cast below from
    // turning a negative size into a huge one.
    if (size < 0) return Result<Mesh>::Fail("cannot read " + std::string(path));
    if (static_cast<uint64_t>(size) > kMaxFileSize) {
        return Result<Mesh>::Fail("file too large: " + std::to_string(size) + " bytes");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // Finding the size left the position at the end. An empty file passes the read with zero bytes
    // and then fails the header's length check.
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return Result<Mesh>::Fail("cannot read " + std::string(path));
    }
    return ParseXFile(bytes);
}

}  // namespace xfile
