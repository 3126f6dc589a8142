// JPEG through libjpeg; decoding errors come back as messages instead of ending the process.

// jpeglib.h needs size_t and FILE declared first.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
// jerror.h after jpeglib.h, which it needs.
#include <jerror.h>

#include "platform/image/image.h"

namespace image {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool rowsPending = false;  // between the header and the last row
};

// libjpeg's own working memory (a progressive image keeps all its coefficients): a header that
// declares a huge image is refused instead of being allocated.
constexpr long kMaxDecoderMemory = 512L << 20;

// libjpeg requires that error_exit does not return, so this saves the text and jumps back into
// DecodeJpeg.
void OnError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are not shown, but one: past the end of the data libjpeg decodes grey filler, so a
// file cut short would pass as an image, and the filler for the size a broken header declares
// costs as much as decoding a whole image.
void OnMessage(j_common_ptr info, int level) {
    const auto* err = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && err->rowsPending && info->err->msg_code == JWRN_JPEG_EOF) OnError(info);
}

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
    if (setjmp(err.jump) != 0) {
        error = std::string("broken JPEG image: ") + err.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    info.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_read_header(&info, TRUE);
    if (info.image_width > kMaxImageSide || info.image_height > kMaxImageSide) {
        error = "JPEG image size " + std::to_string(info.image_width) + "x" +
                std::to_string(info.image_height) + " is out of range";
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    err.rowsPending = true;
    jpeg_start_decompress(&info);
    if (info.output_width == 0 || info.output_height == 0 || info.output_width > kMaxImageSide ||
        info.output_height > kMaxImageSide || info.output_components != 3) {
        error = "JPEG image size or colour layout is out of range";
        jpeg_destroy_decompress(&info);
        return false;
    }
    const uint32_t w = info.output_width, h = info.output_height;
    row.resize(size_t{w} * 3);
    while (info.output_scanline < h) {
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        // The buffer grows with the rows decoded, so a file whose data ends early never gets
        // the buffer its header asks for.
        pixels.resize(pixels.size() + size_t{w} * 4, 255);
        uint8_t* dst = pixels.data() + pixels.size() - size_t{w} * 4;
        for (uint32_t x = 0; x < w; ++x) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
        }
    }
    err.rowsPending = false;
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out.width = w;
    out.height = h;
    out.rgba = std::move(pixels);
    return true;
}

}  // namespace image
