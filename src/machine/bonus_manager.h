#pragma once
// The bonus capsules. g_Bonuses holds the falling bonuses of the game: they drop from destroyed
// blocks, mixers and flying objects, hop and spin on their way down, and are caught by the
// machine or vanish below the field. g_ShowcaseBonuses holds one fixed bonus of every kind for
// the help pages and the heads-up icons. Each manager keeps the 30 bonus models and the palette
// of 16 colour materials that the models' parts are painted with.
//
//   g_Bonuses.AddBonusIfAny(x, y, z, block.m_Bonus, false);  // a block's drop (-1: none)
//   g_Bonuses.Update(step, false);                           // every fixed update step
//   g_Bonuses.Render(device);                                // the bonus pass of the frame

#include <array>
#include <cstdint>
#include <vector>

#include "framework/list.h"
#include "framework/mesh_list.h"
#include "framework/static_object.h"
#include "platform/gfx/device.h"
#include "platform/math/matrix.h"

struct CShadowCaster;

// Life states of a bonus (m_State).
inline constexpr int32_t BONUS_DEAD = 0;       // finished; removed in the same update
inline constexpr int32_t BONUS_VANISHING = 1;  // shrinking away (caught, or fallen out)
inline constexpr int32_t BONUS_FALLING = 2;    // falling and catchable
inline constexpr int32_t BONUS_FIXED = 3;      // showcase bonus: no motion, showcase pose

struct CBonus {
    math::Vec3 m_Position{};  // centre of the capsule; z is always created as 0
    math::Vec3 m_Velocity{};  // unit direction of the motion
    uint8_t m_Kind = 0;       // the kind whose effect a catch applies (a Random catch replaces it)
    uint8_t m_ShownKind = 0;  // the kind whose model is drawn (never changes)
    float m_HalfHeight = 2.5f;  // half height of the catch box
    float m_HalfWidth = 6.0f;   // half width of the catch box
    int32_t m_State = BONUS_DEAD;
    float m_Speed = 0.0f;    // along m_Velocity, units per second
    float m_Clock = 0.0f;    // grows by 2 per second: the spin angle of the model rig
    int32_t m_HopTotal = 0;  // hops at the start
    int32_t m_HopsLeft = 0;  // hops still to make
    math::Vec3 m_HopDirection{0.0f, 0.0f, -1.0f};
    float m_Hop = 0.0f;    // hop height; the model is shifted by -m_Hop along z
    float m_Swing = 0.0f;  // 0 .. 1.5: opens and closes two-part models
    float m_SwingSpeed = 1.0f;
    float m_Pulse = 0.7f;  // 0.7 .. 1: size pulse
    float m_PulseSpeed = 1.0f;
    float m_ShadowPulse = 0.4f;  // 0.4 .. 0.65: shadow size pulse
    float m_ShadowPulseSpeed = 1.0f;
    float m_Scale = 0.0f;  // drawing scale; grows to 1 while falling, shrinks vanishing
    float m_Tilt = 0.0f;   // sway angle within +-0.03 pi
    float m_TiltSpeed = 1.0f;
};

class CBonusManager {
public:
    static constexpr int kKindCount = 29;
    static constexpr int kModelCount = 30;
    static constexpr int kPaletteSize = 16;
    // Model id of the shadow quad; it belongs to no kind.
    static constexpr int32_t kShadowModel = 20;
    static constexpr uint8_t kNextKind = 19;

    // Settings of "bonuses.ini", section "options", in tenths of a world unit.
    struct Settings {
        uint32_t h1 = 40;  // half height of size group B
        uint32_t h2 = 25;  // half height of size group A
        uint32_t w1 = 45;  // half width of size group B
        uint32_t w2 = 60;  // half width of size group A
    };

    // Reads "bonuses.ini" in the data folder.
    CBonusManager();
    CBonusManager(const CBonusManager&) = delete;
    CBonusManager& operator=(const CBonusManager&) = delete;

    static Settings ReadSettings();
    void ApplySettings(const Settings& settings);

    // --- The bonus list (bonus_manager.cpp, bonus_update.cpp). ---
    // Appends a bonus of the kind at (x, y, 0); z is not used. A fixed bonus stands still for
    // the showcase; otherwise it falls.
    bool AddBonus(float x, float y, float z, uint8_t kind, bool fixed);
    // AddBonus for a kind 0 or above; a negative kind (a block without a bonus) adds nothing.
    void AddBonusIfAny(float x, float y, float z, int32_t kind, bool fixed);
    // Moves, animates and removes the bonuses; unless paused (the showcase), also drops the
    // timed Next bonus and sends the block-dropping plane.
    void Update(float dt, bool paused);
    // Removes the first bonus in state BONUS_DEAD; true.
    bool RemoveOneDead();
    bool Clear();

    // Half sizes of the catch box of a kind: size group A or B; 2.5 and 6 beyond the kinds.
    void CatchBoxOf(uint8_t kind, float& halfHeight, float& halfWidth) const;

    // --- Models and drawing (bonus_models.cpp, bonus_drawing.cpp). ---
    // The palette, then the 30 models with their device copies. False (after a message box)
    // when a model file fails.
    bool LoadModels();
    void InitColourMaterials();
    // Draws every bonus of the list: the bonus pass of the playing frame.
    void Render(gfx::Device* device);
    // Moves the bonus of that kind to (x, y, z) with that scale and draws it without the
    // scene rotation (help pages and heads-up icons).
    void RenderShowcase(gfx::Device* device, float x, float y, float z, int kind, float scale);
    // Draws one bonus with the rig of its shown kind; `sceneRotation` turns it with the scene.
    void DrawBonus(gfx::Device* device, const CBonus& bonus, math::Matrix sceneRotation);
    // The models, the list and the count (final clean-up); true.
    bool Release();

    // --- Shadows (bonus_showcase.cpp). ---
    // The shadow of every bonus of the list, for CFont::DrawShadows.
    void AddShadowCasters(std::vector<CShadowCaster>& out) const;
    // Subset 0 of the shadow quad.
    void DrawShadowModel();

    // The model that draws a kind: kind 0 uses model 1, kind 1 model 2, kind 2 model 0,
    // kinds 3 to 19 their own number, kinds 20 to 28 the next one; -1 beyond the kinds.
    static int32_t ModelOfKind(int kind);
    // The files of the 30 models in id order.
    static const char* const kModelFiles[kModelCount];
    // The ARGB colours of the palette.
    static const std::array<uint32_t, kPaletteSize> kPaletteColours;

    float m_HalfHeightB = 4.0f;
    float m_HalfHeightA = 2.5f;
    float m_HalfWidthB = 4.5f;
    float m_HalfWidthA = 6.0f;
    std::array<gfx::Material, kPaletteSize> m_Palette{};
    // Seconds until the next Next bonus may drop; 3.5 at every level start.
    float m_NextDropTimer = 0.0f;
    CMeshList m_Models;
    CList<CBonus> m_List;  // the bonuses
    uint8_t m_Count = 0;   // number of bonuses in m_List

private:
    void UpdateBonus(CBonus& bonus, float dt, int& deadCount);
    void DropTimedNextBonus(float dt);
    void SendCargoPlane(float dt);
};

// The help pages' showcase: one fixed bonus of each kind at its picture position.
void PlaceShowcaseBonuses(CBonusManager& showcase);

ZL_DECLARE_STATIC_OBJECT(CBonusManager, g_Bonuses);
ZL_DECLARE_STATIC_OBJECT(CBonusManager, g_ShowcaseBonuses);
