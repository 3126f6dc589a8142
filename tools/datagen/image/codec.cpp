/*
 * Turns float images into PNG and JPEG files and reads such files back as 8-bit RGBA. Both writers
 * round the floats to bytes, encode into memory and pass the finished bytes to one function that
 * creates the folder and writes the file. The JPEG writer also decodes its own result and counts
 * the black pixels before accepting it, so encoder, decoder and counter work as a loop there.
 * Library failures end up as text in the caller's error string, which may be null.
 */
#include "datagen/image/codec.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace datagen::image {

namespace {

// Rounds to the nearest step after clamping: 0.5 gives 127.5 and so 128, and values below about
// 0.002 give 0.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

bool WriteBytes(const std::filesystem::path& path, const void* data, size_t size,
                std::string* error) {
    std::error_code ec;
    // The result in ec is not examined: if the folder cannot be made, opening the file below fails
    // and that is reported.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// libjpeg reports fatal errors through error_exit, which must not return: jump back to the
// call that set up the codec (no C++ object lives between setjmp and longjmp).
struct JpegError {
    // Must stay the first member: the library hands back a pointer to this part, and the error
    // handler casts it to the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    // Lands in the setjmp of the encode or decode call that owns this struct, which then sees a
    // non-zero result, cleans up and returns false.
    std::longjmp(err->jump, 1);
}

// Encodes 8-bit RGB rows into out; false with the library's message on failure.
bool EncodeJpeg(const uint8_t* rgb, int width, int height, int quality, unsigned char** out,
                unsigned long* out_size, char* message) {
    // Zeroed so that the destroy call in the error branch finds no memory to release if creation
    // itself fails.
    jpeg_compress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    // The direct call returns 0 and goes on. The jump target has to be set before the first
    // library call that can fail.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        return false;
    }
    jpeg_create_compress(&info);
    // With a null pointer and size 0 passed in, the library allocates the buffer itself and the
    // caller has to release it with free.
    jpeg_mem_dest(&info, out, out_size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The order matters: the defaults are chosen from the input colour space set above, and they
    // reset the quality, so the quality call has to follow.
    jpeg_set_defaults(&info);
    // TRUE limits the quantisation tables to 8-bit entries, which a baseline file requires.
    jpeg_set_quality(&info, quality, TRUE);
    info.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<size_t>(info.next_scanline) *
                                                      static_cast<size_t>(width) * 3u);
        // Advances next_scanline, which moves the row pointer and ends the loop.
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Fills out with opaque RGBA pixels. It serves both the public decoder and the check in WriteJpeg;
// message must have room for JMSG_LENGTH_MAX characters.
bool DecodeJpegRaw(const uint8_t* bytes, size_t size, Pixels8* out, char* message) {
    jpeg_decompress_struct info{};
    JpegError err{};
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Has to come after the header is read, which picks a default, and before decompression
    // starts. A greyscale file then also arrives as three bytes per pixel.
    info.out_color_space = JCS_RGB;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->has_alpha = false;
    // The pixel vector lives in the caller's frame, so a jump out of here skips no destructor.
    out->rgba.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height) * 4u);
    // This sets the alpha bytes to 255; the row loop below writes just the three colour bytes.
    out->rgba.assign(out->rgba.size(), 255);
    // A plain array needs no destructor, so a jump may skip it. It holds 8192 RGB pixels, hence
    // the width test before the first row is read.
    unsigned char rowbuf[3 * 8192];
    if (info.output_width > 8192) {
        std::snprintf(message, JMSG_LENGTH_MAX, "picture too wide");
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on to the next
        // row.
        const size_t y = info.output_scanline;
        JSAMPROW row = rowbuf;
        jpeg_read_scanlines(&info, &row, 1);
        uint8_t* dst = out->rgba.data() + y * static_cast<size_t>(out->width) * 4u;
        for (int x = 0; x < out->width; ++x) {
            dst[4 * x + 0] = rowbuf[3 * x + 0];
            dst[4 * x + 1] = rowbuf[3 * x + 1];
            dst[4 * x + 2] = rowbuf[3 * x + 2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

Pixels8 Quantize(const Image& img) {
    Pixels8 out;
    out.width = img.Width();
    out.height = img.Height();
    out.has_alpha = true;
    out.rgba.resize(img.Pixels().size() * 4u);
    for (size_t i = 0; i < img.Pixels().size(); ++i) {
        const Color& c = img.Pixels()[i];
        // The tests below use the rounded alpha, so a faint pixel loses its colour too: alpha
        // 0.001 becomes 0.255 and rounds to 0.
        const uint8_t a = ToByte(c.a);
        // Fully transparent pixels are stored as transparent black, the colour key's own value.
        out.rgba[4 * i + 0] = a == 0 ? 0 : ToByte(c.r);
        out.rgba[4 * i + 1] = a == 0 ? 0 : ToByte(c.g);
        out.rgba[4 * i + 2] = a == 0 ? 0 : ToByte(c.b);
        out.rgba[4 * i + 3] = a;
    }
    return out;
}

bool WritePng(const std::filesystem::path& path, const Image& img, bool with_alpha,
              std::string* error) {
    Pixels8 px = Quantize(img);
    // Quantize has blackened the pixels with zero alpha. Without alpha in the file they would show
    // as black, so the colours are taken again from the float image.
    if (!with_alpha) {
        for (size_t i = 0; i < img.Pixels().size(); ++i) {
            const Color& c = img.Pixels()[i];
            px.rgba[4 * i + 0] = ToByte(c.r);
            px.rgba[4 * i + 1] = ToByte(c.g);
            px.rgba[4 * i + 2] = ToByte(c.b);
            px.rgba[4 * i + 3] = 255;
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(px.width);
    image.height = static_cast<png_uint_32>(px.height);
    image.format = with_alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<uint8_t> src;
    if (with_alpha) {
        src = std::move(px.rgba);
    } else {
        src.reserve(static_cast<size_t>(px.width) * static_cast<size_t>(px.height) * 3u);
        for (size_t i = 0; i < px.rgba.size(); i += 4) {
            src.insert(src.end(), {px.rgba[i], px.rgba[i + 1], px.rgba[i + 2]});
        }
    }
    png_alloc_size_t size = 0;
    // Without a buffer this call just works out the encoded size; the second call writes into a
    // buffer of that size. The zero row stride means the rows are packed without gaps, as src is
    // built.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, src.data(), 0, nullptr)) {
        if (error) *error = "PNG encoding failed for " + path.string() + ": " + image.message;
        return false;
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, src.data(), 0, nullptr)) {
        if (error) *error = "PNG encoding failed for " + path.string() + ": " + image.message;
        return false;
    }
    return WriteBytes(path, bytes.data(), size, error);
}

bool WriteJpeg(const std::filesystem::path& path, const Image& img, int quality,
               std::string* error) {
    const int w = img.Width();
    const int h = img.Height();
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3u);
    char message[JMSG_LENGTH_MAX] = {};
    // Raise the black level in small steps until no decoded pixel is pure black.
    for (int lift = 0; lift <= 24; lift += 4) {
        // Every try starts again from the float image, so the lifts do not add up. The mapping
        // sends 0 to level and keeps 1 at 1: with lift 8, black becomes byte 8 and white stays
        // 255. Seven levels are tried, 0 to 24.
        const float level = static_cast<float>(lift) / 255.0f;
        for (size_t i = 0; i < img.Pixels().size(); ++i) {
            const Color& c = img.Pixels()[i];
            rgb[3 * i + 0] = ToByte(level + Clamp01(c.r) * (1.0f - level));
            rgb[3 * i + 1] = ToByte(level + Clamp01(c.g) * (1.0f - level));
            rgb[3 * i + 2] = ToByte(level + Clamp01(c.b) * (1.0f - level));
        }
        unsigned char* encoded = nullptr;
        unsigned long encoded_size = 0;
        if (!EncodeJpeg(rgb.data(), w, h, quality, &encoded, &encoded_size, message)) {
            std::free(encoded);
            if (error) *error = "JPEG encoding failed for " + path.string() + ": " + message;
            return false;
        }
        // Copied into a vector so the library's buffer can be freed at once and the returns below
        // have nothing to release.
        std::vector<uint8_t> bytes(encoded, encoded + encoded_size);
        std::free(encoded);
        Pixels8 decoded;
        if (!DecodeJpegRaw(bytes.data(), bytes.size(), &decoded, message)) {
            if (error) *error = "JPEG check failed for " + path.string() + ": " + message;
            return false;
        }
        // Compression can turn dark pixels into pure black, so the decoded picture is counted, not
        // the input. The bytes written are the very ones that were checked.
        if (CountOpaqueBlack(decoded) == 0)
            return WriteBytes(path, bytes.data(), bytes.size(), error);
    }
    if (error) *error = "JPEG " + path.string() + " keeps decoding to pure black";
    return false;
}

std::optional<Pixels8> DecodePng(const std::vector<uint8_t>& bytes, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        if (error) *error = std::string("not a readable PNG: ") + image.message;
        return std::nullopt;
    }
    Pixels8 out;
    // Has to be read before the next line replaces the file's own format with the one wanted for
    // output.
    out.has_alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // PNG_IMAGE_SIZE depends on the format, so it is valid for RGBA only after the change above.
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        if (error) *error = std::string("PNG decoding failed: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

std::optional<Pixels8> DecodeJpeg(const std::vector<uint8_t>& bytes, std::string* error) {
    Pixels8 out;
    char message[JMSG_LENGTH_MAX] = {};
    if (!DecodeJpegRaw(bytes.data(), bytes.size(), &out, message)) {
        if (error) *error = std::string("JPEG decoding failed: ") + message;
        return std::nullopt;
    }
    return out;
}

std::optional<Pixels8> ReadImageFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // The length is tested first so that the signature bytes exist. The file's extension plays no
    // part, and an empty file fails both tests and is reported as neither kind.
    if (bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N') {
        return DecodePng(bytes, error);
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) return DecodeJpeg(bytes, error);
    if (error) *error = path.string() + " is neither PNG nor JPEG";
    return std::nullopt;
}

// Looks for exact zeros: (1, 0, 0, 255) does not count, nor does black with alpha below 255.
int CountOpaqueBlack(const Pixels8& pixels) {
    int n = 0;
    for (size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
        if (pixels.rgba[i] == 0 && pixels.rgba[i + 1] == 0 && pixels.rgba[i + 2] == 0 &&
            pixels.rgba[i + 3] == 255) {
            ++n;
        }
    }
    return n;
}

}  // namespace datagen::image
