#pragma once
// What the per-frame driver draws in screen space around the menu and over the game: the
// loading screen's fade-out, the animated menu background, the pictures and texts of particular
// menu screens (greeting, questions, profile screens, high-score table, the seven help pages),
// the pause caption and version line, and the heads-up display while a level is played.
//
// Every position is written for a 1024 x 768 screen and scaled by the application's 2D scale
// factors (m_UiScale). The 3D pictures (showcase bonuses, flying-object models, block samples,
// demo mixers) are drawn through the calls the game application installs with SetOverlayScene.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct HighScoreTable;

// The menu screens whose background, pictures or texts differ. The menu engine tells the
// driver which one is current; every screen not named here is Other.
enum class OverlayScreen {
    Root,
    SavedGame,     // "last_game": continue the saved game or start a new one
    PackFinished,  // "continue_game": the pack has no further level
    LevelPage,     // a level page of any present pack
    Players,
    CreateProfile,
    DeleteProfile,
    CreateInfo,    // the missing-name notice
    ApplyConfirm,  // the graphics options' apply confirmation
    HighScores,
    HelpControls,  // help page 1
    HelpBonuses1,  // help pages 2 to 4
    HelpBonuses2,
    HelpBonuses3,
    HelpFeatures,  // help page 5
    HelpBlocks,    // help page 6
    HelpCredits,   // help page 7
    Other,
};

// The 3D pictures the overlays draw. The camera calls start out on the scene camera; the game
// application installs every picture call at start-up (a call left empty draws nothing, which
// is how the overlays run without the game's models).
struct COverlayScene {
    // Sets the three scene angles and the camera distance, then UpdateCameraMatrices.
    std::function<void(float yaw, float pitch, float roll, float distance)> setCamera;
    // Sets the three scene angles only (the pictures' world matrices turn with them).
    std::function<void(float yaw, float pitch, float roll)> setSceneAngles;
    // g_CameraDistance.
    std::function<float()> cameraDistance;
    // CBonusManager::Update(device, frame time, paused = true) on g_ShowcaseBonuses.
    std::function<void(float frameTime)> updateShowcaseBonuses;
    // CBonusManager::RenderShowcase(device, x, y, z, kind, scale) on g_ShowcaseBonuses.
    std::function<void(float x, float y, float z, int kind, float scale)> renderShowcaseBonus;
    // CMachine::RenderObjectModel(x, y, z, type, scale, frame time).
    std::function<void(float x, float y, float z, int type, float scale, float frameTime)>
        renderObjectModel;
    // CBlockField::RenderHelpSamples(frame time) on g_GameBlockField.
    std::function<void(float frameTime)> renderHelpSamples;
    // CMixerManager::Update(device, frame time, move = false), then CMixerManager::Draw, on
    // g_DemoMixers.
    std::function<void(float frameTime)> updateDemoMixers;
    std::function<void()> drawDemoMixers;
};

// The camera calls on the scene camera (g_SceneYaw, g_ScenePitch, g_SceneRoll,
// g_CameraDistance, UpdateCameraMatrices), the rest empty.
COverlayScene DefaultOverlayScene();
void SetOverlayScene(COverlayScene scene);
COverlayScene& OverlayScene();

// The animation state of the overlays, with its values at load.
struct COverlayState {
    static constexpr int kCloudCount = 7;

    float m_Bob = 140.0f;  // drives the clouds' sway and the haze's alpha, 0..140
    float m_BobDirection = -1.0f;
    std::array<float, kCloudCount> m_CloudX{-260.0f, 80.0f, 250.0f, 550.0f, 750.0f, 220.0f, 650.0f};
    float m_PlanePosition = 750.0f;  // the menu's plane, -750..750
    float m_PlaneDirection = -1.0f;
    float m_PlaneHeight = -10.0f;
    int m_SnailFrame = 0;  // 0..47 and back
    int m_SnailDirection = 1;
    float m_SnailWait = 0.05f;    // seconds to the snail's next step
    float m_MenuFadeIn = 255.0f;  // black over the first menu frames, falls once to 0
    float m_EnergyPulse = 20.0f;  // alpha of the super-charge bar, 20..250
    float m_EnergyPulseDirection = 1.0f;
    float m_CaretAlpha = 0.0f;  // the name entry's caret, 0..255
    float m_CaretDirection = 1.0f;
    // The texts of the level-pack screen's four pack buttons, named by the pack-finished
    // screen (filled in when the menu screens are built).
    std::array<std::string, 4> m_PackButtonTexts;
};

extern COverlayState g_OverlayState;

// --- The loading screen's fade-out -----------------------------------------------------------
// The loading picture (bar full, no frame) in grey `grey` 0..255 over the whole screen.
void DrawLoadingFade(int grey);

// --- Menu and pause states -------------------------------------------------------------------
// Before the menu: animators, sky, clouds, haze, plane, logo, snail, blade, the screen's plate
// and the edition logo.
void DrawMenuBackground(float frameTime, OverlayScreen screen);
// Before the menu, after the background: the 3D pictures of the help pages.
void DrawScreenPictures(float frameTime, OverlayScreen screen);
// After the menu: the current screen's texts, the version line and the menu's fade-in.
// `paused` is set in the pause state (the root screen then shows the pause caption).
void DrawScreenTexts(float frameTime, OverlayScreen screen, bool paused,
                     const HighScoreTable& highScores);
// The name being typed on the profile-creation screen, with its blinking caret.
void DrawProfileNameEntry(float frameTime);
// The ten rows of the high-score table, the entry just placed blinking.
void DrawHighScoreTable(float frameTime, const HighScoreTable& table);

// Advances the machine's picture clock and swings its idle sway angle: the flying-object
// pictures animate with them.
void AnimateMachinePicture(float frameTime);

// --- Playing state ---------------------------------------------------------------------------
// After the scene: panels with level, lives and score, the super-charge bar and the column of
// the weapon and the running timers.
void DrawHeadsUpDisplay(float frameTime);

// The target width of the super-charge bar for 0..3 charge parts.
float SuperChargeTargetWidth(int32_t parts);
