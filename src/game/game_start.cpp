// The life of the process around the main loop: the entry point's steps, one-time
// initialisation behind the loading screen, the full restore after a display change or a lost
// device, and the final clean-up.

#include <cstdio>
#include <string>

#include "framework/app_timer.h"

#include "editor/editor.h"
#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/game_files.h"
#include "framework/audio.h"
#include "framework/input.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/startup_trace.h"
#include "machine/machine.h"
#include "platform/os/message_box.h"
#include "platform/os/settings_folder.h"
#include "platform/os/shell.h"

namespace {
constexpr int kStartVolume = 93;
}

bool CGameApp::Start(const GameRunOptions& options, int& exitCode) {
    exitCode = 0;
    // 1-2. The settings folder. Without one the game runs, but saves nothing.
    const auto folder = os::CreateSettingsFolder(options.settingsBase);
    game::TraceStep("settings folder");
    if (folder) {
        m_SettingsFolder = *folder;
    } else {
        m_SettingsFolder.clear();
        std::fprintf(stderr,
                     "zephyrlode2: the settings folder cannot be made; nothing will be saved\n");
    }
    // 3. One running copy: a second one ends at once, silently.
    if (folder) {
        m_InstanceLock = os::SingleInstanceLock::Acquire(*folder);
        game::TraceStep("single instance");
        if (!m_InstanceLock) return false;
    }
    // 5. The settings file, the current layout first.
    bool settingsLoaded = g_GameFiles.LoadSettings("config.cf4");
    if (!settingsLoaded) settingsLoaded = g_GameFiles.LoadSettingsV1("config.cfg");
    game::TraceStep(settingsLoaded ? "settings loaded" : "settings missing");
    if (options.windowed) m_bWindowed = true;
    // 6. Window, display modes and device; their failures have shown their messages.
    const int created = options.headless ? CreateHeadless(settingsLoaded) : Create(settingsLoaded);
    game::TraceStep("window and device");
    if (created < 0) {
        exitCode = 0;
        return false;
    }
    // 7. One-time initialisation. When it fails the game says why and ends.
    if (!OneTimeInit()) {
        os::MessageBox("The game could not be started: its resources could not be created.",
                       kGameTitle, os::MessageBoxIcon::Error);
        exitCode = 1;
        return false;
    }
    return true;
}

void CGameApp::LoadingStep(int step) {
    game::TraceStep("loading step " + std::to_string(step));
    RenderLoadingFrame(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, step, 255);
}

bool CGameApp::OneTimeInit() {
    ReadLevelPackSettings();
    game::TraceStep("level packs");
    os::ShowSystemCursor(false);
    g_Input.Create(m_Window);
    g_Input.SetMouseExclusive(true);
    game::TraceStep("input devices");
    for (int step = 1; step <= 4; ++step)
        LoadingStep(step);
    ReadLanguage();
    game::TraceStep("language");
    if (!m_SettingsLoaded) {
        g_Audio.m_MusicVolume = kStartVolume;
        g_Audio.m_SoundVolume = kStartVolume;
    }
    g_GameProgress.ReadTextTables(m_bEnglish != 0);
    game::TraceStep("text tables");
    LoadingStep(5);
    LoadingStep(6);
    LoadingStep(7);
    LoadingStep(8);
    LoadingStep(9);
    g_Audio.Init(m_Window);
    g_Audio.SetVolume(g_Audio.m_MusicVolume, true);
    g_Audio.SetVolume(g_Audio.m_SoundVolume, false);
    game::TraceStep("audio");
    m_bActive = true;
    m_bSaved32BitWanted = m_b32BitWanted;
    m_SavedModeIndex = m_ModeIndex;
    m_bSavedWindowed = m_bWindowed;
    LoadingStep(10);
    return true;
}

void CGameApp::RestoreAll() {
    m_bActive = false;
    ApplyDisplayMode();
    if (m_pDevice != nullptr)
        m_pDevice->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    for (int step = 7; step <= 10; ++step)
        LoadingStep(step);
    g_Audio.Resume();
    g_Input.SetMouseExclusive(true);
    m_PrevTime = static_cast<float>(AppTimer());
    os::ShowSystemCursor(false);
    m_bActive = true;
    m_bSaved32BitWanted = m_b32BitWanted;
    m_SavedModeIndex = m_ModeIndex;
    m_bSavedWindowed = m_bWindowed;
}

void CGameApp::Shutdown() {
    g_GameBlockField.Release();
    game::TraceStep("release block field");
    g_Input.ReleaseMouse();
    g_Input.ReleaseKeyboard();
    game::TraceStep("release input");
    g_Audio.Shutdown();
    game::TraceStep("release audio");
}

void CGameApp::SaveSettingsFile() {
    if (m_SettingsFolder.empty()) return;
    m_bSettingsSaved = g_GameFiles.SaveSettings("config.cf4");
}
