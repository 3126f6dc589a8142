/*
 * Builds the whole WAV file as a byte string in memory, a 44-byte header and then the samples, and
 * writes it out in one call. The integer helpers append the low byte first by shifting, so the
 * output does not depend on the machine's byte order.
 */
#include "audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace datagen {

namespace {

void PutU16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace

bool WriteWav16Mono(const std::filesystem::path& path, const synth::Buffer& samples, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size counts what follows this field: three samples give 36 + 6 = 42 in a 50-byte
    // file.
    PutU32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<uint32_t>(rate));
    PutU32(out, static_cast<uint32_t>(rate) * 2);  // bytes per second
    PutU16(out, 2);                                // bytes per frame
    PutU16(out, 16);                               // bits per sample
    out += "data";
    PutU32(out, dataBytes);
    for (float v : samples) {
        // Clamping first keeps the cast to int16_t in range; -1 becomes -32767, so -32768 never
        // occurs.
        const long q = std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
        PutU16(out, static_cast<uint32_t>(static_cast<int16_t>(q)) & 0xFFFF);
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace datagen
