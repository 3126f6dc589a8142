// The life of the process around the main loop: the entry point's steps, one-time
// initialisation behind the loading screen, the full restore after a display change or a lost
// device, and the final clean-up.

#include <array>
#include <cstdio>
#include <string>

#include "framework/app_timer.h"

#include "editor/editor.h"
#include "effects/debris.h"
#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "effects/message_list.h"
#include "field/ball_set.h"
#include "field/block_field.h"
#include "field/field.h"
#include "field/game_files.h"
#include "field/scene_models.h"
#include "framework/audio.h"
#include "framework/font.h"
#include "framework/input.h"
#include "framework/texture_font.h"
#include "game/demo_mixers.h"
#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/overlays.h"
#include "game/scene_camera.h"
#include "game/startup_trace.h"
#include "machine/bonus_manager.h"
#include "machine/flying_object.h"
#include "machine/laser_beams.h"
#include "machine/machine.h"
#include "machine/mixer_manager.h"
#include "machine/towers.h"
#include "menus/menu.h"
#include "menus/menu_actions.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/os/settings_folder.h"
#include "platform/os/shell.h"

namespace {
// Music and sound share this starting level, which OneTimeInit applies only when no settings file
// could be loaded.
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
    // 4. The menu object.
    m_Menu = std::make_unique<CMenu>();
    g_pMenu = m_Menu.get();
    // 5. The settings file, the current layout first.
    bool settingsLoaded = g_GameFiles.LoadSettings("config.cf4");
    if (!settingsLoaded) settingsLoaded = g_GameFiles.LoadSettingsV1("config.cfg");
    game::TraceStep(settingsLoaded ? "settings loaded" : "settings missing");
    if (options.windowed) m_bWindowed = true;
    m_OnSplashPass = options.onSplashPass;
    // 6. Window, display modes and device; their failures have shown their messages.
    const int created = options.headless ? CreateHeadless(settingsLoaded) : Create(settingsLoaded);
    game::TraceStep("window and device");
    if (options.scripted) m_Window.IgnoreDesktopEvents();
    if (created < 0) {
        exitCode = 0;
        return false;
    }
    // 7. One-time initialisation. When it fails the game says why and ends.
    m_bLoadingResources = true;
    const bool initialised = OneTimeInit();
    m_bLoadingResources = false;
    if (!initialised) {
        os::MessageBox("The game could not be started: its resources could not be created.",
                       kGameTitle, os::MessageBoxIcon::Error);
        exitCode = 1;
        return false;
    }
    return true;
}

// Draws one frame of the loading screen with textures held by g_Font, so it can show them only
// after g_Font.LoadAll has run.
void CGameApp::LoadingStep(int step) {
    game::TraceStep("loading step " + std::to_string(step));
    RenderLoadingFrame(g_Font.Sprite(), g_Font.m_pLoadingLogo.get(), g_Font.m_pLoadingBar.get(),
                       g_Font.m_pLoadingBackground.get(), g_Font.m_pDeveloperLogo.get(),
                       g_Font.m_pPublisherLogo.get(), step, 255);
}

// Gives g_Font callbacks in place of values, so the device, screen size and language are read
// afresh at each call and stay right after a display change. The callbacks hold this object's
// address, so it must outlive their use. Must run before g_Font.LoadAll.
void CGameApp::ConnectTextureSet() {
    CFontContext context;
    context.device = [this] { return m_pDevice; };
    context.screenSize = [this](uint32_t& width, uint32_t& height) {
        width = m_CurrentMode.Width;
        height = m_CurrentMode.Height;
    };
    context.english = [this] { return m_bEnglish != 0; };
    context.packPresent = [this](int pack) {
        // Pack numbers count from 1, but the array starts at pack 2: pack 2 reads entry 0 and pack
        // 4 entry 2. Pack 1, which is always offered, and numbers out of range answer false
        // without touching the array.
        return pack >= 2 && pack <= kPackCount &&
               m_PackPresent[static_cast<std::size_t>(pack - 2)] != 0;
    };
    const auto loadingFrame = [this](gfx::Sprite* sprite, gfx::Texture* logo, gfx::Texture* bar,
                                     gfx::Texture* background, gfx::Texture* left,
                                     gfx::Texture* right, int step, int grey) {
        RenderLoadingFrame(sprite, logo, bar, background, left, right, step, grey);
    };
    context.renderLoadingFrame = loadingFrame;
    context.drawLoadingScreen = [this](gfx::Sprite* sprite, gfx::Texture* logo, gfx::Texture* bar,
                                       gfx::Texture* background, gfx::Texture* left,
                                       gfx::Texture* right, int step, int grey) {
        DrawLoadingScreen(sprite, logo, bar, background, left, right, step, grey);
    };
    context.pumpEvents = [this] {
        int exitCode = 0;
        PumpMessages(exitCode);
        // The splash waits on the clock: give the time back (a driver's clock moves in its
        // pass hook).
        os::Sleep(1);
        // The hook is optional, and an empty one is skipped. It runs once per pass, after the
        // messages and the sleep.
        if (m_OnSplashPass) m_OnSplashPass();
    };
    context.pollInput = [] {
        g_Input.PollKeyboard();
        g_Input.PollMouse();
    };
    context.isKeyDown = [](int scanCode) { return g_Input.IsKeyDown(scanCode); };
    context.isMouseButtonDown = [](int button) { return g_Input.IsMouseButtonDown(button); };
    g_Font.SetContext(std::move(context));
}

bool CGameApp::OneTimeInit() {
    ReadLevelPackSettings();
    game::TraceStep("level packs");
    os::ShowSystemCursor(false);
    CInputContext input;
    // In a window outside play the window handler places the pointer from the system cursor
    // (a scripted window has none: its script's mouse moves the pointer everywhere).
    input.pointerFromSystemCursor = [this] {
        return m_bWindowed && m_GameState != GAME_STATE_PLAYING && !m_Window.IgnoresDesktopEvents();
    };
    input.english = [this] { return m_bEnglish != 0; };
    g_Input.SetContext(std::move(input));
    g_Input.Create(m_Window);
    g_Input.SetMouseExclusive(true);
    game::TraceStep("input devices");
    ConnectTextureSet();
    // The splash, then loading steps 1 to 3. A headless run plays the splash only for a driver
    // that moves its clock at every pass (the headless player), so the game starts at the same
    // moment whichever device it draws on.
    g_Font.LoadAll(!m_Window.IsHeadless() || m_OnSplashPass != nullptr);
    game::TraceStep("texture set");
    LoadingStep(4);
    ReadLanguage();
    game::TraceStep("language");
    CreateTextFont();
    game::TraceStep("text font");
    if (!m_SettingsLoaded) {
        g_Audio.m_MusicVolume = kStartVolume;
        g_Audio.m_SoundVolume = kStartVolume;
    } else {
        // The player's control settings come back with the saved sliders.
        g_Machine.m_MouseSensitivity = static_cast<float>(g_Machine.m_MouseSlider) * 0.008f + 0.2f;
        g_Machine.m_KeySpeed = static_cast<float>(g_Machine.m_KeySlider) * 2.0f + 100.0f;
    }
    g_GameProgress.ReadTextTables(m_bEnglish != 0);
    game::TraceStep("text tables");
    ResetSceneLight();
    g_Machine.LoadModels();
    g_pMenu->BuildMenus();
    g_BallSet.Init();
    game::TraceStep("scene models and balls");
    LoadingStep(5);
    g_GameBlockField.LoadMeshes();
    game::TraceStep("block meshes");
    LoadingStep(6);
    g_Towers.Init();
    // The effects turn with the scene; the splinters are models of the machine's list.
    SetEffectsScene({SceneRotation, [](int32_t id, uint32_t subset) {
                         g_Machine.m_Models.DrawSubset(id, subset);
                     }});
    g_Editor.ApplyCursorColour();
    g_Explosions.CreateVertexBuffer(m_pDevice);
    g_Machine.m_Effects.CreateVertexBuffer(m_pDevice);
    g_Bonuses.LoadModels();
    game::TraceStep("bonus models");
    LoadingStep(7);
    g_DemoMixers.LoadResources();
    LoadingStep(8);
    g_ShowcaseBonuses.LoadModels();
    game::TraceStep("showcase bonus models");
    g_LaserBeams.Init(m_pDevice);
    g_Mixers.LoadResources();
    LoadingStep(9);
    g_Audio.Init(m_Window);
    g_Audio.SetVolume(g_Audio.m_MusicVolume, true);
    g_Audio.SetVolume(g_Audio.m_SoundVolume, false);
    game::TraceStep("audio");
    UpdateOptionsTexts();
    PlaceDemoMixers();
    InstallDemoMixerScene();
    for (int pack = 0; pack < kPackCount; ++pack) {
        g_OverlayState.m_PackButtonTexts[static_cast<std::size_t>(pack)] =
            g_pMenu->Texts(CMenu::SECTION_LEVELS_PACK).Item(pack + 1);
    }
    PlaceShowcaseBonuses(g_ShowcaseBonuses);
    ConnectScenePictures();
    m_pDevice->SetSoftwareVertexProcessing(false);
    m_bActive = true;
    m_bSaved32BitWanted = m_b32BitWanted;
    m_SavedModeIndex = m_ModeIndex;
    m_bSavedWindowed = m_bWindowed;
    LoadingStep(10);
    return true;
}

void CGameApp::CreateTextFont() {
    g_pTextFont = std::make_unique<CTextureFont>("Times New Roman", 14, 0);
    if (gfx::Succeeded(g_pTextFont->BuildGlyphAtlas(m_pDevice)) &&
        gfx::Succeeded(g_pTextFont->CreateDrawResources())) {
        return;
    }
    // Only the editor's help text is drawn with it: the game goes on without it.
    g_pTextFont.reset();
    os::MessageBox(
        "Could't create the text font \"Times New Roman\": no usable font is installed. The "
        "level editor shows no help text.",
        kGameTitle, os::MessageBoxIcon::Warning);
}

namespace {
// The six model lists with device copies, in the order they are released and cloned again.
std::array<CMeshList*, 6> DeviceMeshLists() {
    return {&g_GameBlockField.m_Meshes, &g_Machine.m_Models, &g_Mixers.m_Models,
            &g_DemoMixers.m_Models,     &g_Bonuses.m_Models, &g_ShowcaseBonuses.m_Models};
}
}  // namespace

void CGameApp::ReleaseDeviceMeshes() {
    for (CMeshList* list : DeviceMeshLists())
        list->ReleaseDeviceMeshes();
}

void CGameApp::CloneDeviceMeshes() {
    for (CMeshList* list : DeviceMeshLists())
        list->CloneAllToDevice();
}

void CGameApp::ConnectScenePictures() {
    COverlayScene& scene = OverlayScene();
    // The flying objects' pictures (help page 5, the menu's plane) and the block samples.
    scene.renderObjectModel = [](float x, float y, float z, int type, float scale,
                                 float frameTime) {
        g_Machine.RenderObjectModel(x, y, z, type, scale, frameTime);
    };
    scene.renderHelpSamples = [](float frameTime) {
        g_GameBlockField.RenderHelpSamples(frameTime);
    };
    // The help pages and the heads-up icons draw the showcase bonuses.
    scene.updateShowcaseBonuses = [](float frameTime) {
        g_ShowcaseBonuses.Update(frameTime, true);
    };
    scene.renderShowcaseBonus = [](float x, float y, float z, int kind, float scale) {
        g_ShowcaseBonuses.RenderShowcase(SceneDevice(), x, y, z, kind, scale);
    };
    // The shadows under the falling bonuses, drawn with the bonuses' shadow quad.
    CShadowSources shadows;
    shadows.bonuses = [](std::vector<CShadowCaster>& out) { g_Bonuses.AddShadowCasters(out); };
    shadows.flyingObjects = [](std::vector<CShadowCaster>& out) {
        for (auto* n = g_Machine.m_FlyingObjects.head; n != nullptr; n = n->next) {
            const CFlyingObject& o = *n->element;
            CShadowCaster c;
            if (FlyingObjectShadow(o.m_Type, o.m_Position[0], o.m_Position[1], g_Field.m_HalfWidth,
                                   g_Field.m_HalfHeight, c)) {
                out.push_back(c);
            }
        }
    };
    shadows.balls = [](std::vector<CShadowCaster>& out) {
        const bool large = g_BallSet.HasMode(CBallSet::MODE_LARGE);
        for (auto* n = g_BallSet.m_Balls.head; n != nullptr; n = n->next) {
            const CBall& b = *n->element;
            CShadowCaster c;
            if (BallShadow(b.m_InPlay != 0, large, b.m_Position[0], b.m_Position[1], c)) {
                out.push_back(c);
            }
        }
    };
    shadows.mixers = [](std::vector<CShadowCaster>& out) {
        for (auto* n = g_Mixers.m_List.head; n != nullptr; n = n->next) {
            const CMixer& m = *n->element;
            if (m.m_Alive != 0) out.push_back(MixerShadow(m.m_Position[0], m.m_Position[1]));
        }
    };
    shadows.drawShadowModel = [](gfx::Device&) { g_Bonuses.DrawShadowModel(); };
    shadows.sceneRotation = [] { return math::Vec3{g_SceneYaw, g_ScenePitch, g_SceneRoll}; };
    g_Font.SetShadowSources(std::move(shadows));
}

void CGameApp::RestoreAll() {
    m_bLoadingResources = true;
    m_bActive = false;
    ReleaseDeviceMeshes();
    g_Font.ReleaseAll();
    if (g_pTextFont) {
        g_pTextFont->ReleaseDrawResources();
        g_pTextFont->ReleaseGlyphAtlas();
    }
    ApplyDisplayMode();
    if (g_pTextFont && (!gfx::Succeeded(g_pTextFont->BuildGlyphAtlas(m_pDevice)) ||
                        !gfx::Succeeded(g_pTextFont->CreateDrawResources()))) {
        g_pTextFont.reset();  // the editor goes on without its help text
    }
    if (m_pDevice != nullptr) {
        m_pDevice->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000, 1.0f, 0);
    }
    g_Font.LoadAll(false);
    // The device copies of every model list come back with the new device, each list once,
    // behind the last loading steps.
    const auto clone = [](CMeshList& list, const char* name) {
        game::TraceStep(std::string("clone ") + name);
        list.CloneAllToDevice();
    };
    clone(g_GameBlockField.m_Meshes, "block meshes");
    LoadingStep(7);
    game::TraceStep("ball set after reset");
    g_BallSet.AfterDeviceReset();
    clone(g_Machine.m_Models, "machine models");
    LoadingStep(8);
    clone(g_Bonuses.m_Models, "bonus models");
    LoadingStep(9);
    clone(g_ShowcaseBonuses.m_Models, "showcase bonus models");
    clone(g_Mixers.m_Models, "mixer models");
    LoadingStep(10);
    clone(g_DemoMixers.m_Models, "demo mixer models");
    g_Audio.Resume();
    // Held again for play and the editor; a menu in a window leaves the mouse to the system
    // (in full screen the game keeps it either way).
    g_Input.SetMouseExclusive(HoldsTheMouse());
    m_PrevTime = static_cast<float>(AppTimer());
    os::ShowSystemCursor(false);
    m_bActive = true;
    m_bSaved32BitWanted = m_b32BitWanted;
    m_SavedModeIndex = m_ModeIndex;
    m_bSavedWindowed = m_bWindowed;
    m_bLoadingResources = false;
}

// Runs when the window is destroyed. The scene objects go first, then input, bonuses and audio,
// and the fonts and textures last.
void CGameApp::Shutdown() {
    g_BallSet.Release();
    g_Debris.Release();
    g_GameBlockField.Release();
    g_Mixers.Release();
    g_Machine.Release();
    g_Towers.Release();
    g_Editor.Release();
    g_Explosions.Destroy();
    g_Machine.m_Effects.Destroy();
    g_LaserBeams.Destroy();
    g_Messages.Release();
    g_DemoMixers.Release();
    game::TraceStep("release block field");
    g_Input.ReleaseMouse();
    g_Input.ReleaseKeyboard();
    game::TraceStep("release input");
    g_Bonuses.Release();
    g_ShowcaseBonuses.Release();
    game::TraceStep("release bonuses");
    g_Audio.Shutdown();
    game::TraceStep("release audio");
    g_Font.ReleaseAll();
    if (g_pTextFont) {
        g_pTextFont->ReleaseDrawResources();
        g_pTextFont->ReleaseGlyphAtlas();
        // Once the pointer is null, the tests here and in RestoreAll skip the font.
        g_pTextFont.reset();
    }
    game::TraceStep("release fonts");
}

void CGameApp::SaveSettingsFile() {
    // Returning here leaves m_bSettingsSaved as it was. A failed save stores a false result, so
    // the close handler tries again.
    if (m_SettingsFolder.empty()) return;
    m_bSettingsSaved = g_GameFiles.SaveSettings("config.cf4");
}
