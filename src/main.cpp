// The entry point: the game folder becomes the working directory, one running copy, then the
// application's window and main loop.

#include <cstdio>
#include <memory>

#include "game/game_app.h"
#include "platform/os/paths.h"
#include "platform/os/settings_folder.h"
#include "platform/os/single_instance.h"

int main() {
    if (!os::EnterGameFolder()) return 1;

    const auto settingsFolder = os::CreateSettingsFolder();
    std::unique_ptr<os::SingleInstanceLock> instance;
    if (settingsFolder) {
        instance = os::SingleInstanceLock::Acquire(*settingsFolder);
        if (!instance) return 0;  // another copy runs: end at once, silently
    }

    static CGameApp app;
    app.m_bWindowed = true;
    if (app.Create(false) < 0) return 1;
    app.m_bActive = true;
    return app.Run();
}
