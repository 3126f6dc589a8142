// Fuzz target of the settings file, both layouts. Any bytes decode; what is decoded is written in
// the current layout at its full size, and reading that back gives the same settings again, so a
// save after a load never changes what the player had.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "menus/settings_file.h"

namespace {

void CheckSettledAfterSave(const SettingsRecord& loaded) {
    const std::vector<uint8_t> saved = EncodeSettings(loaded);
    Check(saved.size() == kSettingsFileSize);
    SettingsRecord again;
    DecodeSettings(saved, again);
    Check(EncodeSettings(again) == saved);
    Check(again.currentProfile == loaded.currentProfile);
    Check(again.lastProfile == loaded.lastProfile);
    Check(again.lastProfile >= -1 && again.lastProfile < MAX_PROFILES);
    for (const CProfile& p : again.profiles)
        Check(p.name[kStoredNameBytes] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);

    SettingsRecord current;
    DecodeSettings(bytes, current);
    CheckSettledAfterSave(current);

    SettingsRecord old;
    DecodeOldSettings(bytes, old);
    CheckSettledAfterSave(old);
    // Every record in use comes out of the older layout with the two later packs open.
    for (int r = 0; r <= old.lastProfile; ++r) {
        const CProfile& p = old.profiles[static_cast<std::size_t>(r)];
        Check(p.currentLevel[2] == 1 && p.currentLevel[3] == 1);
    }
    return 0;
}
