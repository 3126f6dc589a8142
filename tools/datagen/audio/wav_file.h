#pragma once
// Writes 16-bit mono PCM WAV files (RIFF, format tag 1).

#include <filesystem>

#include "audio/synth.h"

namespace datagen {

// Samples in [-1, 1] are rounded to 16 bits (values outside are clipped). Prints the reason
// and returns false when the file cannot be written.
bool WriteWav16Mono(const std::filesystem::path& path, const synth::Buffer& samples, int rate);

}  // namespace datagen
