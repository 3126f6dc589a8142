#pragma once
// The player's machine, the paddle vehicle at the bottom of the field (g_Machine): its settings
// from "rockets.ini", the horizontal movement under keyboard and mouse with the body tilt, the
// clamp to the side walls, the width levels and their animation, the shield and magnet timers,
// the order of one update step and the level-complete sequence. Weapons, flying objects, caught
// bonuses, models and drawing fill the steps that name them (machine_*.cpp).

#include <array>
#include <cstdint>

#include "effects/explosion_manager.h"
#include "framework/list.h"
#include "framework/mesh_list.h"
#include "framework/static_object.h"
#include "machine/flying_object.h"
#include "platform/gfx/device.h"
#include "platform/gfx/types.h"
#include "platform/math/matrix.h"

// Weapon values of m_Weapon.
inline constexpr int32_t WEAPON_NONE = 0;
inline constexpr int32_t WEAPON_LAUNCHER = 1;
inline constexpr int32_t WEAPON_GUN = 2;
inline constexpr int32_t WEAPON_MACHINE_GUN = 3;
inline constexpr int32_t WEAPON_MAGNET = 4;
inline constexpr int32_t WEAPON_ION_CANNON = 5;

class CMachine {
public:
    // Settings of "rockets.ini", section "config", in tenths of a world unit.
    struct Settings {
        uint32_t height = 14;
        uint32_t baseWidth = 150;
        uint32_t deltaWidth = 20;
        uint32_t maxWidth = 200;
        uint32_t minWidth = 40;
        uint32_t changeSpeed = 200;
    };

    static constexpr float kPi = 3.14159265358979f;
    // m_IonTargetY when no block stands above the machine.
    static constexpr float kNoIonTarget = 1000.0f;
    // The body tilt returns towards 0 at this rate while nothing moves the machine.
    static constexpr float kTiltReturnRate = 0.5f;

    // Reads "rockets.ini" in the data folder.
    CMachine();
    CMachine(const CMachine&) = delete;
    CMachine& operator=(const CMachine&) = delete;

    // The settings as they are read (exposed for tests and tools).
    static Settings ReadSettings();
    void ApplySettings(const Settings& settings);

    // Level start: empties the flying objects and the machine's own effects.
    void Reset();
    // Final clean-up: the flying objects and the own effects.
    bool Release();
    void SetPosition(float x, float y, float z) { m_Position = {x, y, z}; }

    // One width level up (grow) or down, tested against the current half width; a change
    // beyond the bounds is refused silently.
    void ChangeWidth(bool grow);

    // The level-complete sequence: the messages, the level-end countdown, the towers off, every
    // ball burst and removed (machine_finish_level.cpp).
    void FinishLevel();

    // Hands this frame's horizontal mouse movement to the machine. The per-frame driver calls
    // it once per frame before the update steps; the first step applies it, so the movement
    // counts once per frame however many steps the frame is cut into.
    void TakeMouseMovement(int32_t counts) { m_PendingMouseX = counts; }

    // One update step of dt seconds.
    void Update(float dt);

    // The field resets of the game flow (the lists of fields are the machine's own).
    void ResetForLevelStart();
    void ResetForNewGame();
    void ResetForLostBall();

    // --- Steps of the update that other parts of the machine fill in. ---
    // Shield and aim colour pulses, idle sway and bob (drawing, machine_animation.cpp).
    void UpdateIdleAnimations(float dt);
    // Weapon fire, charge pulse, super shot, camera shake and layer sweep (machine_weapons.cpp).
    void UpdateWeapons(float dt);
    // The catch of falling bonuses; true when a Next bonus was caught, which ends the step
    // (machine_bonus_catch.cpp).
    bool CatchFallingBonuses();
    // Mount swing, wing swings, dip, recoil and gun barrel (machine_animation.cpp).
    void UpdateBodyAnimations(float dt);
    // The flying objects of m_FlyingObjects (machine_flying_objects.cpp).
    void UpdateFlyingObjects(float dt);
    // The break-apart animation, the last update of every step (machine_animation.cpp).
    void UpdateBreakApart(float dt);

    // The fire input's press query: the first mouse button, else the Space key.
    static bool FirePressed();

    // --- Weapons, super shot and flying objects (machine_weapons.cpp, machine_spawn.cpp,
    // machine_flying_objects.cpp, flying_object_drawing.cpp). ---
    // The fire input's repeat query (machine gun): the first mouse button every 0.2 s, else the
    // Space key every 0.2 s.
    static bool FireRepeat();
    // Launches a flying object of the type (FlyingObjectType, 0..8) at (x, y, z) along the
    // normalised direction (dx, dy, dz) and plays its sound.
    void Spawn(float dx, float dy, float dz, float x, float y, float z, int type);
    // The weapon models' recoil and the gun barrel's kick and return (part of step 9).
    void UpdateRecoilAndBarrel(float dt);
    // The super shot's part of the machine's drawing, every frame while the camera shakes: the
    // rings' alpha, the rings (with a device) and the rays of fire bursts (always).
    void RenderSuperShot(float frameTime);
    // Draws every flying object; the machine's drawing calls it first.
    void RenderFlyingObjects();
    // A help-page picture of the type 3, 4, 5, 7 or 8 (a parachute box) at (x, y, z), scaled;
    // the last argument is passed by the callers and not used.
    void RenderObjectModel(float x, float y, float z, int type, float scale, float unused);
    // The bonus of a parachute box: a kind 0..28 drawn by the kind's odds, never Next (it gives
    // the machine gun), S.Ball, Decr., Sp. Down, N.Ball, Cr.Ball, Doub.Ball or Battery.
    static int32_t ChooseBoxBonus();

    // --- Models, materials and drawing (machine_models.cpp, machine_render.cpp,
    // machine_shield.cpp, machine_break_apart.cpp). ---
    static constexpr int kMaterialCount = 34;
    // The directions the four pieces of a breaking machine set off in.
    static constexpr std::array<math::Vec3, 4> kPieceStartDirections{
        {{1.0f, 0.4f, -2.0f}, {6.0f, 50.0f, -30.0f}, {2.0f, -0.75f, -2.0f}, {-2.0f, -1.0f, -3.0f}}};
    // Diffuse = ambient = the colour's channels (alpha too), white specular, power 100. Uses no
    // machine field: the block field and the bonus palette take it as well.
    static gfx::Material ColorToMaterial(gfx::Material& out, uint32_t argb);
    // The same with a grey specular of level s.
    static gfx::Material ColorToMaterialSpecular(gfx::Material& out, uint32_t argb, float s);
    // The 32 models in id order into m_Models (field/scene_models.h names the ids). When a file
    // fails: "Could't load the machine models" and false; what loaded still draws.
    bool LoadModels();
    // The 34 colour materials, the shield and the aim material from their colours (start-up and
    // after a device reset).
    void InitMaterials();
    // The machine for this frame: flying objects, shield, body, pad, wings, weapon mount, aiming
    // line and blades; nothing of the body while it breaks apart.
    void Render(float frameTime);
    // The six shield bars from beside the machine to the walls while the shield runs.
    void RenderShield();
    // The pieces of the machine while it breaks apart and its value is not negative.
    void RenderBreakApart(float frameTime);

    std::array<gfx::Material, kMaterialCount> m_Materials{};
    CMeshList m_Models;

private:
    void RenderWeaponMount(gfx::Device& device);
    // The ion cannon's strip up to the lowest block above the machine.
    void RenderAimingLine(gfx::Device& device);
    // m_IonTargetY: the lowest block edge above the machine, 1000 when none.
    void UpdateIonTarget();
    static void SetWorld(gfx::Device& device, const math::Matrix& world);
    // One subset with colour material `material` and the texture (null for none).
    void DrawPart(gfx::Device& device, int32_t model, uint32_t subset, std::size_t material,
                  gfx::Texture* texture);
    // One subset with the model file's own material `ownMaterial`, untextured.
    void DrawOwn(gfx::Device& device, int32_t model, uint32_t subset, uint32_t ownMaterial);

public:
    // --- Caught bonuses (machine_bonus_catch.cpp, machine_bonus_effects.cpp). ---
    // The effect of a caught bonus of the kind 0..28: the change it makes, its points and its
    // sound. The colour of its floating text: green, or red for the kinds that hinder the
    // player (6, 9 and 11). Random (16) and values beyond the kinds do nothing.
    uint32_t ApplyBonus(uint8_t kind);

    // --- Flying objects: launched by caught bonuses and the bonus manager's plane. ---
    // Spawn with the direction and the position as vectors (machine_spawn.cpp).
    void Spawn(const math::Vec3& direction, const math::Vec3& position, int32_t type);

    math::Vec3 m_Position{};  // centre; y and z stay fixed during play, x moves
    float m_HalfWidth = 15.0f;
    float m_Height = 1.4f;  // half height of the machine's band
    float m_ShakeClock = 0.0f;
    float m_ShieldTime = 0.0f;         // seconds of shield left, 0 = none
    gfx::Material m_ShieldMaterial{};  // its diffuse and ambient alpha show the shield
    float m_ShieldPulseDirection = 1.0f;
    gfx::Material m_AimMaterial{};
    float m_AimPulseDirection = 1.0f;
    float m_SwayDirection = 1.0f;
    float m_SwayLimit = 3.0f * kPi / 50.0f;
    float m_SwayRate = 0.2f;
    float m_SwayAngle = 0.0f;
    float m_Bob = 0.0f;
    float m_BobDirection = 1.0f;
    float m_BaseHalfWidth = 15.0f;  // half width at width level 0
    float m_WidthStep = 2.0f;       // half-width change of one width level
    float m_MaxHalfWidth = 20.0f;   // bound of the grow test
    float m_MinHalfWidth = 4.0f;    // bound of the shrink test
    float m_WidthScale = 1.0f;      // m_HalfWidth / m_BaseHalfWidth
    float m_WidthPending = 0.0f;    // width change still to animate, in scale units
    float m_LastMoveX = 0.0f;       // x distance moved in the last update step
    float m_WidthSpeed = 20.0f;     // width animation, scale units per second
    int32_t m_WidthLevel = 0;
    float m_Dip = 0.0f;          // vertical dip of the body after a ball bounce
    int32_t m_DipDirection = 0;  // -1 starts a dip
    uint8_t m_Magnet = 0;        // a touching ball is caught
    float m_MagnetTime = 0.0f;   // seconds of magnet left
    int32_t m_Weapon = WEAPON_NONE;
    int32_t m_Ammo = 0;
    float m_Recoil = 0.0f;
    int32_t m_RecoilDirection = 0;
    float m_RecoilSpeed = 0.0f;
    float m_ShakeDirection = 0.0f;
    float m_Shake = 0.0f;
    int32_t m_ShakeCount = 0;  // remaining super-shot shake half-swings
    uint8_t m_LayerSweepPending = 0;
    int32_t m_SuperCharge = 0;  // super-charge parts 0..3
    float m_ChargeGaugeAngle = 0.0f;
    float m_SuperShotRingAlpha = 0.0f;
    uint8_t m_BonusDelayPending = 0;
    float m_SuperShotBurstDistance = 0.0f;
    int32_t m_SuperShotBurstsPlaced = 0;
    uint8_t m_SuperShotBurstDue = 0;
    math::Vec3 m_SuperShotOrigin{};
    float m_ChargePulseDirection = -1.0f;
    float m_ChargePulse = 1.0f;
    float m_BreakApartSpeed = 15.0f;
    float m_BreakApartValue = 255.0f;
    float m_BreakApartRate = 350.0f;
    float m_BreakApartSign = 1.0f;
    float m_BreakApartFactor = 1.0f;
    uint8_t m_BreakingApart = 0;  // the machine is breaking apart
    std::array<math::Vec3, 4> m_PieceDirections = kPieceStartDirections;
    std::array<math::Vec3, 4> m_PieceOffsets{};
    std::array<float, 3> m_PieceAngles{};
    float m_PropellerAngle = 0.0f;
    float m_TiltLimit = kPi / 20.0f;  // largest body tilt
    float m_Tilt = 0.0f;              // body tilt, negative while moving right
    float m_SwingLimit = kPi / 20.0f;
    float m_SwingLeft = 0.0f;
    int32_t m_SwingLeftDirection = 0;  // -1 starts the left wing's swing
    float m_SwingRight = 0.0f;
    int32_t m_SwingRightDirection = 0;  // -1 starts the right wing's swing
    float m_GunAngle = 0.0f;
    float m_GunKick = 0.0f;
    float m_GunKickSpeed = 10.0f;
    int32_t m_GunKickDirection = 0;
    float m_MountSwing = 0.0f;
    float m_MountSwingDirection = 1.0f;
    float m_Clock = 0.0f;         // sum of the update step times
    float m_PictureClock = 0.0f;  // advanced by the menu driver
    uint8_t m_BomberFlying = 0;   // flying objects under way in this step
    uint8_t m_MissileFlying = 0;
    uint8_t m_IonBeamFlying = 0;
    float m_IonTargetY = 0.0f;
    float m_KeySpeed = 200.0f;  // keyboard movement, units per second
    int32_t m_KeySlider = 50;
    float m_MouseSensitivity = 0.5f;  // units per mouse count
    int32_t m_MouseSlider = 37;
    CList<CFlyingObject> m_FlyingObjects;
    CExplosionManager m_Effects;  // trails and exhausts of the flying objects

private:
    // The bonuses with more to them than one change (machine_bonus_effects.cpp).
    void ChargeBattery();
    void LaunchBomber();
    void LaunchWave();
    void FireTowersAtBlocks();
    void LaunchMills();

    void UpdateMovement(float dt);
    void UpdateWidthAnimation(float dt);

    // Weapons and the super shot (machine_weapons.cpp).
    void FireGun();
    void StartSuperShot();
    // Every block of layers 0 and 1, and of further layers up to 7 while fewer than 80 are
    // swept, is destroyed and removed.
    void SweepFirstLayers();
    // The rays of fire bursts of the super shot, ring by ring as the burst distance grows.
    void PlaceSuperShotBursts();

    // Flying objects (machine_flying_objects.cpp, machine_flying_hits.cpp).
    // The plane's parachute box: a new block in layer 12 under the plane, with a random bonus.
    void DropParachuteBox(const CFlyingObject& plane);
    // The object against the blocks of the game field, with the removals that follow.
    void HitBlocks(CFlyingObject& object, float dt);
    // The trails, exhausts and gun smoke of m_Effects follow their objects; the smoke with the
    // given count (from 1; 0 none) among the running ones ends with its dead shell.
    void FollowFlyingObjects(float dt, int deadShellSmoke);

    int32_t m_PendingMouseX = 0;  // this frame's mouse movement, until a step applies it
};

ZL_DECLARE_STATIC_OBJECT(CMachine, g_Machine);
