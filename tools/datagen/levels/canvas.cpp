#include "datagen/levels/canvas.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace datagen::levels {

namespace {

float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// Overlap of the pixel span [p, p + 1) with [a, b).
float Overlap(int p, float a, float b) {
    return Clamp01(std::min(b, static_cast<float>(p + 1)) - std::max(a, static_cast<float>(p)));
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

constexpr int kQuality = 90;

// The canvas as 8-bit RGB with every channel mapped from [0, 1] onto [lift, 255].
std::vector<uint8_t> Quantize(const Canvas& canvas, int lift) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(canvas.Width() * canvas.Height() * 3));
    const float range = 255.0f - static_cast<float>(lift);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgb& p = canvas.At(x, y);
            for (float v : {p.r, p.g, p.b})
                rgb.push_back(static_cast<uint8_t>(
                    std::lround(static_cast<float>(lift) + Clamp01(v) * range)));
        }
    }
    return rgb;
}

bool Encode(const std::vector<uint8_t>& rgb, int width, int height, std::vector<uint8_t>* out,
            std::string* error) {
    jpeg_compress_struct info{};
    JpegError jerr{};
    info.err = jpeg_std_error(&jerr.manager);
    jerr.manager.error_exit = OnJpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(jerr.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        *error = std::string("JPEG encoding failed: ") + jerr.message;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    info.optimize_coding = TRUE;
    info.write_JFIF_header = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<std::size_t>(info.next_scanline) *
                                                 static_cast<std::size_t>(width) * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    out->assign(buffer, buffer + size);
    std::free(buffer);
    return true;
}

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// The JPEG's pixels as 8-bit RGB; false when the bytes do not decode.
bool Decode(const std::vector<uint8_t>& jpeg, Decoded* out) {
    jpeg_decompress_struct info{};
    JpegError jerr{};
    info.err = jpeg_std_error(&jerr.manager);
    jerr.manager.error_exit = OnJpegError;
    if (setjmp(jerr.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->rgb.assign(
        static_cast<std::size_t>(out->width) * static_cast<std::size_t>(out->height) * 3, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW p = &out->rgb[static_cast<std::size_t>(info.output_scanline) *
                               static_cast<std::size_t>(out->width) * 3];
        jpeg_read_scanlines(&info, &p, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Pixels that decode as pure black; -1 when the bytes do not decode.
int CountDecodedBlack(const std::vector<uint8_t>& jpeg) {
    Decoded d;
    if (!Decode(jpeg, &d)) return -1;
    int black = 0;
    for (std::size_t i = 0; i + 2 < d.rgb.size(); i += 3)
        if (d.rgb[i] == 0 && d.rgb[i + 1] == 0 && d.rgb[i + 2] == 0) ++black;
    return black;
}

}  // namespace

Rgb RgbFromArgb(unsigned argb) {
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f};
}

Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Shade(const Rgb& c, float k) {
    return k >= 0 ? Mix(c, {1, 1, 1}, k) : Mix(c, {0, 0, 0}, -k);
}

Canvas::Canvas(int width, int height, Rgb fill)
    : m_Width(width),
      m_Height(height),
      m_Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

void Canvas::Blend(int x, int y, const Rgb& c, float alpha) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height || alpha <= 0.0f) return;
    Rgb& p = m_Pixels[Index(x, y)];
    p = Mix(p, c, Clamp01(alpha));
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, const Rgb& c, float alpha) {
    if (x1 <= x0 || y1 <= y0) return;
    const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int px1 = std::min(m_Width, static_cast<int>(std::ceil(x1)));
    const int py1 = std::min(m_Height, static_cast<int>(std::ceil(y1)));
    for (int y = py0; y < py1; ++y) {
        const float cy = Overlap(y, y0, y1);
        for (int x = px0; x < px1; ++x)
            Blend(x, y, c, alpha * cy * Overlap(x, x0, x1));
    }
}

void Canvas::FillDisc(float cx, float cy, float radius, const Rgb& c, float alpha) {
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius - 1)));
    const int x1 = std::min(m_Width, static_cast<int>(std::ceil(cx + radius + 1)));
    const int y1 = std::min(m_Height, static_cast<int>(std::ceil(cy + radius + 1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) -
                radius;
            Blend(x, y, c, alpha * Clamp01(0.5f - d));
        }
    }
}

void Canvas::AddGlow(float cx, float cy, float radius, const Rgb& c, float strength) {
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    const int x1 = std::min(m_Width, static_cast<int>(std::ceil(cx + radius)));
    const int y1 = std::min(m_Height, static_cast<int>(std::ceil(cy + radius)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) /
                radius;
            if (d >= 1.0f) continue;
            const float k = strength * (1.0f - d) * (1.0f - d);
            Rgb& p = m_Pixels[Index(x, y)];
            p = {Clamp01(p.r + c.r * k), Clamp01(p.g + c.g * k), Clamp01(p.b + c.b * k)};
        }
    }
}

void Canvas::FillGradient(int x0, int y0, int x1, int y1, const Rgb& top, const Rgb& bottom) {
    for (int y = std::max(0, y0); y < std::min(m_Height, y1); ++y) {
        const float t =
            y1 - y0 > 1 ? static_cast<float>(y - y0) / static_cast<float>(y1 - y0 - 1) : 0.0f;
        const Rgb c = Mix(top, bottom, t);
        for (int x = std::max(0, x0); x < std::min(m_Width, x1); ++x)
            m_Pixels[Index(x, y)] = c;
    }
}

void Canvas::Paste(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.Height(); ++sy)
        for (int sx = 0; sx < src.Width(); ++sx) {
            const int dx = x + sx;
            const int dy = y + sy;
            if (dx >= 0 && dy >= 0 && dx < m_Width && dy < m_Height)
                m_Pixels[Index(dx, dy)] = src.At(sx, sy);
        }
}

bool WriteCanvasJpeg(const std::filesystem::path& path, const Canvas& canvas, std::string* error) {
    std::vector<uint8_t> jpeg;
    for (int lift = 6;; lift += 4) {
        if (!Encode(Quantize(canvas, lift), canvas.Width(), canvas.Height(), &jpeg, error))
            return false;
        const int black = CountDecodedBlack(jpeg);
        if (black < 0) {
            *error = "the encoded JPEG does not decode";
            return false;
        }
        if (black == 0) break;
        if (lift > 60) {
            *error = "the picture keeps decoding with pure black pixels";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(jpeg.data()),
               static_cast<std::streamsize>(jpeg.size()));
    file.close();
    if (!file) {
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::optional<Canvas> ReadCanvasJpeg(const std::filesystem::path& path, int* pureBlack) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    Decoded d;
    if (!Decode(bytes, &d)) return std::nullopt;
    Canvas canvas(d.width, d.height, {});
    int black = 0;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const uint8_t* p =
                &d.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(d.width) +
                        static_cast<std::size_t>(x)) *
                       3];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) ++black;
            canvas.FillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1),
                            static_cast<float>(y + 1),
                            {static_cast<float>(p[0]) / 255.0f, static_cast<float>(p[1]) / 255.0f,
                             static_cast<float>(p[2]) / 255.0f});
        }
    if (pureBlack != nullptr) *pureBlack = black;
    return canvas;
}

}  // namespace datagen::levels
