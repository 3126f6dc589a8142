// JPEG through libjpeg; decoding errors come back as messages instead of ending the process.

// jpeglib.h needs size_t and FILE declared first.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "platform/image/image.h"

namespace image {
namespace {

// libjpeg only knows the base part; it must stay the first member so that OnError can cast
// info->err back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, so this saves the text and jumps back into
// DecodeJpeg.
void OnError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr /*info*/, int /*level*/) {}  // warnings are not shown

}  // namespace

bool DecodeJpeg(std::span<const uint8_t> bytes, Image& out, std::string& error) {
    jpeg_decompress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    // Objects with destructors are declared before setjmp, so a longjmp skips none of them.
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> row;
    // Errors raised by the libjpeg calls below land here. info starts zeroed, so destroying it is
    // valid even if creation failed.
    if (setjmp(err.jump) != 0) {
        error = std::string("broken JPEG image: ") + err.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Has to sit between these two calls: reading the header sets a default colour space, and
    // starting decompression fixes the choice. Greyscale files are thereby expanded to three
    // components.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width == 0 || info.output_height == 0 || info.output_width > kMaxImageSide ||
        info.output_height > kMaxImageSide || info.output_components != 3) {
        error = "JPEG image size or colour layout is out of range";
        jpeg_destroy_decompress(&info);
        return false;
    }
    const uint32_t w = info.output_width, h = info.output_height;
    // Filling with 255 makes every pixel opaque; the loop below writes only R, G and B.
    pixels.assign(size_t{w} * h * 4, 255);
    row.resize(size_t{w} * 3);
    while (info.output_scanline < h) {
        // Read before the call, because jpeg_read_scanlines advances output_scanline.
        const uint32_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        uint8_t* dst = pixels.data() + size_t{y} * w * 4;
        for (uint32_t x = 0; x < w; ++x) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // The caller's image is assigned only after decoding has finished, so a failure leaves it as
    // it was.
    out.width = w;
    out.height = h;
    out.rgba = std::move(pixels);
    return true;
}

}  // namespace image
