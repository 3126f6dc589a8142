// The music module: two tunes in one XM file, the first from order 0, the second from
// order 20; the game switches between them by moving the player to those orders.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "datagen.h"
#include "music/instruments.h"
#include "music/score.h"
#include "music/tunes.h"
#include "music/xm_module.h"

namespace datagen {

namespace {

constexpr int kSecondTuneOrder = 20;

}  // namespace

bool WriteMusic(const Context& ctx) {
    xm::Module module;
    module.name = "Zephyrlode";
    module.channels = music::kChannelCount;
    const music::Tune one = music::TuneOne();
    const music::Tune two = music::TuneTwo();
    module.speed = one.speed;
    module.bpm = one.bpm;
    module.instruments = music::MakeInstruments();
    if (!music::ArrangeTune(one, module)) return false;
    if (module.orders.size() != kSecondTuneOrder) {
        std::fprintf(stderr, "datagen: music: the first tune fills %zu orders, not %d\n",
                     module.orders.size(), kSecondTuneOrder);
        return false;
    }
    if (!music::ArrangeTune(two, module)) return false;

    const std::filesystem::path dir = ctx.out / "audio" / "music";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path path = dir / "zephyrlode.xm";
    const std::string bytes = xm::Serialize(module);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (ec || !file) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace datagen
