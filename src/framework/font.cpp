// The texture set of g_Font: which file fills which slot, the day or night choice, the loading
// order with its loading-screen steps, the splash and the release.

#include "framework/font.h"

#include <algorithm>
#include <string>

#include "framework/app_timer.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"

// Fills the texture slots behind the font, menu, splash and field pictures, mostly by running the
// same load functions twice. The first pass, with m_bQueueOnly set, hands the file paths to worker
// threads; the second takes the decoded images in the same order and makes textures of them on the
// device. Between the two halves of the second pass the splash runs, using the loading-screen
// pictures that are already there. Preview sheets stand apart: LoadTextureSet notes just their
// file names, and ShownPreview loads each one on first use. A load that fails leaves its slot
// empty, and the result of LoadAll reflects the vital textures and the device alone.
ZL_DEFINE_STATIC_OBJECT(CFont, g_Font);

namespace {

// Captions of the texture-set messages: none for those that begin "Font:", "Error" for the
// textures the game cannot do without, the game's title for the floor and ball textures.
constexpr const char* kNoCaption = "";
constexpr const char* kErrorCaption = "Error";
constexpr const char* kTitleCaption = "Zephyrlode 2 Orvane";

constexpr const char* kTextureFromFile = "Font: Can't create texture from file";

// DirectInput scan codes of the keys that skip the splash.
constexpr int kScanEscape = 0x01;
constexpr int kScanReturn = 0x1C;
constexpr int kScanSpace = 0x39;

// How fast a splash screen fades (brightness per second) and how long it holds.
constexpr float kFadeRate = 500.0f;
// With a fade of 500 per second, going from 0 to 255 takes about 0.51 s, so a splash that nobody
// skips stays for about 3 s: 0.51 in, 2 held, 0.51 out.
constexpr float kSplashHold = 2.0f;

// "%i" formatting of the numbered file names and messages.
std::string Num(int n) {
    return std::to_string(n);
}

}  // namespace

CFont::CFont() = default;

// The context's own size takes precedence over the back buffer's. With neither source both values
// stay 0, which LoadAll turns into a scale of 1.
void CFont::ScreenSize(uint32_t& width, uint32_t& height) const {
    width = height = 0;
    if (m_Context.screenSize) {
        m_Context.screenSize(width, height);
    } else if (m_pDevice != nullptr) {
        const gfx::SurfaceDesc desc = m_pDevice->GetBackBufferDesc();
        width = desc.Width;
        height = desc.Height;
    }
}

// Every texture here goes through this one function. True means the slot holds a texture, except
// in the queue pass, where it just means the path was handed on. A null message makes a failure
// silent, as for the splash pictures, which the game can do without.
bool CFont::Load(TexturePtr& slot, const std::string& path, const char* message,
                 const char* caption, gfx::ImageInfo* info) {
    // The queue pass leaves the slot and info untouched, so a reload does not lose its textures
    // before the second pass replaces them.
    if (m_bQueueOnly) {
        // Queued under the resolved path, the same key that Take asks for below; the two must stay
        // alike or the decoded image is not found.
        if (m_pDecodeAhead != nullptr) m_pDecodeAhead->Queue(os::ResolvePath(path));
        return true;
    }
    // Emptied before the attempt, so that after a failure the slot is null and not a texture from
    // an earlier load.
    slot.reset();
    if (m_pDevice != nullptr) {
        image::Image img;
        bool decoded = false;
        std::string error;
        // Three sources in order of precedence: the context's loader, an image decoded ahead, and
        // the plain file. The last serves whenever no decoder is running, as for previews after
        // LoadAll, or when Take returns false.
        if (m_Context.loadTexture) {
            slot = m_Context.loadTexture(*m_pDevice, path, info);
        } else if (m_pDecodeAhead != nullptr &&
                   m_pDecodeAhead->Take(os::ResolvePath(path), img, decoded, error)) {
            // A file that was taken but could not be decoded is not read a second time; the slot
            // stays empty and the message below is shown.
            if (decoded) {
                if (info != nullptr) *info = {img.width, img.height};
                slot = gfx::CreateTextureFromImage(*m_pDevice, img, gfx::ColorKey::OpaqueBlack);
                if (slot)
                    gfx::ReadAgainWhenDrawn(*m_pDevice, *slot, os::ResolvePath(path),
                                            gfx::ColorKey::OpaqueBlack);
            }
        } else {
            slot = gfx::CreateTextureFromFile(*m_pDevice, path, gfx::ColorKey::OpaqueBlack, info);
        }
    }
    // Without a device nothing was tried, and that counts as a failure too.
    if (slot) return true;
    if (message != nullptr) os::MessageBox(message, caption);
    return false;
}

// Silent in the queue pass, since LoadTextureSet runs through its steps there without having
// loaded anything to show. The 255 equals the brightness at which PlaySplash leaves the loading
// screen, so the picture carries on without a jump.
void CFont::LoadingStep(int step) {
    if (m_bQueueOnly) return;
    if (m_Context.renderLoadingFrame) {
        m_Context.renderLoadingFrame(m_pSprite.get(), m_pLoadingLogo.get(), m_pLoadingBar.get(),
                                     m_pLoadingBackground.get(), m_pDeveloperLogo.get(),
                                     m_pPublisherLogo.get(), step, 255);
    }
}

// False when there is no device or a vital texture failed; other failures are reported but do not
// change the result. It can be called again without ReleaseAll, because each load empties its slot
// first.
bool CFont::LoadAll(bool withSplash) {
    // 1. The sprite.
    m_pDevice = m_Context.device ? m_Context.device() : nullptr;
    if (m_pDevice == nullptr) {
        os::MessageBox("Font: Can't create sprite", kNoCaption);
        return false;
    }
    m_pSprite = std::make_unique<gfx::Sprite>(*m_pDevice);

    // The files of steps 2 to 14 are decoded on worker threads from here on, in the order
    // they are taken, beside the splash and the device work of the loads before them.
    gfx::ImageDecodeAhead decodeAhead;
    // A loader supplied by the context reads the files itself, and Load would never take the
    // decoded images, so nothing is queued for it.
    if (!m_Context.loadTexture) {
        m_pDecodeAhead = &decodeAhead;
        // These calls must match the real loads below in order and in files, since the workers
        // decode in queue order. A file added to one of the shared functions is queued without
        // further work.
        m_bQueueOnly = true;
        LoadLoadingScreen();
        if (withSplash) QueueSplash();
        LoadTextureSet();
        m_bQueueOnly = false;
    }

    // This has to come before the splash, which ends by fading in the loading screen made of these
    // pictures.
    LoadLoadingScreen();

    // 3. The splash.
    if (withSplash) {
        gfx::ImageInfo info1, info2;
        Load(m_pSplash1, "graphics\\textures\\splash1.jpg", nullptr, kNoCaption, &info1);
        Load(m_pSplash2, "graphics\\textures\\splash2.jpg", nullptr, kNoCaption, &info2);
        uint32_t width = 0, height = 0;
        ScreenSize(width, height);
        // The pictures are laid out for 1024 x 768: a screen of 1280 x 960 gives 1.25 both ways.
        const float scaleX = width != 0 ? static_cast<float>(width) / 1024.0f : 1.0f;
        const float scaleY = height != 0 ? static_cast<float>(height) / 768.0f : 1.0f;
        PlaySplash(scaleX, scaleY, info1, info2);
        // Released only now, because PlaySplash keeps plain pointers to both textures while it
        // runs.
        m_pSplash1.reset();
        m_pSplash2.reset();
    }

    const bool complete = LoadTextureSet();
    // The decoder is a local object and ends with this function; a later Load, such as one from
    // ShownPreview, must not reach it through the member.
    m_pDecodeAhead = nullptr;

    // 15.
    m_SliderLength = kDefaultSliderLength;
    return complete;
}

// The results are dropped: a missing picture is reported, but the splash and the loading go on
// with an empty slot.
void CFont::LoadLoadingScreen() {
    // 2. What the splash and the loading screen show.
    Load(m_pLoadingLogo, "graphics\\textures\\load.png", "Font: Can't create english font");
    Load(m_pLoadingBar, "graphics\\textures\\load_pb.png", "Font: Can't create english font");
    Load(m_pDeveloperLogo, "graphics\\textures\\Tarnvelo.png", kTextureFromFile);
    Load(m_pPublisherLogo, "graphics\\textures\\Morvek.png", kTextureFromFile);
    Load(m_pBitmapFont, "graphics\\textures\\font.png", "Font: Can't create english font");
    Load(m_pLoadingBackground, "graphics\\textures\\load_sky.jpg", kTextureFromFile);
}

// Follows the order of the two splash loads in LoadAll. No sizes are asked for, as they are known
// only after decoding.
void CFont::QueueSplash() {
    Load(m_pSplash1, "graphics\\textures\\splash1.jpg", nullptr, kNoCaption);
    Load(m_pSplash2, "graphics\\textures\\splash2.jpg", nullptr, kNoCaption);
}

bool CFont::LoadTextureSet() {
    // The game stopped at the first failure of a texture it cannot do without and left every
    // slot after it empty; here every slot is tried and each failure is reported, and the
    // result still says that one of them failed.
    bool complete = true;
    // The load is an argument and so has run before the && is evaluated; an earlier failure
    // therefore never keeps a later texture from being tried.
    auto vital = [&complete](bool loaded) { complete = complete && loaded; };

    // 4. Day from 06:00 to 17:59, night otherwise.
    const int hour = os::LocalHour();
    m_bDay = hour >= 6 && hour < 18;
    const std::string set = m_bDay ? "graphics\\textures\\day\\" : "graphics\\textures\\night\\";

    // 5. The pictures of the chosen set.
    Load(m_pMenuSky, set + "menu_sky.jpg", "Font: Can't create menu_sky");
    Load(m_pFieldBackground, set + "back_field.jpg", "Font: Can't create back_field");
    Load(m_pCloud, set + "cloud.png", "Font: Can't create cloud");
    Load(m_pCloud1, set + "cloud_1.png", "Font: Can't create cloud_1");
    Load(m_pGameLogo, set + "Zephyrlode2.png", "Font: Can't create zephyrlode_logo");
    Load(m_pPanelBackground, set + "panel_back.png", kTextureFromFile);
    vital(
        Load(m_pBlade, set + "blade.png", "Can't create texture from file (blade)", kErrorCaption));

    // 6. The panels exchange their roles at night.
    const char* panel =
        m_bDay ? "graphics\\textures\\panel.png" : "graphics\\textures\\panel_1.png";
    const char* panelLit =
        m_bDay ? "graphics\\textures\\panel_1.png" : "graphics\\textures\\panel.png";
    const char* leftPanel =
        m_bDay ? "graphics\\textures\\LPanel.png" : "graphics\\textures\\LPanel_1.png";
    const char* leftPanelLit =
        m_bDay ? "graphics\\textures\\LPanel_1.png" : "graphics\\textures\\LPanel.png";
    Load(m_pPanel, panel, kTextureFromFile);
    Load(m_pPanelHighlighted, panelLit, kTextureFromFile);
    Load(m_pLeftPanel, leftPanel, kTextureFromFile);
    Load(m_pLeftPanelHighlighted, leftPanelLit, kTextureFromFile);

    // 7.
    LoadingStep(1);

    // 8. Heads-up pictures, the menu pointer and the first backgrounds.
    Load(m_pBatteryIcon, "graphics\\textures\\battery_icon.png",
         "Font: Can't create texture (battery icon)");
    // Without a language hook the game counts as English.
    const bool english = m_Context.english ? m_Context.english() : true;
    if (english) {
        Load(m_pEditionLogo, "graphics\\textures\\orvane.png", kTextureFromFile);
    } else {
        // Clears a logo left from an earlier load in English.
        m_pEditionLogo.reset();
    }
    Load(m_pEnergy, "graphics\\textures\\energy.png", kTextureFromFile);
    Load(m_pMenuPointer, "graphics\\textures\\pointer.png", "Font: Can't create pointer");
    for (int i = 0; i < 4; ++i) {
        // Files 1 to 4 go to slots 0 to 3. The temporary message string lives until the call
        // returns, so its c_str() is valid inside Load.
        Load(m_pBackgrounds[i], "graphics\\textures\\background\\" + Num(i + 1) + ".jpg",
             ("Font: Can't create background texture " + Num(i + 1)).c_str());
    }
    for (int i = 1; i <= 2; ++i) {
        // bg_1 and bg_2 take slots 4 and 5; the loop in step 9 continues with bg_3 to bg_9 in
        // slots 6 to 12.
        Load(m_pBackgrounds[3 + i], "graphics\\textures\\background\\bg_" + Num(i) + ".jpg",
             ("Font: Can't create background texture bg_" + Num(i)).c_str());
    }
    LoadingStep(2);

    // 9. The other backgrounds, menu and model textures.
    for (int i = 3; i <= 9; ++i) {
        Load(m_pBackgrounds[3 + i], "graphics\\textures\\background\\bg_" + Num(i) + ".jpg",
             ("Font: Can't create background texture bg_" + Num(i)).c_str());
    }
    Load(m_pScrollbar, "graphics\\textures\\scrollbar.png", kTextureFromFile);
    Load(m_pScrollbarPointer, "graphics\\textures\\scroll_pointer.png", kTextureFromFile);
    Load(m_pAirplane, "graphics\\textures\\airplane.jpg", kTextureFromFile);
    Load(m_pCabin, "graphics\\textures\\cabin.jpg", kTextureFromFile);
    Load(m_pWater, "graphics\\textures\\water.jpg", kTextureFromFile);
    Load(m_pPb, "graphics\\textures\\pb.jpg", kTextureFromFile);
    Load(m_pPad, "graphics\\textures\\pad.jpg", kTextureFromFile);
    Load(m_pLock, "graphics\\textures\\lock.png", kTextureFromFile);
    Load(m_pCursor, "graphics\\textures\\cursor.png", kTextureFromFile);
    Load(m_pShadow, "graphics\\textures\\shadow.png", "Font: Can't create shadow");

    // 10. The level-page previews of the packs present (pack 1 always).
    // Each sheet is loaded when a level page first shows it (ShownPreview).
    for (int pack = 1; pack <= 4; ++pack) {
        const bool present = pack == 1 || (m_Context.packPresent && m_Context.packPresent(pack));
        for (int sheet = 1; sheet <= 5; ++sheet) {
            // Five sheets to a pack: pack 2, sheet 3 is slot 5 + 2 = 7, and pack 4, sheet 5 is
            // slot 19.
            const std::size_t i = static_cast<std::size_t>((pack - 1) * 5 + (sheet - 1));
            if (!m_bQueueOnly) m_pPreviews[i].reset();
            // An empty name marks a sheet of an absent pack, which ShownPreview then never tries
            // to load.
            m_PreviewFiles[i] =
                present ? "LevelPack_" + Num(pack) + "\\levels\\levels_" + Num(sheet) + ".jpg"
                        : std::string();
        }
    }
    LoadingStep(3);

    // 11. The field's textures and the floors.
    Load(m_pBase, "graphics\\textures\\base.jpg", "Font: Can't create base texture from file");
    Load(m_pBase1, "graphics\\textures\\base_1.jpg", "Font: Can't create base texture from file");
    Load(m_pRadar, "graphics\\textures\\radar.jpg", "Font: Can't create base texture from file");
    for (int i = 0; i < kFloorSlots; ++i) {
        const std::string path = i == 0 ? std::string("graphics//textures//plane//plane.jpg")
                                        : "graphics//textures//plane//plane_" + Num(i) + ".jpg";
        // Floors are not vital: each missing one brings up its message, but the result stays as it
        // was.
        Load(m_pFloors[i], path, "Could't create texture from file", kTitleCaption);
    }

    // 12. to 14. The textures the game cannot do without.
    vital(Load(m_pBall, "graphics//textures//ball.jpg", "Could not find the ball texture",
               kTitleCaption));
    vital(Load(m_pBall1, "graphics//textures//ball_1.jpg", "Could not find the ball texture",
               kTitleCaption));
    vital(Load(m_pParticleSprites[0], "graphics//textures//sprite.png",
               "Can't create texture from file (0)", kErrorCaption));
    vital(Load(m_pParticleSprites[1], "graphics//textures//sprite_1.png",
               "Can't create texture from file (1)", kErrorCaption));
    vital(Load(m_pParticleSprites[2], "graphics//textures//sprite_2.png",
               "Can't create texture from file (2)", kErrorCaption));
    vital(Load(m_pAtlas1, "graphics//textures//bt_1.jpg", "Can't create texture from file (bt_1)",
               kErrorCaption));
    vital(Load(m_pAtlas2, "graphics//textures//bt_2.jpg", "Can't create texture from file (bt_2)",
               kErrorCaption));
    // The game reported a missing snail as atlas 2; the message names the snail's file.
    vital(Load(m_pSnail, "graphics//textures//snail.png", "Can't create texture from file (snail)",
               kErrorCaption));

    // In the queue pass this is true whatever the files are like, and LoadAll ignores it there.
    return complete;
}

// Returns the texture to draw for a slot, or null when it is empty. A preview sheet is loaded here
// on its first showing, on the calling thread, so that one call waits for the file.
gfx::Texture* CFont::ShownPreview(TexturePtr* slot) {
    if (slot == nullptr) return nullptr;
    const auto i = slot - m_pPreviews.data();
    if (i < 0 || i >= kPreviewSlots) return slot->get();
    std::string& file = m_PreviewFiles[static_cast<std::size_t>(i)];
    if (!*slot && !file.empty()) {
        // Tried once: a sheet that cannot be read is told about once and stays empty.
        const std::string path = std::move(file);
        // A moved-from string may still hold text, and it is the empty name that prevents a second
        // attempt.
        file.clear();
        Load(*slot, path, kTextureFromFile);
    }
    return slot->get();
}

// Runs its own frame loop and returns once the loading screen has reached full brightness. Each
// splash fades in, holds and fades out; the loading screen only fades in. All changes are scaled
// by the elapsed time, so the frame rate does not alter the length.
void CFont::PlaySplash(float scaleX, float scaleY, const gfx::ImageInfo& splash1Info,
                       const gfx::ImageInfo& splash2Info) {
    // With no splash picture at all the fade is left out, the loading screen's included.
    if (m_pDevice == nullptr || (!m_pSplash1 && !m_pSplash2)) return;

    struct Screen {
        gfx::Texture* texture;  // null: the loading screen
        math::Vec2 scaling;
    };
    // Stretches a picture of any size over the whole screen. On 1280 x 960 a 512 x 512 picture
    // gets 1.25 * 1024 / 512 = 2.5 across and 1.25 * 768 / 512 = 1.875 down, which is 1280 x 960
    // again. An unknown size is treated as 1024 x 768.
    auto fill = [scaleX, scaleY](const gfx::ImageInfo& info) {
        if (info.Width == 0 || info.Height == 0) return math::Vec2{scaleX, scaleY};
        return math::Vec2{scaleX * 1024.0f / static_cast<float>(info.Width),
                          scaleY * 768.0f / static_cast<float>(info.Height)};
    };
    std::vector<Screen> screens;
    if (m_pSplash1) screens.push_back({m_pSplash1.get(), fill(splash1Info)});
    if (m_pSplash2) screens.push_back({m_pSplash2.get(), fill(splash2Info)});
    // Being last is what ends the loop: this screen cannot be skipped and returns at full
    // brightness, so current never runs past the list.
    screens.push_back({nullptr, {scaleX, scaleY}});
    const std::size_t loadingScreen = screens.size() - 1;

    std::size_t current = 0;
    float brightness = 0.0f;
    float hold = kSplashHold;
    bool skip = false;
    double last = AppTimer();
    for (;;) {
        if (m_Context.pumpEvents) m_Context.pumpEvents();
        const double now = AppTimer();
        const float dt = static_cast<float>(now - last);
        last = now;

        const bool onSplash = current != loadingScreen;
        // Once set, skip is not read again until the fade-out is over, so a short key press is
        // enough. Input hooks that are not set count as keys not pressed.
        if (onSplash && !skip) {
            if (m_Context.pollInput) m_Context.pollInput();
            const auto key = [this](int code) {
                return m_Context.isKeyDown && m_Context.isKeyDown(code);
            };
            const auto button = [this](int b) {
                return m_Context.isMouseButtonDown && m_Context.isMouseButtonDown(b);
            };
            skip =
                key(kScanEscape) || key(kScanReturn) || key(kScanSpace) || button(0) || button(1);
        }

        bool finished = false;
        if (hold <= 0.0f || skip) {
            // A skip during the fade-in darkens from the brightness reached so far: from 100 it
            // takes 0.2 s.
            brightness -= kFadeRate * dt;
            if (brightness <= 0.0f) {
                brightness = 0.0f;
                // Refilled for the next screen, which would otherwise start fading out at once.
                hold = kSplashHold;
                // Skipping the first splash passes over the second one as well.
                current = skip ? loadingScreen : current + 1;
                skip = false;
            }
        } else if (brightness < 255.0f) {
            brightness += kFadeRate * dt;
            if (brightness >= 255.0f) {
                // Held at exactly 255, so the next frame goes on to the hold and the grey below
                // still fits in one byte.
                brightness = 255.0f;
                finished = current == loadingScreen;
            }
        } else {
            hold = std::max(0.0f, hold - dt);
        }

        const auto grey = static_cast<uint32_t>(brightness);
        // The multiplication copies the grey into red, green and blue: 128 gives 0xFF808080. Up to
        // 255 nothing carries into the alpha.
        const gfx::Color color = 0xFF000000u + grey * 0x010101u;
        m_pDevice->Clear(gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0, 1.0f, 0);
        // When the scene cannot begin, only the drawing is left out; the timing goes on, so the
        // loop still comes to its end.
        if (gfx::Succeeded(m_pDevice->BeginScene())) {
            const Screen& screen = screens[current];
            m_pSprite->Begin();
            if (screen.texture != nullptr) {
                const math::Vec2 origin{0.0f, 0.0f};
                m_pSprite->Draw(screen.texture, nullptr, &screen.scaling, nullptr, 0.0f, &origin,
                                color);
            } else if (m_Context.drawLoadingScreen) {
                m_Context.drawLoadingScreen(m_pSprite.get(), m_pLoadingLogo.get(),
                                            m_pLoadingBar.get(), m_pLoadingBackground.get(),
                                            m_pDeveloperLogo.get(), m_pPublisherLogo.get(), 0,
                                            static_cast<int>(grey));
            }
            m_pSprite->End();
            m_pDevice->EndScene();
        }
        m_pDevice->Present();
        // Checked after Present, so the frame at full brightness is really shown before the
        // loading starts.
        if (finished) return;
    }
}

// Lets go of the sprite and of every texture slot filled here; a new slot must be added to this
// list as well. The preview file names are left alone, so a sheet that was already tried comes
// back only after LoadAll has set its name again.
void CFont::ReleaseAll() {
    m_pSprite.reset();
    for (TexturePtr* slot : {&m_pLoadingLogo,
                             &m_pLoadingBar,
                             &m_pLoadingBackground,
                             &m_pBitmapFont,
                             &m_pScrollbar,
                             &m_pScrollbarPointer,
                             &m_pPanel,
                             &m_pPanelHighlighted,
                             &m_pCursor,
                             &m_pShadow,
                             &m_pMenuSky,
                             &m_pFieldBackground,
                             &m_pMenuPointer,
                             &m_pCloud,
                             &m_pCloud1,
                             &m_pGameLogo,
                             &m_pBatteryIcon,
                             &m_pSnail,
                             &m_pBlade,
                             &m_pEnergy,
                             &m_pEditionLogo,
                             &m_pPublisherLogo,
                             &m_pDeveloperLogo,
                             &m_pLeftPanel,
                             &m_pLeftPanelHighlighted,
                             &m_pPanelBackground,
                             &m_pBase,
                             &m_pBase1,
                             &m_pRadar,
                             &m_pAirplane,
                             &m_pCabin,
                             &m_pWater,
                             &m_pPb,
                             &m_pPad,
                             &m_pLock,
                             &m_pBall,
                             &m_pBall1,
                             &m_pAtlas1,
                             &m_pAtlas2,
                             &m_pSplash1,
                             &m_pSplash2}) {
        slot->reset();
    }
    for (auto& t : m_pPreviews)
        t.reset();
    for (auto& t : m_pFloors)
        t.reset();
    for (auto& t : m_pParticleSprites)
        t.reset();
    for (auto& t : m_pBackgrounds)
        t.reset();
}
