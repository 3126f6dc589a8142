#pragma once
// The game's application object.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/graphics_app.h"
#include "framework/static_object.h"
#include "menus/menu.h"
#include "menus/profile.h"
#include "platform/os/single_instance.h"

enum GameState {
    GAME_STATE_START = 0,
    GAME_STATE_PLAYING = 1,
    GAME_STATE_MENU = 2,
    GAME_STATE_EDITOR = 3,
    GAME_STATE_PAUSED = 4,
    GAME_STATE_LOADING = 5,
};

inline constexpr const char* kGameTitle = "Zephyrlode 2 Orvane";

// How the entry point runs the game: on the display, or headless on the recording device (the
// headless player and tests), and where the settings folder lives.
struct GameRunOptions {
    bool headless = false;
    bool windowed = false;                    // forces a window (the headless player on GL)
    bool scripted = false;                    // input and activity come from a script only
    std::optional<std::string> settingsBase;  // replaces the user's data folder
    std::function<void()> onSplashPass;       // runs at every pass of the splash (the player)
};

class CGameApp : public CGraphicsApp {
public:
    CGameApp();

    // Virtual operations of the application, in slot order.
    void Shutdown() override;
    int64_t HandleWindowMessage(const platform::WindowMessage& message) override;
    int RunFrame() override;
    void PollInput() override;

    // The entry point's steps after the static objects exist: settings folder, one running
    // copy, settings file, window and device, one-time initialisation. False when the program
    // must end now, with `exitCode`.
    bool Start(const GameRunOptions& options, int& exitCode);
    // Loads everything behind the loading screen; false (after saying why) when the game
    // cannot run.
    bool OneTimeInit();
    // The full release and reload after a display-mode change or a lost device.
    void RestoreAll();
    // Writes "config.cf4" (every orderly quit does).
    void SaveSettingsFile();

    // Start-up step 1: the four level-pack folders and the delay after a level from
    // "levels.ini", then which of packs 2 to 4 are present.
    void ReadLevelPackSettings();
    // Start-up step 5: the language flag from "levels.ini".
    void ReadLanguage();

    static constexpr int kPackCount = 4;
    // The default folder of every pack, relative to the game folder.
    static constexpr const char* kDefaultPackFolder = "levels\\";

    float m_LoadingFadeTime = 0.0f;     // seconds spent in GAME_STATE_LOADING
    bool m_LoadingFadeStarted = false;  // set on the first frame of GAME_STATE_LOADING
    std::string m_SettingsFolder;       // the per-user settings folder, ending with a separator
    std::array<CProfile, MAX_PROFILES> m_Profiles{};
    int32_t m_CurrentProfile = -1;  // the profile in play and shown, -1 for none
    int32_t m_LastProfile = -1;     // records 0..m_LastProfile are in use, -1 for none
    int32_t m_ProfileOnEntry = -1;  // m_CurrentProfile when the players screen opened
    int32_t m_PackIndex = 0;        // current level pack 0..3
    std::array<uint8_t, kPackCount - 1> m_PackPresent{};  // packs 2, 3 and 4 are present
    int32_t m_EditorEnabled = 0;                          // the level editor is reachable
    uint8_t m_bEnglish = 1;  // 1: the English data files, 0: the Russian ones
    std::array<float, 2> m_ScreenScale{1.0f, 1.0f};  // scale of full-screen pictures
    float m_MenuGrey = 240.0f;                       // grey level of the menu sky
    std::array<float, 2> m_UiScale{1.0f, 1.0f};      // the 2D layout scale factors sx, sy
    int m_GameState = GAME_STATE_START;
    // Folder of each level pack, relative to the game folder and ending with a separator.
    std::array<std::string, kPackCount> m_PackFolders{kDefaultPackFolder, kDefaultPackFolder,
                                                      kDefaultPackFolder, kDefaultPackFolder};

    // Pausing a level in play: the camera kept for the resume, the pause menu shown.
    void PauseFromPlay();
    // Resuming it: the camera as it was when the pause began.
    void RestoreSavedCamera();

    bool m_bSettingsSaved = false;     // the settings file was written on this quit already
    bool m_bLoadingResources = false;  // one-time initialisation or a full restore runs

    // Installs the overlays' 3D pictures (showcase bonuses, flying-object pictures, block
    // samples) and the shadow casters; one-time initialisation calls it.
    void ConnectScenePictures();

protected:
    int GameStateForTiming() const override { return m_GameState; }
    void MessageDispatched() override;

private:
    void OnWindowDestroyed();
    void RunUpdateSteps(float frameTime);
    void UpdatePlayingStep(float step);
    void HandlePauseKeys();
    void HandleFrameKeys();
    void CheckDevice();
    void ResetLostDevice();
    // Play and the editor hold the mouse; the other states leave it to the system.
    bool HoldsTheMouse() const {
        return m_GameState == GAME_STATE_PLAYING || m_GameState == GAME_STATE_EDITOR;
    }
    // Draws the frame of the game state; false when the frame must not be presented.
    bool DrawFrame(float frameTime);
    void LoadingStep(int step);
    bool DrawMenuFrame(float frameTime);
    void DrawPlayingScene(float frameTime);
    void HandlePointer();
    // The editor's text font; without a usable system font it is left out, said once.
    void CreateTextFont();
    void ReleaseDeviceMeshes();
    void CloneDeviceMeshes();
    void ConnectTextureSet();

    std::unique_ptr<os::SingleInstanceLock> m_InstanceLock;
    std::function<void()> m_OnSplashPass;
    std::unique_ptr<CMenu> m_Menu;  // the menu object g_pMenu points to
    float m_LoadingGrey = 255.0f;
};

ZL_DECLARE_STATIC_OBJECT(CGameApp, g_GameApp);
