// The generated music module, played by libopenmpt as the game plays it: it loads without
// complaint, holds the two tunes at orders 0 and 20, both sound, and each loops back to its
// own start after about a minute without running into the other.

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kModulePath = fs::path(ZL_GAME_DIR) / "audio" / "music" / "zephyrlode.xm";
constexpr int kSecondTune = 20;

struct ModuleDeleter {
    void operator()(openmpt_module* m) const { openmpt_module_destroy(m); }
};
using ModulePtr = std::unique_ptr<openmpt_module, ModuleDeleter>;

void CollectLog(const char* message, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(message);
}

ModulePtr LoadModule(std::vector<std::string>* log = nullptr) {
    std::ifstream in(kModulePath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int error = 0;
    const char* message = nullptr;
    openmpt_module* m = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), log ? CollectLog : openmpt_log_func_silent, log, nullptr,
        nullptr, &error, &message, nullptr);
    if (message) openmpt_free_string(message);
    return ModulePtr(m);
}

// One tune: the orders it may play are [first, end).
struct TuneCase {
    const char* name;
    int first;
    bool second;  // the second tune runs to the end of the order list
};

void PrintTo(const TuneCase& c, std::ostream* os) {
    *os << c.name << " from order " << c.first;
}

const TuneCase kTunes[] = {{"TuneOne", 0, false}, {"TuneTwo", kSecondTune, true}};

struct Playback {
    std::vector<float> audio;
    std::vector<int> orders;  // the order playing at each block
};

constexpr int kRate = 24000;
constexpr int kBlock = 240;  // 10 ms

Playback Play(openmpt_module* m, int order, double seconds) {
    openmpt_module_set_repeat_count(m, -1);  // loop for ever, as the game plays it
    openmpt_module_set_position_order_row(m, order, 0);
    Playback p;
    const int blocks = static_cast<int>(seconds * kRate / kBlock);
    p.audio.resize(static_cast<size_t>(blocks) * kBlock);
    for (int b = 0; b < blocks; ++b) {
        const size_t got = openmpt_module_read_float_mono(m, kRate, kBlock, &p.audio[b * kBlock]);
        if (got != kBlock) break;
        p.orders.push_back(openmpt_module_get_current_order(m));
    }
    return p;
}

double Rms(const float* begin, const float* end) {
    double sum = 0.0;
    for (const float* s = begin; s != end; ++s)
        sum += static_cast<double>(*s) * *s;
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

// Writes a stretch of a tune for people to listen to.
void WriteWav(const fs::path& path, const std::vector<float>& audio, size_t frames) {
    frames = std::min(frames, audio.size());
    std::string out = "RIFF";
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        for (int i = 0; i < 2; ++i)
            out.push_back(static_cast<char>(v >> (8 * i)));
    };
    u32(static_cast<uint32_t>(36 + frames * 2));
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(static_cast<uint32_t>(frames * 2));
    for (size_t i = 0; i < frames; ++i) {
        u16(static_cast<uint16_t>(std::lround(std::clamp(audio[i], -1.0f, 1.0f) * 32767.0f)));
    }
    std::ofstream(path, std::ios::binary)
        .write(out.data(), static_cast<std::streamsize>(out.size()));
}

TEST(Music, LoadsWithoutWarningsAndHoldsBothTunes) {
    std::vector<std::string> log;
    ModulePtr m = LoadModule(&log);
    ASSERT_TRUE(m) << "libopenmpt cannot load " << kModulePath;
    for (const std::string& line : log)
        ADD_FAILURE() << "loader says: " << line;
    EXPECT_STREQ(openmpt_module_get_metadata(m.get(), "type"), "xm");
    EXPECT_GE(openmpt_module_get_num_orders(m.get()), kSecondTune + 1)
        << "the second tune starts at order 20";
}

class Tune : public testing::TestWithParam<TuneCase> {};

TEST_P(Tune, SoundsThroughoutAndLoopsToItsOwnStart) {
    const TuneCase& tune = GetParam();
    ModulePtr m = LoadModule();
    ASSERT_TRUE(m);
    const int orderCount = openmpt_module_get_num_orders(m.get());
    const int end = tune.second ? orderCount : kSecondTune;

    const Playback p = Play(m.get(), tune.first, 100.0);
    ASSERT_EQ(p.orders.size() * kBlock, p.audio.size()) << "the tune stopped";

    // Never strays into the other tune, and comes back to its own first order.
    double loopSeconds = 0.0;
    bool left = false;
    for (size_t b = 0; b < p.orders.size(); ++b) {
        const int order = p.orders[b];
        ASSERT_GE(order, tune.first) << "at " << b * kBlock / double(kRate) << " s";
        ASSERT_LT(order, end) << "at " << b * kBlock / double(kRate) << " s";
        if (order != tune.first) left = true;
        if (left && order == tune.first && loopSeconds == 0.0) {
            loopSeconds = b * kBlock / double(kRate);
        }
    }
    EXPECT_GT(loopSeconds, 45.0) << "about a minute before it repeats";
    EXPECT_LT(loopSeconds, 90.0) << "about a minute before it repeats";

    // Audible in every stretch of five seconds, and not clipping.
    const size_t window = 5 * kRate;
    for (size_t at = 0; at + window <= p.audio.size(); at += window) {
        const float* from = p.audio.data() + at;
        EXPECT_GT(Rms(from, from + window), 0.03) << "quiet stretch at " << at / kRate << " s";
    }
    float peak = 0.0f;
    for (float s : p.audio)
        peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 1.0f) << "authored at normal loudness, without clipping";

    WriteWav(fs::path(ZL_TEST_OUTPUT_DIR) / (std::string("music_") + tune.name + ".wav"), p.audio,
             30 * kRate);
}

TEST_P(Tune, StartsSoundingAtOnce) {
    // The game switches tunes by jumping: the new tune must be heard within its first seconds.
    ModulePtr m = LoadModule();
    ASSERT_TRUE(m);
    const Playback p = Play(m.get(), GetParam().first, 3.0);
    ASSERT_FALSE(p.audio.empty());
    EXPECT_GT(Rms(p.audio.data(), p.audio.data() + p.audio.size()), 0.02);
}

INSTANTIATE_TEST_SUITE_P(BothTunes, Tune, testing::ValuesIn(kTunes),
                         [](const testing::TestParamInfo<TuneCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
