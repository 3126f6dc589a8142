// The generated sound effects: every file the game's sound slots use decodes as 16-bit mono
// 44.1 kHz PCM, is loud enough without clipping, starts at silence and dies away at its end (no
// click when a sound starts or is cut off by its own restart), the frequent ones are short and
// share one loudness.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/os/ini_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSoundDir = fs::path(ZL_GAME_DIR) / "audio" / "sounds";

// `file` is relative to kSoundDir. `frequent` adds the 0.35 s limit to the 2.5 s one that holds
// for all sounds.
struct SoundCase {
    const char* file;
    bool frequent;  // played many times a second in busy play: must stay short
};

// In sound index order (audio.ini's sound_1 is index 0).
constexpr SoundCase kSounds[] = {
    {"break.wav", true},
    {"bounce_machine.wav", true},
    {"bounce_wall.wav", true},
    {"hit_block.wav", true},
    {"bonus_wider.wav", false},
    {"bonus_narrower.wav", false},
    {"bonus_faster.wav", false},
    {"bonus_slower.wav", false},
    {"bonus_large_ball.wav", false},
    {"bonus_small_ball.wav", false},
    {"bonus_mills.wav", false},
    {"bonus_weapon.wav", false},
    {"bonus_life.wav", false},
    {"bonus_triple.wav", false},
    {"bonus_points.wav", false},
    {"wave.wav", false},
    {"bonus_next.wav", false},
    {"bonus_towers.wav", false},
    {"missile.wav", false},
    {"shell.wav", false},
    {"machine_gun.wav", true},
    {"explosion.wav", false},
    {"laser.wav", false},
    {"blocks_land.wav", false},
    {"menu_select.wav", false},
    {"menu_move.wav", false},
    {"serve.wav", false},
    {"break_glass.wav", true},
    {"plane.wav", false},
    {"bomber.wav", false},
    {"bomb_drop.wav", false},
    {"bonus_fire_ball.wav", false},
    {"bonus_curve.wav", false},
    {"bonus_shield.wav", false},
    {"ion.wav", false},
    {"super_shot.wav", false},
    {"charge.wav", false},
    {"charge_full.wav", false},
    {"bonus_zigzag.wav", false},
    {"bonus_double.wav", false},
};
// AudioIniNamesExistingFiles counts from 1 to 40 and indexes this table with i - 1, so a shorter
// table would be read past its end. Change both numbers together.
static_assert(std::size(kSounds) == 40);

// GoogleTest finds this overload by argument type and uses it to show the parameter in failure
// messages.
void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.file;
}

// The number fields come from the "fmt " chunk and the samples from "data". The samples are always
// stored as 16-bit values, so they mean something only if `bits` turns out to be 16.
struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Little-endian, built from the highest byte down: 44 AC 00 00 gives 0x0000AC44, which is 44100.
// The cast to unsigned char keeps bytes from 0x80 up from being sign-extended. The caller must
// make sure that four bytes exist at `at`.
uint32_t U32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

// The same byte order for two bytes: 10 00 gives 16.
uint16_t U16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                                 static_cast<unsigned char>(s[at + 1]) << 8);
}

// A RIFF/WAVE reader that walks the chunks, as a player would.
std::optional<Wav> ReadWav(const fs::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length is tested first, so the comparisons and the size field at offset 4 lie inside the
    // data.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    // The RIFF size leaves out its own 8-byte header: a file of 1,044 bytes must state 1,036. A
    // truncated file fails here, and so does one with extra bytes at the end.
    if (U32(bytes, 4) != bytes.size() - 8) {
        error = "RIFF size does not match the file";
        return std::nullopt;
    }
    Wav wav;
    bool haveFormat = false, haveData = false;
    // The first chunk follows the 12-byte RIFF header. Each has an 8-byte header of its own, an id
    // and a size, and the walk ends when less than that is left.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = U32(bytes, at + 4);
        // Checked before any chunk body is read; the field reads and the memcpy below rely on it.
        if (at + 8 + size > bytes.size()) {
            error = "chunk " + id + " runs past the end";
            return std::nullopt;
        }
        // Offsets count from the chunk header, so the body starts at `at` + 8. The byte rate and
        // block alignment, at + 16 to at + 21, are skipped. A "fmt " chunk under 16 bytes is
        // passed over and ends in the missing-chunk error.
        if (id == "fmt " && size >= 16) {
            wav.format = U16(bytes, at + 8);
            wav.channels = U16(bytes, at + 10);
            wav.rate = static_cast<int>(U32(bytes, at + 12));
            wav.bits = U16(bytes, at + 22);
            haveFormat = true;
        } else if (id == "data") {
            wav.samples.resize(size / 2);
            // The samples are copied as they lie in the file, which gives the right values on a
            // little-endian machine. Halving the size above drops an odd last byte, so the copy
            // never exceeds the chunk.
            std::memcpy(wav.samples.data(), bytes.data() + at + 8, wav.samples.size() * 2);
            haveData = true;
        }
        // RIFF pads chunks to an even length without counting the pad byte in the size: a chunk of
        // size 5 takes 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error = "missing fmt or data chunk";
        return std::nullopt;
    }
    return wav;
}

// RMS level of the loudest 100 ms (or of the whole sound when shorter), dBFS: how loud a short
// effect sounds, whatever silence follows it.
double LoudnessDb(const std::vector<int16_t>& samples) {
    const std::size_t window = std::min<std::size_t>(samples.size(), 4410);
    double sum = 0.0, best = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window) sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return 20.0 * std::log10(std::max(std::sqrt(best / window) / 32768.0, 1e-10));
}

double RmsDb(const int16_t* samples, std::size_t count) {
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return 20.0 * std::log10(std::max(std::sqrt(sum / count) / 32768.0, 1e-10));
}

class Sound : public testing::TestWithParam<SoundCase> {};

TEST_P(Sound, DecodesAsShortCleanMonoPcm) {
    const SoundCase& c = GetParam();
    std::string error;
    const std::optional<Wav> wav = ReadWav(kSoundDir / c.file, error);
    ASSERT_TRUE(wav) << c.file << ": " << error;
    EXPECT_EQ(wav->format, 1) << "PCM";
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->rate, 44100);
    EXPECT_EQ(wav->bits, 16);
    ASSERT_FALSE(wav->samples.empty());

    const double seconds = wav->samples.size() / 44100.0;
    EXPECT_GE(seconds, 0.03);
    EXPECT_LE(seconds, 2.5) << "effects are short; music is the module's job";
    if (c.frequent) {
        EXPECT_LT(seconds, 0.35) << "a sound that restarts many times a second must be short";
    }

    int peak = 0;
    double sum = 0.0;
    for (int16_t s : wav->samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
        sum += s;
    }
    EXPECT_LT(peak, 32500) << "no sample at full scale: the loudness gain must not clip";
    EXPECT_LT(std::fabs(sum / wav->samples.size()), 32768 * 0.02) << "no DC offset";
    const double loudness = LoudnessDb(wav->samples);
    EXPECT_GT(loudness, -18.0) << "normalised by loudness";
    EXPECT_LT(loudness, -8.0);

    // Starts at silence and dies away: no click on start, no sound that stops dead.
    EXPECT_LT(std::abs(wav->samples.front()), 100);
    EXPECT_LT(std::abs(wav->samples.back()), 100);
    const std::size_t tail = 441;  // the last 10 ms
    ASSERT_GT(wav->samples.size(), tail);
    EXPECT_LT(RmsDb(wav->samples.data() + wav->samples.size() - tail, tail), loudness - 30.0)
        << "the end fades out";
}

INSTANTIATE_TEST_SUITE_P(AllSounds, Sound, testing::ValuesIn(kSounds),
                         [](const testing::TestParamInfo<SoundCase>& p) {
                             // GoogleTest wants unique names made of letters and digits, so the
                             // extension and the underscores go: "bonus_large_ball.wav" becomes
                             // "bonuslargeball". Two files that differ only in underscores would
                             // clash.
                             std::string name = p.param.file;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '_');
                             return name;
                         });

// The sounds heard many times a second in busy play (breaks, bounces, hits, the machine gun)
// are equally loud, by their loudest moment and over their whole length, so none of them drowns
// the others.
TEST(Sounds, FrequentOnesShareOneLoudness) {
    double quietest = 0.0, loudest = -200.0, quietestRms = 0.0, loudestRms = -200.0;
    for (const SoundCase& c : kSounds) {
        if (!c.frequent) continue;
        std::string error;
        const std::optional<Wav> wav = ReadWav(kSoundDir / c.file, error);
        ASSERT_TRUE(wav) << c.file << ": " << error;
        const double loudness = LoudnessDb(wav->samples);
        const double rms = RmsDb(wav->samples.data(), wav->samples.size());
        quietest = std::min(quietest, loudness);
        loudest = std::max(loudest, loudness);
        quietestRms = std::min(quietestRms, rms);
        loudestRms = std::max(loudestRms, rms);
    }
    EXPECT_LE(loudest - quietest, 3.0) << "loudest 100 ms";
    EXPECT_LE(loudestRms - quietestRms, 3.0) << "whole sound";
}

TEST(Sounds, AreAllDifferent) {
    std::set<std::string> seen;
    for (const SoundCase& c : kSounds) {
        std::ifstream in(kSoundDir / c.file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // Whole files are compared, header included; insert reports false when the same bytes are
        // already in the set.
        EXPECT_TRUE(seen.insert(bytes).second) << c.file << " repeats another sound";
    }
}

// When the settings files are in the game folder, every sound and the music they name exist.
TEST(Sounds, AudioIniNamesExistingFiles) {
    const fs::path game(ZL_GAME_DIR);
    const std::string ini = (game / "data" / "audio.ini").string();
    // GTEST_SKIP returns from the test, so nothing below runs without the settings file.
    if (!fs::exists(ini)) GTEST_SKIP() << "no audio.ini in the game folder";
    // The directory and the file name are joined as plain text further down, so the setting has to
    // end in its own separator: "sounds/" + "break.wav".
    const std::string soundDir =
        os::GetPrivateProfileString("general", "sounds_directory", "", ini, 512);
    for (int i = 1; i <= 40; ++i) {
        const std::string key = "sound_" + std::to_string(i);
        // The fallback "xxx" matches no entry of kSounds, so it cannot pass the name check below.
        const std::string name = os::GetPrivateProfileString("sounds", key, "xxx", ini, 100);
        EXPECT_TRUE(fs::is_regular_file(game / (soundDir + name))) << key << " = " << name;
        // Existing is not enough: the order must match too, so sound_4 has to be kSounds[3],
        // "hit_block.wav".
        EXPECT_EQ(name, kSounds[i - 1].file) << key;
    }
    const std::string musicDir =
        os::GetPrivateProfileString("general", "musics_directory", "", ini, 512);
    const std::string music = os::GetPrivateProfileString("musics", "music_1", "xxx", ini, 100);
    EXPECT_TRUE(fs::is_regular_file(game / (musicDir + music))) << "music_1 = " << music;
}

}  // namespace
