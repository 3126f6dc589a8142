/*
 * Unpacks a chain of deflated blocks into one growing buffer, using a single zlib stream for all
 * of them. For each block the loop checks the header against the input left and the declared
 * total, resets the stream, hands it the tail of the output so far and inflates into newly added
 * bytes. Blocks must be taken in order, since each may refer back to earlier output. A failure
 * throws, so no partial result is returned.
 */
#include "platform/xfile/mszip.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/xfile/parse_error.h"

namespace xfile {
namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kDictionarySize = 32 * 1024;

uint32_t ReadLe16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

uint32_t ReadLe32(const uint8_t* p) {
    return ReadLe16(p) | ReadLe16(p + 2) << 16;
}

// Frees zlib's state on every way out of InflateMsZip, including the throws inside the loop.
struct InflateStream {
    z_stream z{};
    bool open = false;
    InflateStream() {
        // Negative window bits select raw deflate data, without zlib's header and checksum.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw ParseError("zlib could not start");
        open = true;
    }
    ~InflateStream() {
        if (open) inflateEnd(&z);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;
};

}  // namespace

std::vector<uint8_t> InflateMsZip(std::span<const uint8_t> body) {
    if (body.size() < 4) throw ParseError("compressed file too short for its size field");
    const uint32_t declared = ReadLe32(body.data());
    if (declared > kMaxUncompressedSize) {
        throw ParseError("compressed file declares " + std::to_string(declared) +
                         " uncompressed bytes; at most " + std::to_string(kMaxUncompressedSize));
    }
    // Writers count the 16-byte header in the declared size; accept a count without it too.
    const size_t maxOut = declared;
    // A declared size of 1000 accepts 984 to 1000 bytes. Below 16 the lower limit is 0, as the
    // subtraction would wrap.
    const size_t minOut = declared >= kHeaderSize ? declared - kHeaderSize : 0;

    std::vector<uint8_t> out;
    InflateStream stream;
    size_t pos = 4;
    int block = 0;
    while (pos < body.size()) {
        const std::string where = "compressed block " + std::to_string(block);
        if (body.size() - pos < 6) throw ParseError(where + ": truncated header");
        const uint32_t rawSize = ReadLe16(&body[pos]);
        const uint32_t packedSize = ReadLe16(&body[pos + 2]);
        if (body[pos + 4] != 'C' || body[pos + 5] != 'K') {
            throw ParseError(where + ": missing \"CK\" signature");
        }
        // The count includes the two signature bytes, so 3 leaves one byte of data and keeps the
        // subtractions below from wrapping.
        if (packedSize < 3) throw ParseError(where + ": compressed size too small");
        if (packedSize - 2 > body.size() - pos - 6) throw ParseError(where + ": truncated data");
        if (out.size() + rawSize > maxOut) {
            throw ParseError(where + ": more data than the declared size");
        }

        if (inflateReset(&stream.z) != Z_OK) throw ParseError(where + ": zlib reset failed");
        // The reset has emptied the window, so the earlier output must be supplied again. The
        // first block has none.
        if (!out.empty()) {
            const size_t dict = std::min(out.size(), kDictionarySize);
            if (inflateSetDictionary(&stream.z, out.data() + out.size() - dict,
                                     static_cast<uInt>(dict)) != Z_OK) {
                throw ParseError(where + ": zlib dictionary refused");
            }
        }
        const size_t start = out.size();
        out.resize(start + rawSize);
        stream.z.next_in = const_cast<Bytef*>(&body[pos + 6]);
        stream.z.avail_in = packedSize - 2;
        // Taken after the resize, which may have moved the buffer.
        stream.z.next_out = out.data() + start;
        stream.z.avail_out = rawSize;
        const int rc = inflate(&stream.z, Z_FINISH);
        // Both tests are needed: the stream must end, and it must have filled exactly rawSize
        // bytes.
        if (rc != Z_STREAM_END || stream.z.avail_out != 0) {
            throw ParseError(where + ": bad deflate data or wrong uncompressed size");
        }
        pos += 6 + (packedSize - 2);
        ++block;
    }
    if (out.size() < minOut) {
        throw ParseError("compressed data ends before the declared size (" +
                         std::to_string(out.size()) + " of " + std::to_string(minOut) + " bytes)");
    }
    return out;
}

}  // namespace xfile
