#pragma once
// The 2D drawing object `g_Font`: it owns the sprite and every texture the game draws by name
// (the texture set, loaded by LoadAll with the splash and the loading-screen steps), draws text
// in the bitmap font glyph by glyph, whole-texture and atlas-cell sprites, the panel, cursor and
// scrollbar pictures, and runs the UI animators that make titles wave and texts pulse. Other
// subsystems read the texture slots directly (g_Font.m_pBall.get()).
//
// All positions and scales are screen pixels: callers scale their 1024 x 768 layout by the
// display width / 1024 and height / 768.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/static_object.h"
#include "platform/gfx/device.h"
#include "platform/gfx/image_decode_ahead.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_loader.h"

// What the texture set and the splash need from the application. The game application fills it
// in; a member left empty falls back to the default given.
struct CFontContext {
    using TextureLoader = std::function<std::unique_ptr<gfx::Texture>(
        gfx::Device& device, const std::string& path, gfx::ImageInfo* info)>;
    // One loading-screen call: sprite, logo, bar, background, left logo, right logo, step, grey.
    using LoadingScreenCall = std::function<void(
        gfx::Sprite* sprite, gfx::Texture* logo, gfx::Texture* bar, gfx::Texture* background,
        gfx::Texture* leftLogo, gfx::Texture* rightLogo, int step, int grey)>;

    // The device (default: none, and nothing loads).
    std::function<gfx::Device*()> device;
    // The current display mode's size (default: the device's back buffer).
    std::function<void(uint32_t& width, uint32_t& height)> screenSize;
    // The English data files are in use (default: yes).
    std::function<bool()> english;
    // Level pack 2, 3 or 4 was found (default: no; pack 1 is always taken).
    std::function<bool(int pack)> packPresent;
    // CGraphicsApp::RenderLoadingFrame: one presented loading-screen frame (default: none).
    LoadingScreenCall renderLoadingFrame;
    // CGraphicsApp::DrawLoadingScreen: the loading screen inside a begun scene, between the
    // sprite's Begin and End (default: none).
    LoadingScreenCall drawLoadingScreen;
    // Handles pending window events; run on every splash pass (default: nothing).
    std::function<void()> pumpEvents;
    // Polls keyboard and mouse, then the two queries (default: nothing is ever down).
    std::function<void()> pollInput;
    std::function<bool(int scanCode)> isKeyDown;
    std::function<bool(int button)> isMouseButtonDown;
    // Loads one texture-set file (default: gfx::CreateTextureFromFile with the opaque-black
    // colour key).
    TextureLoader loadTexture;
};

// One shadow under an object: its position in the play plane and the scaling of the shadow
// model in x and y.
struct CShadowCaster {
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

// What DrawShadows draws: the lists of each kind of object that casts a shadow, the shadow
// model and the scene rotation. The owners of those objects fill them in.
struct CShadowSources {
    std::function<void(std::vector<CShadowCaster>& out)> bonuses;
    std::function<void(std::vector<CShadowCaster>& out)> flyingObjects;
    std::function<void(std::vector<CShadowCaster>& out)> balls;
    std::function<void(std::vector<CShadowCaster>& out)> mixers;
    // Draws subset 0 of the shadow model (mesh 20 of the falling-bonus models).
    std::function<void(gfx::Device& device)> drawShadowModel;
    // The machine's colour material 18 (made from 0xFFFFFFFF).
    std::function<gfx::Material()> material;
    // Yaw, pitch and roll of the scene.
    std::function<math::Vec3()> sceneRotation;
};

// The shadows' scaling rules, for the owners of the lists.
CShadowCaster BonusShadow(float x, float y, float scale, float shadowPulse);
// Types 4, 6, 7 and 8 and objects outside the field's rectangle cast none.
bool FlyingObjectShadow(int type, float x, float y, float fieldHalfWidth, float fieldHalfHeight,
                        CShadowCaster& out);
// A ball out of play casts none; a large ball (ball mode 2) a larger one.
bool BallShadow(bool inPlay, bool largeBall, float x, float y, CShadowCaster& out);
CShadowCaster MixerShadow(float x, float y);

// The texture-cell matrix of SetTextureCell / SetTextureCellXY.
math::Matrix TextureCellMatrix(float sizeU, float sizeV, float column, float row);

class CFont {
public:
    static constexpr int kPreviewSlots = 20;  // 5 sheets for each of the 4 level packs
    static constexpr int kFloorSlots = 16;
    static constexpr int kBackgroundSlots = 13;
    static constexpr int kParticleSpriteSlots = 3;
    static constexpr int kDefaultSliderLength = 310;

    CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    void SetContext(CFontContext context) { m_Context = std::move(context); }
    void SetShadowSources(CShadowSources sources) { m_ShadowSources = std::move(sources); }

    // --- Texture set ---------------------------------------------------------------------------
    // Creates the sprite and loads every slot; false when one of the textures the game cannot do
    // without failed (every slot is tried all the same).
    bool LoadAll(bool withSplash);
    void PlaySplash(float scaleX, float scaleY, const gfx::ImageInfo& splash1Info,
                    const gfx::ImageInfo& splash2Info);
    void ReleaseAll();

    // --- Text ----------------------------------------------------------------------------------
    bool DrawText(const char* text, float x, float y, bool centred, float scaleX, float scaleY,
                  gfx::Color color);
    void GetTextRect(const char* text, float x, float y, bool centred, gfx::Rect* rect) const;
    int GetTextWidth(const char* text) const;
    void DrawTitleText(const char* text, float x, float y, bool centred, float scaleX, float scaleY,
                       gfx::Color color);
    bool DrawTextFx(bool alphaEffect, bool pulseEffect, const char* text, float x, float y,
                    bool centred, float scaleX, float scaleY, gfx::Color color);

    // --- Sprites -------------------------------------------------------------------------------
    void DrawSprite(gfx::Texture* texture, float x, float y, float scaleX, float scaleY,
                    gfx::Color color);
    void DrawSpriteCell(gfx::Texture* texture, float x, float y, float scaleX, float scaleY,
                        gfx::Color color, float cellWidth, float cellHeight, int column, int row);
    void DrawSpriteCellRotated(gfx::Texture* texture, float x, float y, float scaleX, float scaleY,
                               gfx::Color color, float cellWidth, float cellHeight, int column,
                               int row, float angle);
    void DrawPanel(bool highlighted, float x, float y, float scaleX, float scaleY,
                   gfx::Color color);
    void DrawCursor(float x, float y, float scaleX, float scaleY, gfx::Color color);
    void DrawScrollbar(float x, float y, float pointerX, float unused, gfx::Color color,
                       float scaleX, float scaleY);
    void DrawShadows(gfx::Device* device);

    // --- Animators and utilities ---------------------------------------------------------------
    void Animate(float frameTime);
    static void PingPong(float& speed, float low, float high, float rate, float& value,
                         float timeStep);
    static void PingPongCounted(int& count, float& speed, float low, float high, float rate,
                                float& value, float timeStep);
    static void BounceStep(float amplitude, int totalBounces, int& bouncesLeft,
                           math::Vec3& direction, float pullX, float pullY, float pullZ,
                           float pullStrength, float& height, float timeStep);

    // Texture-matrix helpers; stage 0 must have TEXTURETRANSFORMFLAGS COUNT2 (set by callers).
    void SetTextureScale(float scale, math::Matrix& matrix);
    void ScrollTextureTransform(math::Matrix& matrix, float du, float dv, float unused,
                                float timeStep);
    void SetTextureCell(float size, float column, float row);
    void SetTextureCellXY(float sizeU, float sizeV, float column, float row);

    gfx::Device* Device() const { return m_pDevice; }
    gfx::Sprite* Sprite() const { return m_pSprite.get(); }

    // --- Texture slots -------------------------------------------------------------------------
    using TexturePtr = std::unique_ptr<gfx::Texture>;
    TexturePtr m_pLoadingLogo;
    TexturePtr m_pLoadingBar;
    TexturePtr m_pLoadingBackground;
    TexturePtr m_pBitmapFont;
    TexturePtr m_pScrollbar;
    TexturePtr m_pScrollbarPointer;
    TexturePtr m_pPanel;
    TexturePtr m_pPanelHighlighted;
    TexturePtr m_pCursor;
    TexturePtr m_pShadow;
    TexturePtr m_pMenuSky;
    TexturePtr m_pFieldBackground;
    TexturePtr m_pMenuPointer;
    TexturePtr m_pCloud;
    TexturePtr m_pCloud1;
    TexturePtr m_pGameLogo;
    TexturePtr m_pBatteryIcon;
    TexturePtr m_pSnail;
    TexturePtr m_pBlade;
    std::array<TexturePtr, kPreviewSlots> m_pPreviews;
    std::array<std::string, kPreviewSlots> m_PreviewFiles;  // the sheets not loaded yet
    // The texture of a slot to draw; a preview sheet is loaded the first time it is shown.
    gfx::Texture* ShownPreview(TexturePtr* slot);
    TexturePtr m_pEnergy;
    TexturePtr m_pEditionLogo;
    TexturePtr m_pPublisherLogo;
    TexturePtr m_pDeveloperLogo;
    TexturePtr m_pLeftPanel;
    TexturePtr m_pLeftPanelHighlighted;
    TexturePtr m_pPanelBackground;
    TexturePtr m_pBase;
    TexturePtr m_pBase1;
    TexturePtr m_pRadar;
    std::array<TexturePtr, kFloorSlots> m_pFloors;
    TexturePtr m_pAirplane;
    TexturePtr m_pCabin;
    TexturePtr m_pWater;
    TexturePtr m_pPb;
    TexturePtr m_pPad;
    TexturePtr m_pLock;
    TexturePtr m_pBall;
    TexturePtr m_pBall1;
    std::array<TexturePtr, kParticleSpriteSlots> m_pParticleSprites;
    TexturePtr m_pAtlas1;
    TexturePtr m_pAtlas2;
    std::array<TexturePtr, kBackgroundSlots> m_pBackgrounds;
    TexturePtr m_pSplash1;
    TexturePtr m_pSplash2;

    std::unique_ptr<gfx::Sprite> m_pSprite;
    int m_SliderLength = 0;
    bool m_bDay = false;

    // --- UI animators ----------------------------------------------------------------------------
    float m_LetterScaleA = 0.8f;
    float m_LetterScaleB = 1.2f;
    float m_LetterDirA = 1.0f;
    float m_LetterDirB = -1.0f;
    float m_LetterScaleMax = 1.2f;
    float m_LetterScaleMin = 0.8f;
    float m_LetterRate = 0.9f;
    float m_Pulse = 1.0f;
    float m_PulseDir = 1.0f;
    float m_PulseMax = 1.2f;
    float m_PulseRate = 0.1f;
    float m_OffsetX = 15.0f;
    float m_OffsetXRate = 5.0f;
    float m_OffsetXDir = -1.0f;
    float m_OffsetXMax = 15.0f;
    float m_OffsetY = 4.0f;
    float m_OffsetYRate = 5.0f;
    float m_OffsetYDir = 1.0f;
    float m_OffsetYMax = 8.0f;
    // Starts at the top of its range (a start above 255 would wrap the alpha byte to clear).
    float m_Alpha = 255.0f;
    float m_AlphaMin = 150.0f;
    float m_AlphaRate = 300.0f;
    float m_AlphaDir = 1.0f;
    float m_CursorPulse = 1.0f;
    float m_CursorPulseDir = 1.0f;
    bool m_bCursorPulsing = false;

private:
    // Loads one slot; shows `message` with `caption` when it fails. True when it loaded.
    bool Load(TexturePtr& slot, const std::string& path, const char* message,
              const char* caption = "", gfx::ImageInfo* info = nullptr);
    void LoadingStep(int step);
    // LoadAll's parts: what the loading screen shows (step 2), the splash files (queued
    // only) and the texture set (steps 4 to 14; false when a vital texture failed).
    void LoadLoadingScreen();
    void QueueSplash();
    bool LoadTextureSet();
    void SetTextStates();
    void EndTextStates();
    void DrawGlyph(const struct CFontGlyph& glyph, float x, float y, float scaleX, float scaleY,
                   gfx::Color color);
    void SpriteDraw(gfx::Texture* texture, const gfx::Rect* source, float x, float y, float scaleX,
                    float scaleY, gfx::Color color, float rotation = 0.0f,
                    const math::Vec2* centre = nullptr);
    void ScreenSize(uint32_t& width, uint32_t& height) const;

    CFontContext m_Context;
    CShadowSources m_ShadowSources;
    gfx::Device* m_pDevice = nullptr;
    // While LoadAll runs: the decoding ahead, and the pass that only queues the files.
    gfx::ImageDecodeAhead* m_pDecodeAhead = nullptr;
    bool m_bQueueOnly = false;
};

ZL_DECLARE_STATIC_OBJECT(CFont, g_Font);
