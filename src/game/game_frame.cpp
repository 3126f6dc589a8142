// The per-frame driver: the minimised window and the device check, the per-frame keys, the
// fixed update steps while a level is played, and one frame drawn for the game state.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "editor/editor.h"
#include "effects/debris.h"
#include "effects/explosion_manager.h"
#include "effects/message_list.h"
#include "field/backdrop.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/field.h"
#include "field/game_files.h"
#include "framework/app_timer.h"
#include "framework/audio.h"
#include "framework/font.h"
#include "framework/input.h"
#include "framework/texture_font.h"
#include "game/fixed_time_step.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/overlays.h"
#include "game/scene_camera.h"
#include "game/startup_trace.h"
#include "machine/bonus_manager.h"
#include "machine/laser_beams.h"
#include "machine/machine.h"
#include "machine/mixer_manager.h"
#include "machine/towers.h"
#include "menus/menu.h"
#include "menus/menu_actions.h"
#include "platform/input/key_codes.h"
#include "platform/os/shell.h"

namespace {
// A grey of 255 falling by 500 per second reaches 0 after 0.51 s, so the rest of the 0.75 s shows
// the loading screen fully dark before the menu opens.
constexpr float kLoadingFadeSeconds = 0.75f;
constexpr float kLoadingFadePerSecond = 500.0f;
constexpr uint32_t kBlack = 0xFF000000;
constexpr int kLastFloor = 15;
constexpr int kLastBackdrop = 10;
}  // namespace

void CGameApp::PollInput() {
    g_Input.PollKeyboard();
    g_Input.PollMouse();
}

namespace {
// The camera kept while a game is paused: yaw, pitch, roll and distance.
struct SavedCamera {
    // Until the first SaveCamera, a restore gives a straight view at the initial distance.
    float yaw = 0, pitch = 0, roll = 0, distance = kInitialCameraDistance;
} g_SavedCamera;

// There is one slot, so each pause overwrites the last saved view. The zoom target
// g_CameraTargetDistance is not part of it and keeps its value through a pause.
void SaveCamera() {
    g_SavedCamera = {g_SceneYaw, g_ScenePitch, g_SceneRoll, g_CameraDistance};
}

void RestoreCamera() {
    g_SceneYaw = g_SavedCamera.yaw;
    g_ScenePitch = g_SavedCamera.pitch;
    g_SceneRoll = g_SavedCamera.roll;
    g_CameraDistance = g_SavedCamera.distance;
}

constexpr float kZoomStep = 25.0f;
// Distances are negative, so "nearest" is the larger number. Zooming out subtracts and is held by
// max against -300; zooming in adds and is held by min against -190. From -290, one step out gives
// -315, held at -300.
constexpr float kZoomNearest = -190.0f;
constexpr float kZoomFarthest = -300.0f;
constexpr float kWheelZoomFactor = 0.1f;
}  // namespace

// Which overlays go with the menu's current screen.
// The menu file's section of the screen the menu shows: the one whose header caption belongs to
// the current screen (the root screen's header has no parent).
std::optional<CMenu::Section> CurrentMenuSection() {
    // Sections are told apart only by their header text. If two sections had the same header, the
    // one earlier in the enum would win.
    if (g_pMenu == nullptr) return std::nullopt;
    const CMenuItem* screen = g_pMenu->CurrentScreen();
    for (const auto* node = g_pMenu->FirstNode(); node != nullptr; node = node->next) {
        const CMenuItem& item = *node->element;
        // Other items, and captions that belong to other screens, are passed over. A caption of
        // the current screen that matches no header does not end the search either.
        if (item.m_Type != MENU_ITEM_CAPTION || item.m_pParent != screen) continue;
        for (int s = 0; s < CMenu::SECTION_COUNT; ++s) {
            const auto section = static_cast<CMenu::Section>(s);
            if (g_pMenu->Texts(section).header == item.m_Text.data()) return section;
        }
    }
    return std::nullopt;
}

// Turns the menu's section into the overlay to draw. With no menu at all the answer is Root; a
// menu screen that matches no section, or a section absent from the table, gives Other. The five
// level pages share one overlay.
OverlayScreen CurrentOverlayScreen() {
    static const std::pair<CMenu::Section, OverlayScreen> kScreens[] = {
        {CMenu::SECTION_MAIN, OverlayScreen::Root},
        {CMenu::SECTION_LAST_GAME, OverlayScreen::SavedGame},
        {CMenu::SECTION_CONTINUE_GAME, OverlayScreen::PackFinished},
        {CMenu::SECTION_PLAYERS, OverlayScreen::Players},
        {CMenu::SECTION_CREATE, OverlayScreen::CreateProfile},
        {CMenu::SECTION_DELETE, OverlayScreen::DeleteProfile},
        {CMenu::SECTION_CREATE_INFO, OverlayScreen::CreateInfo},
        {CMenu::SECTION_APPLY, OverlayScreen::ApplyConfirm},
        {CMenu::SECTION_HIGH_SCORES, OverlayScreen::HighScores},
        {CMenu::SECTION_HELP_CONTROLS, OverlayScreen::HelpControls},
        {CMenu::SECTION_HELP_BONUSES_1, OverlayScreen::HelpBonuses1},
        {CMenu::SECTION_HELP_BONUSES_2, OverlayScreen::HelpBonuses2},
        {CMenu::SECTION_HELP_BONUSES_3, OverlayScreen::HelpBonuses3},
        {CMenu::SECTION_HELP_FEATURES, OverlayScreen::HelpFeatures},
        {CMenu::SECTION_HELP_BLOCKS, OverlayScreen::HelpBlocks},
        {CMenu::SECTION_HELP_CREDITS, OverlayScreen::HelpCredits},
        {CMenu::SECTION_LEVELS_1, OverlayScreen::LevelPage},
        {CMenu::SECTION_LEVELS_2, OverlayScreen::LevelPage},
        {CMenu::SECTION_LEVELS_3, OverlayScreen::LevelPage},
        {CMenu::SECTION_LEVELS_4, OverlayScreen::LevelPage},
        {CMenu::SECTION_LEVELS_5, OverlayScreen::LevelPage},
    };
    const auto section = CurrentMenuSection();
    if (!section) return g_pMenu == nullptr ? OverlayScreen::Root : OverlayScreen::Other;
    for (const auto& [from, screen] : kScreens) {
        if (from == *section) return screen;
    }
    return OverlayScreen::Other;
}

// While a profile name is typed, the pause and zoom keys are letters.
bool TypingProfileName() {
    // An empty optional never equals a section, so this is false when there is no menu or the
    // screen is not recognised.
    return CurrentMenuSection() == CMenu::SECTION_CREATE;
}

// The name typed on the profile-creation screen goes into the current profile.
void TypeProfileName() {
    if (!TypingProfileName()) return;
    const int index = g_GameApp.m_CurrentProfile;
    // The index can be -1, which DrawFrame takes as "no profile yet", so it is checked before it
    // is used on the array.
    if (index < 0 || index >= MAX_PROFILES) return;
    auto& name = g_GameApp.m_Profiles[static_cast<std::size_t>(index)].name;
    const int ch = g_Input.ReadCharKey();
    if (ch == CInput::CHAR_NONE || ch == CInput::CHAR_NO_GLYPH) return;
    const std::size_t length = std::strlen(name.data());
    if (ch == CInput::CHAR_BACKSPACE) {
        // Backspace on an empty name does nothing; without the test, length - 1 would wrap round
        // to a huge index.
        if (length > 0) name[length - 1] = '\0';
        return;
    }
    // A name cannot begin with a space, but spaces after the first character are accepted.
    if (ch == ' ' && length == 0) return;
    // The last character allowed lands at index kTypedNameChars - 1 and its terminator at
    // kTypedNameChars, so the name array needs at least kTypedNameChars + 1 elements.
    if (length < static_cast<std::size_t>(kTypedNameChars)) {
        name[length] = static_cast<char>(ch);
        name[length + 1] = '\0';
    }
}

// Does not test the state itself: both callers, HandlePauseKeys and RunFrame, call it only while a
// level is played. Called when already paused, it would overwrite the saved view with the current
// one.
void CGameApp::PauseFromPlay() {
    SaveCamera();
    m_GameState = GAME_STATE_PAUSED;
    g_Input.SetMouseExclusive(false);
    if (g_pMenu != nullptr) {
        g_pMenu->ShowRootScreen();
        g_pMenu->SetContinueItemVisible(true);
    }
}

void CGameApp::RestoreSavedCamera() {
    RestoreCamera();
}

// The same keys pause and resume, depending on the state. In states other than playing, editor and
// paused they do nothing.
void CGameApp::HandlePauseKeys() {
    if (TypingProfileName()) return;
    const bool pause =
        g_Input.KeyRepeat(KEY_ESCAPE) || g_Input.KeyRepeat(KEY_PAUSE) || g_Input.KeyRepeat(KEY_P);
    if (!pause) return;
    switch (m_GameState) {
        case GAME_STATE_PLAYING:
            PauseFromPlay();
            break;
        case GAME_STATE_EDITOR:
            SaveCamera();
            m_GameState = GAME_STATE_PAUSED;
            g_Input.SetMouseExclusive(false);
            // Unlike a pause from play, a pause from the editor leaves the menu on whichever
            // screen it last showed.
            if (g_pMenu != nullptr) g_pMenu->SetContinueItemVisible(true);
            break;
        case GAME_STATE_PAUSED: {
            KeepProfileOfPausedGame();
            RestoreCamera();
            g_Input.SetMouseExclusive(true);
            bool ballInPlay = false;
            // Walks the whole list through its own cursor; one ball in play is enough to set the
            // flag.
            for (bool ok = g_BallSet.m_Balls.First(); ok; ok = g_BallSet.m_Balls.Next()) {
                ballInPlay = ballInPlay || g_BallSet.m_Balls.Current()->m_InPlay != 0;
            }
            // The state before the pause is not remembered but worked out again: the editor comes
            // back only if it is enabled, no ball is in play, no intro flight runs and no
            // level-end countdown is under way. Otherwise play resumes.
            const bool toEditor = m_EditorEnabled != 0 && !ballInPlay &&
                                  g_GameProgress.m_IntroFlight == 0 &&
                                  g_GameProgress.m_LevelEndCountdown == 0.0f;
            m_GameState = toEditor ? GAME_STATE_EDITOR : GAME_STATE_PLAYING;
            break;
        }
        default:
            break;
    }
}

// The zoom keys work in every state, menus included, except during the intro flight or while a
// name is typed. The floor, backdrop and tune keys work only during play.
void CGameApp::HandleFrameKeys() {
    if (g_GameProgress.m_IntroFlight == 0 && !TypingProfileName()) {
        if (g_Input.KeyRepeat(KEY_MINUS)) {
            g_CameraTargetDistance = std::max(kZoomFarthest, g_CameraTargetDistance - kZoomStep);
        }
        if (g_Input.KeyRepeat(KEY_EQUALS)) {
            g_CameraTargetDistance = std::min(kZoomNearest, g_CameraTargetDistance + kZoomStep);
        }
    }
    if (m_GameState != GAME_STATE_PLAYING) return;
    if (g_Input.KeyRepeat(KEY_F5)) {
        // Wraps from 15 to 0, which makes 16 floors. Comparing with >= also brings an index beyond
        // the last floor back to 0.
        g_Field.m_FloorIndex = g_Field.m_FloorIndex >= kLastFloor ? 0 : g_Field.m_FloorIndex + 1;
    }
    if (g_Input.KeyRepeat(KEY_F6)) {
        g_Field.m_BackdropIndex =
            g_Field.m_BackdropIndex >= kLastBackdrop ? 0 : g_Field.m_BackdropIndex + 1;
    }
    if (g_Input.KeyRepeat(KEY_F7)) g_Audio.SwitchTune();
}

namespace {
// One component's update in a fixed step.
struct UpdateStep {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and reach
    // their components through the globals.
    void (*run)(float step);
};

// The updates of one fixed step, in their order.
const UpdateStep kUpdateSteps[] = {
    {"block field", [](float s) { g_GameBlockField.Update(s); }},
    {"machine", [](float s) { g_Machine.Update(s); }},
    {"game progress", [](float s) { g_GameProgress.Update(s, g_GameProgress.m_IntroFlight); }},
    {"ball set", [](float s) { g_BallSet.Update(s); }},
    {"debris", [](float s) { g_Debris.Update(g_GameApp.m_pDevice, s); }},
    {"bonuses", [](float s) { g_Bonuses.Update(s, false); }},
    {"explosions", [](float s) { g_Explosions.Update(s); }},
    {"towers", [](float s) { g_Towers.Update(s); }},
    {"laser beams", [](float s) { g_LaserBeams.Update(s); }},
    {"messages", [](float s) { g_Messages.Update(s); }},
    {"mixers", [](float s) { g_Mixers.Update(g_GameApp.m_pDevice, s, true); }},
    {"machine break-apart", [](float s) { g_Machine.UpdateBreakApart(s); }},
};
}  // namespace

// Runs the whole table in order. A component that changes the game state midway does not stop the
// ones after it.
void CGameApp::UpdatePlayingStep(float step) {
    game::TraceStep("update step");
    for (const UpdateStep& update : kUpdateSteps) {
        game::TraceStep(update.name);
        update.run(step);
    }
}

// Splits the frame into full fixed steps and one shorter remainder: a frame of 2.5 steps runs 1, 1
// and 0.5. A frame of zero length still runs one step of length 0. The number of steps is not
// capped, so a long frame runs many.
void CGameApp::RunUpdateSteps(float frameTime) {
    // Every component that reads the frame time during a step sees the step's length.
    float rest = frameTime;
    for (;;) {
        const float step = rest > FIXED_TIME_STEP ? FIXED_TIME_STEP : rest;
        m_FrameTime = step;
        UpdatePlayingStep(step);
        // Tested before subtracting, so a frame of exactly two steps runs two and not a third of
        // zero length.
        if (rest <= FIXED_TIME_STEP) break;
        rest -= FIXED_TIME_STEP;
    }
    // The steps overwrote the member with their own length; later readers in this frame need the
    // full frame time again.
    m_FrameTime = frameTime;
}

// Brings the device back in place: the mesh copies and the font's drawing resources are released
// before Reset and made again after it, and the materials are set up anew. m_bActive is false for
// the duration.
void CGameApp::ResetLostDevice() {
    m_bActive = false;
    ReleaseDeviceMeshes();
    if (g_pTextFont) g_pTextFont->ReleaseDrawResources();
    // The result is only noted here. The remaining steps run regardless, and a device that is lost
    // again gets the full RestoreAll at the end.
    const bool lostAgain = m_pDevice->Reset(m_PresentParams) == gfx::Result::DeviceLost;
    m_pDevice->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kBlack, 1.0f, 0);
    if (gfx::Succeeded(m_pDevice->BeginScene())) m_pDevice->EndScene();
    m_pDevice->Present();
    if (g_pTextFont) g_pTextFont->CreateDrawResources();
    g_Machine.InitMaterials();
    g_Bonuses.InitColourMaterials();
    g_GameBlockField.ResetStyle237Materials();
    CloneDeviceMeshes();
    g_Input.SetMouseExclusive(HoldsTheMouse());
    m_bActive = true;
    os::ShowSystemCursor(false);
    if (lostAgain) RestoreAll();
}

// Chooses between two recoveries: a device ready for a reset is reset in place, while one still
// lost goes through RestoreAll, which also applies the display mode and reloads the textures.
void CGameApp::CheckDevice() {
    switch (m_pDevice->TestCooperativeLevel()) {
        case gfx::Result::DeviceNotReset:
            ResetLostDevice();
            break;
        case gfx::Result::DeviceLost:
            RestoreAll();
            os::ShowSystemCursor(false);
            break;
        default:
            break;
    }
}

// Draws one frame for the current state and also moves the start-up along: START to LOADING to
// MENU. Returns false only when DrawMenuFrame does, that is, when a menu action has started a
// level.
bool CGameApp::DrawFrame(float frameTime) {
    switch (m_GameState) {
        case GAME_STATE_START:
            m_GameState = GAME_STATE_LOADING;
            g_Input.SetMouseExclusive(false);
            g_Audio.Play(g_Audio.m_MusicIndex, true, true);
            break;
        case GAME_STATE_LOADING:
            // The first fade frame counts as zero time, so the time spent loading does not use up
            // the fade at once.
            if (!m_LoadingFadeStarted) {
                m_LoadingFadeStarted = true;
                m_FrameTime = 0.0f;
                frameTime = 0.0f;
                m_LoadingFadeTime = 0.0f;
            }
            m_LoadingFadeTime += frameTime;
            if (m_LoadingFadeTime <= kLoadingFadeSeconds) {
                m_LoadingGrey = std::max(0.0f, m_LoadingGrey - frameTime * kLoadingFadePerSecond);
                DrawLoadingFade(static_cast<int>(m_LoadingGrey));
            } else {
                m_GameState = GAME_STATE_MENU;
                // The loading screen has faded for good: its pictures go (the logos stay for
                // the help pages).
                g_Font.m_pLoadingLogo.reset();
                g_Font.m_pLoadingBar.reset();
                g_Font.m_pLoadingBackground.reset();
                g_Input.SetMouseExclusive(false);
                if (m_CurrentProfile == -1) OpenCreateProfileScreen();
                // The menu is drawn in the same frame that ends the fade, so no empty frame comes
                // between them.
                if (!DrawMenuFrame(frameTime)) return false;
            }
            break;
        case GAME_STATE_MENU:
        case GAME_STATE_PAUSED:
            if (!DrawMenuFrame(frameTime)) return false;
            break;
        case GAME_STATE_PLAYING:
            DrawPlayingScene(frameTime);
            break;
        case GAME_STATE_EDITOR:
            g_Backdrop.Render(m_pDevice);
            g_Field.Render();
            g_Towers.Render();
            g_Editor.Render(frameTime);
            break;
        default:
            break;
    }
    // Runs after the switch and so sees a state changed there: the START frame already counts as
    // LOADING and draws no cursor.
    HandlePointer();
    return true;
}

void CGameApp::DrawPlayingScene(float frameTime) {
    g_Backdrop.Render(m_pDevice);
    g_Mixers.Draw(m_pDevice);  // mixers: right after the backdrop
    g_Field.Render();
    g_Towers.Render();
    g_BallSet.Render(frameTime);
    g_Debris.Render(m_pDevice);
    g_GameBlockField.Render(frameTime);
    g_Machine.Render(frameTime);
    g_Machine.RenderBreakApart(frameTime);
    g_Font.DrawShadows(m_pDevice);
    g_Bonuses.Render(m_pDevice);
    g_Machine.RenderShield();
    g_Messages.Draw();
    // The point-sprite effects last, with software vertex processing.
    m_pDevice->SetSoftwareVertexProcessing(true);
    g_BallSet.RenderTrails();
    g_Machine.m_Effects.Render(m_pDevice);
    g_LaserBeams.Render(m_pDevice);
    g_Explosions.Render(m_pDevice);
    m_pDevice->SetSoftwareVertexProcessing(false);
    // During the intro flight the target is left alone, as the flight guides the camera. The scene
    // is already drawn here, so any movement shows from the next frame on.
    if (g_GameProgress.m_IntroFlight == 0) FollowCameraTarget(frameTime);
    DrawHeadsUpDisplay(frameTime);
}

bool CGameApp::DrawMenuFrame(float frameTime) {
    OverlayScreen screen = CurrentOverlayScreen();
    DrawMenuBackground(frameTime, screen);
    DrawScreenPictures(frameTime, screen);
    if (g_pMenu == nullptr) return true;
    g_pMenu->HandleInput();
    g_pMenu->UpdateMouseHover();
    // A menu action that started a level: this frame is not presented.
    if (m_GameState == GAME_STATE_PLAYING) return false;
    g_pMenu->Render(frameTime);
    // Read again because the input handled above may have opened another screen, whose texts must
    // go with the menu just rendered.
    screen = CurrentOverlayScreen();
    DrawScreenTexts(frameTime, screen, m_GameState == GAME_STATE_PAUSED, g_GameFiles.m_HighScores);
    return true;
}

void CGameApp::HandlePointer() {
    if (m_GameState == GAME_STATE_PLAYING) {
        if (g_Input.m_Wheel != 0.0f && g_GameProgress.m_IntroFlight == 0) {
            // std::clamp needs its lower bound first, which is the farthest distance, -300. A
            // wheel value of -120 moves the target by -12, so -295 becomes -307 and is held at
            // -300.
            g_CameraTargetDistance =
                std::clamp(g_CameraTargetDistance + kWheelZoomFactor * g_Input.m_Wheel,
                           kZoomFarthest, kZoomNearest);
            // Cleared once used, so that the same turn of the wheel is not applied again in the
            // next frame.
            g_Input.m_Wheel = 0.0f;
        }
    } else if (m_GameState != GAME_STATE_LOADING && m_GameState != GAME_STATE_EDITOR) {
        // The pointer is in screen pixels already, the menus hit-test it there; only the
        // picture follows the 2D scale.
        g_Font.DrawCursor(g_Input.GetAxis(CInput::AXIS_POINTER_X),
                          g_Input.GetAxis(CInput::AXIS_POINTER_Y), m_UiScale[0], m_UiScale[1],
                          0xFFFFFFFF);
    }
}

// One pass of the main loop: device, keys, updates, drawing, present. The result is 0 on every
// path, including the early exits.
int CGameApp::RunFrame() {
    if (m_Window.IsMinimized()) {
        // The pause work is done once, on the first minimised frame; later ones leave here because
        // m_bActive is already false.
        if (!m_bActive) return 0;
        m_bActive = false;
        g_Audio.Pause();
        g_Input.UnacquireMouse();
        if (m_GameState == GAME_STATE_PLAYING) PauseFromPlay();
    }
    if (!m_bActive) return 0;
    if (m_pDevice == nullptr) return 0;
    CheckDevice();
    UpdateMouseLook();
    TypeProfileName();
    HandlePauseKeys();
    HandleFrameKeys();
    // Kept in a local because RunUpdateSteps changes the member while it runs; the score and the
    // drawing need the length of the whole frame.
    const float frameTime = m_FrameTime;
    if (m_GameState == GAME_STATE_PLAYING) {
        // The mouse moves the machine once per frame, however many steps the frame has.
        g_Machine.TakeMouseMovement(g_Input.m_MouseState.lX);
        RunUpdateSteps(frameTime);
        g_GameProgress.UpdateShownScore(frameTime);
    }

    m_pDevice->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, kBlack, 1.0f, 0);
    // If the scene cannot begin, nothing is drawn, but the game-over wait and Present below still
    // run.
    const bool began = gfx::Succeeded(m_pDevice->BeginScene());
    if (began) {
        UpdateSceneLight();
        UpdateCameraMatrices(CameraShake{g_Machine.m_ShakeCount, g_Machine.m_Shake});
        const bool present = DrawFrame(frameTime);
        // Closes the scene even when the frame is not presented, so that each successful
        // BeginScene has its EndScene.
        m_pDevice->EndScene();
        if (!present) return 0;
    }
    g_GameProgress.WaitForGameOverKey();
    // Recovery is not tried here: the CheckDevice of a later frame deals with the loss.
    if (m_pDevice->Present() == gfx::Result::DeviceLost) m_SleepWhenIdle = true;
    return 0;
}
