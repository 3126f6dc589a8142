// The animated background of the menu and pause states: the sky, drifting clouds, the haze,
// the block-dropping plane crossing behind the menu, the game logo, the snail, the blade, the
// plate behind the contents of some screens and the edition logo.

#include <cmath>

#include "game/game_app.h"
#include "game/overlay_layout.h"
#include "game/overlays.h"
#include "game/scene_camera.h"
#include "machine/machine.h"
#include "platform/math/matrix.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"

COverlayState g_OverlayState;

// The calls capture nothing and touch the camera globals only when they run, so building the
// default scene does not move the camera.
COverlayScene DefaultOverlayScene() {
    COverlayScene scene;
    scene.setCamera = [](float yaw, float pitch, float roll, float distance) {
        g_SceneYaw = yaw;
        g_ScenePitch = pitch;
        g_SceneRoll = roll;
        g_CameraDistance = distance;
        UpdateCameraMatrices();
    };
    scene.setSceneAngles = [](float yaw, float pitch, float roll) {
        g_SceneYaw = yaw;
        g_ScenePitch = pitch;
        g_SceneRoll = roll;
    };
    scene.cameraDistance = [] { return g_CameraDistance; };
    return scene;
}

namespace {

using overlay::Picture;
using overlay::ScaleX;
using overlay::ScaleY;

COverlayScene g_OverlayScene = DefaultOverlayScene();

struct CloudLayout {
    float speed;
    float y;
    bool sways;  // y moves with the bob value
    float size;
};

constexpr CloudLayout kClouds[COverlayState::kCloudCount] = {
    {45.0f, 75.0f, true, 1.0f},   {35.0f, 95.0f, false, 1.0f},  {50.0f, 190.0f, false, 0.75f},
    {40.0f, 15.0f, false, 0.95f}, {35.0f, 120.0f, true, 0.85f}, {50.0f, 35.0f, false, 0.75f},
    {60.0f, 135.0f, false, 1.0f},
};
constexpr float kCloudWrapX = 1030.0f;
constexpr float kCloudStartX = -260.0f;
constexpr uint32_t kCloudColor = 0xAAFFFFFF;

constexpr float kBobRate = 40.0f;
constexpr float kBobHigh = 140.0f;

constexpr float kPlaneSpeed = 100.0f;
constexpr float kPlaneTurn = 750.0f;
constexpr int kPlaneModel = 7;  // the block-dropping plane among the flying objects
constexpr float kPlanePitch = 1.0996f;
constexpr float kPictureCameraDistance = -201.0f;

constexpr int kSnailLastFrame = 47;
constexpr float kSnailStep = 0.05f;
constexpr float kSnailRest = 1.5f;
constexpr float kSnailCell = 128.0f;
constexpr int kSnailColumns = 8;

// The screens shown on the plate behind their contents.
bool ShowsPlate(OverlayScreen screen) {
    switch (screen) {
        case OverlayScreen::LevelPage:
        case OverlayScreen::SavedGame:
        case OverlayScreen::PackFinished:
        case OverlayScreen::HelpControls:
        case OverlayScreen::HelpBonuses1:
        case OverlayScreen::HelpBonuses2:
        case OverlayScreen::HelpBonuses3:
        case OverlayScreen::HelpFeatures:
        case OverlayScreen::HelpBlocks:
        case OverlayScreen::HelpCredits:
        case OverlayScreen::Players:
        case OverlayScreen::CreateProfile:
        case OverlayScreen::DeleteProfile:
        case OverlayScreen::CreateInfo:
        case OverlayScreen::ApplyConfirm:
            return true;
        default:
            return false;
    }
}

void DrawSky() {
    const CGameApp* app = overlay::App();
    const float grey = app != nullptr ? app->m_MenuGrey : 240.0f;
    const float scaleX = app != nullptr ? app->m_ScreenScale[0] : 1.0f;
    const float scaleY = app != nullptr ? app->m_ScreenScale[1] : 1.0f;
    // The grey must lie in 0..255, or its bits would spill into the neighbouring channel; the
    // default 240 gives 0xFFF0F0F0.
    const auto g = static_cast<uint32_t>(grey);
    g_Font.DrawSprite(g_Font.m_pMenuSky.get(), 0.0f, 0.0f, scaleX, scaleY,
                      0xFF000000u | (g << 16) | (g << 8) | g);
}

void MoveAndDrawClouds(float frameTime) {
    COverlayState& s = g_OverlayState;
    // One value serves both swaying clouds: the one at y 75 sits at 70 when m_Bob is 0 and near 80
    // when it is about 105, where the cosine reaches -1.
    const float sway = 5.0f * std::cos(0.03f * s.m_Bob);
    for (int i = 0; i < COverlayState::kCloudCount; ++i) {
        const CloudLayout& c = kClouds[i];
        float& x = s.m_CloudX[i];
        x += c.speed * frameTime;
        if (x > kCloudWrapX) x = kCloudStartX;
        Picture(g_Font.m_pCloud.get(), x, c.sways ? c.y - sway : c.y, c.size, kCloudColor);
    }
    const float b = s.m_Bob;
    // The value becomes the top byte of the colour, so m_Bob has to stay within 0..255; its high
    // end of 140 gives 0x8CFFFFFF.
    const auto alpha = static_cast<uint32_t>(b);
    Picture(g_Font.m_pCloud1.get(), 280.0f + 10.0f * std::cos(0.0125f * b),
            650.0f + 10.0f * std::sin(0.025f * b), 1.0f, (alpha << 24) | 0xFFFFFFu);
}

void MoveAndDrawPlane(float frameTime, OverlayScreen screen) {
    COverlayState& s = g_OverlayState;
    s.m_PlanePosition += kPlaneSpeed * s.m_PlaneDirection * frameTime;
    if (std::fabs(s.m_PlanePosition) > kPlaneTurn) {
        os::Srand(os::TimeGetTime());
        // A remainder of 0..99 puts the next crossing's height between 20 and -79.
        s.m_PlaneHeight = static_cast<float>(20 - os::Rand() % 100);
        s.m_PlaneDirection = -s.m_PlaneDirection;
        // Without this clamp a long frame could leave the plane at -760, and a following step of 2
        // units would still be past the limit and turn it again. At exactly 750 the test above is
        // false.
        s.m_PlanePosition = s.m_PlanePosition > 0.0f ? kPlaneTurn : -kPlaneTurn;
    }
    COverlayScene& scene = OverlayScene();
    // The features page animates the machine's pictures itself.
    if (screen != OverlayScreen::HelpFeatures) AnimateMachinePicture(frameTime);
    // The direction mirrors roll, x and y together. With -1 the position falls and y equals it;
    // with 1 the position rises and y is its negative, so the model's y runs from 750 down to -750
    // on either side. The camera stays like this, so later pictures must set their own.
    if (scene.setCamera)
        scene.setCamera(0.0f, kPlanePitch, s.m_PlaneDirection * math::kPi / 2.0f,
                        kPictureCameraDistance);
    if (scene.renderObjectModel)
        scene.renderObjectModel(300.0f * s.m_PlaneDirection,
                                -s.m_PlaneDirection * s.m_PlanePosition, -s.m_PlaneHeight,
                                kPlaneModel, 1.0f, frameTime);
}

void StepAndDrawSnail(float frameTime) {
    COverlayState& s = g_OverlayState;
    s.m_SnailWait -= frameTime;
    // At most one step is taken per call, however long the frame was; the lost time is not caught
    // up.
    if (s.m_SnailWait <= 0.0f) {
        s.m_SnailWait = kSnailStep;
        s.m_SnailFrame += s.m_SnailDirection;
        if (s.m_SnailFrame >= kSnailLastFrame) {
            s.m_SnailFrame = kSnailLastFrame;
            s.m_SnailDirection = -1;
        } else if (s.m_SnailFrame <= 0) {
            s.m_SnailFrame = 0;
            s.m_SnailDirection = 1;
            // Has to come after the normal step time was set above, which it replaces: the snail
            // rests 1.5 seconds at frame 0 but turns at frame 47 without a pause.
            s.m_SnailWait = kSnailRest;
        }
    }
    const float sx = ScaleX(), sy = ScaleY();
    // The frame number is split into column and row of the sheet: frame 47 is column 7, row 5.
    g_Font.DrawSpriteCell(g_Font.m_pSnail.get(), 138.0f * sx, 261.0f * sy, sx, sy, overlay::kWhite,
                          kSnailCell, kSnailCell, s.m_SnailFrame % kSnailColumns,
                          s.m_SnailFrame / kSnailColumns);
}

}  // namespace

// Replaces the whole set, camera calls included. To keep the default camera, start from
// DefaultOverlayScene and fill in the picture calls.
void SetOverlayScene(COverlayScene scene) {
    g_OverlayScene = std::move(scene);
}

COverlayScene& OverlayScene() {
    return g_OverlayScene;
}

void AnimateMachinePicture(float frameTime) {
    CMachine& m = g_Machine;
    m.m_PictureClock += frameTime;
    CFont::PingPong(m.m_SwayDirection, -m.m_SwayLimit, m.m_SwayLimit, m.m_SwayRate, m.m_SwayAngle,
                    frameTime);
}

// Call it once per frame, since it also advances the animations. The bob moves before the clouds
// that read it, and the pieces are drawn from back to front: the plane flies over sky and clouds
// but under logo, snail, blade and plate.
void DrawMenuBackground(float frameTime, OverlayScreen screen) {
    g_Font.Animate(frameTime);
    DrawSky();
    COverlayState& s = g_OverlayState;
    CFont::PingPong(s.m_BobDirection, 0.0f, kBobHigh, kBobRate, s.m_Bob, frameTime);
    MoveAndDrawClouds(frameTime);
    MoveAndDrawPlane(frameTime, screen);
    Picture(g_Font.m_pGameLogo.get(), 357.0f, 2.0f, 1.0f);
    StepAndDrawSnail(frameTime);
    Picture(g_Font.m_pBlade.get(), 0.0f, 256.0f, 1.0f);
    if (ShowsPlate(screen)) Picture(g_Font.m_pFieldBackground.get(), 67.0f, 275.0f, 1.0f);
    if (overlay::English()) {
        Picture(g_Font.m_pEditionLogo.get(), 10.0f, 10.0f, 0.75f);
        Picture(g_Font.m_pEditionLogo.get(), 823.0f, 10.0f, 0.75f);
    }
}
