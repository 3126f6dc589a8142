// The texts drawn over the menu: the greeting, the questions of the saved-game and
// pack-finished screens, the profile screens with the name being typed, the high-score table,
// the help pages, the pause caption, the version line, and the menu's one fade-in from black.

#include <cstdlib>
#include <string>

#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/overlay_help_pages.h"
#include "game/overlay_layout.h"
#include "game/overlays.h"
#include "menus/high_scores.h"

namespace {

using overlay::kCentreX;
using overlay::kPale;
using overlay::kWhite;
using overlay::kYellow;
using overlay::Text;

// Change of the caret's alpha per unit of frame time, handed to CFont::PingPong with the bounds 0
// and 255.
constexpr float kCaretRate = 600.0f;
// Alpha levels taken off the black cover per unit of frame time; a frame of 0.016 removes 500 *
// 0.016 = 8 levels.
constexpr float kMenuFadeRate = 500.0f;
constexpr const char* kVersionNumber = "2.14";

// Entries count from 1, like the item_N keys the table is read from, so PlayerText(13) is item_13
// of the "players" section in slot 12. There is no range check, so an entry of 0 would read before
// the first slot.
const std::string& PlayerText(int entry) {
    return g_GameProgress.m_PlayerTexts[entry - 1];
}

// The current profile's name, or null when no profile is chosen.
const char* CurrentProfileName() {
    const CGameApp* app = overlay::App();
    // The application is tested first because the other two tests read through it. The index must
    // be inside 0 .. MAX_PROFILES - 1 before it picks a profile. The result points at the
    // profile's own name storage, so it must not be kept longer than the profile.
    if (app == nullptr || app->m_CurrentProfile < 0 || app->m_CurrentProfile >= MAX_PROFILES)
        return nullptr;
    return app->m_Profiles[app->m_CurrentProfile].name.data();
}

void DrawGreeting() {
    const char* name = CurrentProfileName();
    if (name == nullptr) return;
    // No space is put between the greeting and the name, so a gap has to come from the text entry
    // itself.
    Text(PlayerText(1) + name + "!", kCentreX, 280.0f, 0.75f, kYellow, true);
}

// Packs 2 to 4 count only when present; pack 1 always.
bool PackInPlay(const CGameApp& app, int pack) {
    // m_PackPresent has no slot for pack 0, so the index is shifted by one: pack 3 reads slot 2.
    // Testing pack 0 first also keeps the index from becoming -1.
    return pack == 0 || app.m_PackPresent[pack - 1] != 0;
}

// Congratulates on the finished pack and offers the next one. The texts depend on whether the
// current profile has a present pack left to finish, so without a valid profile nothing is drawn.
void DrawPackFinishedTexts() {
    const CGameApp* app = overlay::App();
    if (app == nullptr || app->m_CurrentProfile < 0 || app->m_CurrentProfile >= MAX_PROFILES)
        return;
    const CProfile& profile = app->m_Profiles[app->m_CurrentProfile];
    int nextPack = -1;
    // The search starts at pack 0 and stops at the first hit, so the offered pack can come before
    // the one just finished. With pack 0 finished, pack 1 absent and pack 2 unfinished, nextPack
    // becomes 2.
    for (int pack = 0; pack < CGameApp::kPackCount && nextPack < 0; ++pack) {
        if (PackInPlay(*app, pack) && profile.packFinished[pack] == 0) nextPack = pack;
    }
    Text(PlayerText(13), kCentreX, 335.0f, 0.9f, kWhite, true);
    // With no pack left nextPack is still -1, so this branch has to return before the button texts
    // are indexed with it.
    if (nextPack < 0) {
        Text(PlayerText(16), kCentreX, 370.0f, 0.8f, kWhite, true);
        Text(PlayerText(19), kCentreX, 410.0f, 0.8f, kPale, true);
        return;
    }
    const auto& buttons = g_OverlayState.m_PackButtonTexts;
    // An out-of-range pack index falls back to the first pack's name, which keeps the lookup below
    // inside the table.
    const int finished =
        app->m_PackIndex >= 0 && app->m_PackIndex < CGameApp::kPackCount ? app->m_PackIndex : 0;
    const std::string& finishedPack = buttons[finished];
    const std::string& next = buttons[nextPack];
    // The two branches differ in word order: the other language puts entry 18 after the pack name,
    // and brackets the next pack's name in the question.
    if (overlay::English()) {
        Text(PlayerText(14) + " " + finishedPack + "!", kCentreX, 370.0f, 0.9f, kWhite, true);
        Text(PlayerText(17) + " " + next + "?", kCentreX, 410.0f, 0.8f, kPale, true);
    } else {
        Text(PlayerText(14) + " " + finishedPack + " " + PlayerText(18) + "!", kCentreX, 370.0f,
             0.9f, kWhite, true);
        Text(PlayerText(17) + " (" + next + " " + PlayerText(18) + ")?", kCentreX, 410.0f, 0.8f,
             kPale, true);
    }
}

void DrawPauseCaption() {
    const std::string& caption = g_GameProgress.m_VersionTexts[5];
    // The caption is drawn twice, 311 units to either side of x = 512 (201 and 823).
    overlay::TextFx(true, true, caption, 201.0f, 100.0f, 1.0f, kWhite, true);
    overlay::TextFx(true, true, caption, 823.0f, 100.0f, 1.0f, kWhite, true);
}

void DrawScreenOwnTexts(float frameTime, OverlayScreen screen, bool paused,
                        const HighScoreTable& highScores) {
    switch (screen) {
        case OverlayScreen::Root:
            DrawGreeting();
            if (paused) DrawPauseCaption();
            break;
        case OverlayScreen::PackFinished:
            DrawPackFinishedTexts();
            break;
        case OverlayScreen::SavedGame:
            Text(PlayerText(20), kCentreX, 340.0f, 0.8f, kWhite, true);
            Text(PlayerText(21), kCentreX, 370.0f, 0.8f, kWhite, true);
            Text(PlayerText(22), kCentreX, 410.0f, 0.8f, kPale, true);
            break;
        case OverlayScreen::CreateProfile:
            Text(PlayerText(4), kCentreX, 320.0f, 0.8f, kWhite, true);
            DrawProfileNameEntry(frameTime);
            break;
        case OverlayScreen::DeleteProfile:
            // The name is left out when no profile is chosen, since a null pointer must not reach
            // Text.
            if (const char* name = CurrentProfileName())
                Text(name, kCentreX, 320.0f, 1.0f, kWhite, true);
            break;
        case OverlayScreen::CreateInfo:
            Text(PlayerText(2), kCentreX, 320.0f, 0.8f, kWhite, true);
            Text(PlayerText(3), kCentreX, 350.0f, 0.8f, kWhite, true);
            break;
        case OverlayScreen::ApplyConfirm:
            Text(PlayerText(5), kCentreX, 320.0f, 0.8f, kWhite, true);
            Text(PlayerText(6), kCentreX, 350.0f, 0.8f, kWhite, true);
            break;
        case OverlayScreen::HighScores:
            DrawHighScoreTable(frameTime, highScores);
            break;
        // Every screen without a case above lands here, so a new screen with texts of its own
        // needs its own case.
        default:
            overlay::DrawHelpPageTexts(screen);
            break;
    }
}

// Black over the whole screen, fading out over the first menu frames after the loading screen.
void DrawMenuFadeIn(float frameTime) {
    float& level = g_OverlayState.m_MenuFadeIn;
    // Once the level has reached zero the cover costs nothing more, until other code raises the
    // level again.
    if (level <= 0.0f) return;
    level -= frameTime >= kMenuFadeRate ? 2.0f : kMenuFadeRate * frameTime;
    // The clamp matters for the cast below: converting a negative float to an unsigned integer is
    // undefined.
    if (level < 0.0f) level = 0.0f;
    const CGameApp* app = overlay::App();
    const float scaleX = app != nullptr ? app->m_ScreenScale[0] : 1.0f;
    const float scaleY = app != nullptr ? app->m_ScreenScale[1] : 1.0f;
    // The level becomes the alpha byte and the colour bytes stay zero, which turns the sprite
    // black: level 128 gives 0x80000000.
    g_Font.DrawSprite(g_Font.m_pMenuSky.get(), 0.0f, 0.0f, scaleX, scaleY,
                      static_cast<uint32_t>(level) << 24);
}

}  // namespace

// The fade is drawn last so that it also darkens the screen's texts and the version line.
void DrawScreenTexts(float frameTime, OverlayScreen screen, bool paused,
                     const HighScoreTable& highScores) {
    DrawScreenOwnTexts(frameTime, screen, paused, highScores);
    Text(g_GameProgress.m_VersionTexts[4] + " " + kVersionNumber, 940.0f, 750.0f, 0.5f, kPale,
         true);
    DrawMenuFadeIn(frameTime);
}

void DrawProfileNameEntry(float frameTime) {
    COverlayState& s = g_OverlayState;
    // The blink advances before the profile test, so the caret keeps its rhythm even while no name
    // is shown.
    CFont::PingPong(s.m_CaretDirection, 0.0f, 255.0f, kCaretRate, s.m_CaretAlpha, frameTime);
    const char* name = CurrentProfileName();
    if (name == nullptr) return;
    Text(name, kCentreX, 400.0f, 0.95f, kWhite, true);
    // 0.475 is half the text scale of 0.95: a centred name ends half its scaled width right of the
    // centre. A text width of 200 puts the caret 95 units to the right. Change both numbers
    // together.
    const float caretX = kCentreX + 0.475f * static_cast<float>(g_Font.GetTextWidth(name));
    const auto alpha = static_cast<uint32_t>(s.m_CaretAlpha);
    Text("_", caretX, 400.0f, 0.95f, (alpha << 24) | 0xFFFFFFu);
}

void DrawHighScoreTable(float /*frameTime*/, const HighScoreTable& table) {
    const float sx = overlay::ScaleX(), sy = overlay::ScaleY();
    float width = 0.0f, height = 0.0f;
    overlay::ScreenSize(width, height);
    // The text columns are placed in screen pixels, because the font is called directly below. At
    // a width of 1024 and a scale of 1 the names start near 286 and the scores near 638.
    const float nameX = 0.46f * width - 185.0f * sx;
    const float scoreX = 0.46f * width + 167.0f * sx;
    for (int i = 0; i < kHighScoreEntries; ++i) {
        // Rows are 80 apart before the factor 0.46, which makes 36.8 units on screen. The text
        // starts 12 * 0.46 = 5.52 units below the top of its panel.
        const auto row = static_cast<float>(80 * i);
        overlay::Picture(g_Font.m_pPanelBackground.get(), 262.0f, (row + 630.0f) * 0.46f, 1.0f);
        const float y = (row + 642.0f) * 0.46f * sy;
        // The low byte is blue, so each row is a little yellower than the one above: 255 for row
        // 0, 245 for row 1. The subtraction must stay at or above zero, or the sign bits would
        // spill into the other channels.
        const uint32_t color = 0xFFFFFF00u | static_cast<uint32_t>(255 - 10 * i);
        const std::string& name = table.names[i];
        const std::string& score = table.scores[i];
        // atoi returns 0 for an empty or non-numeric score, so a new entry without points is drawn
        // like the other rows.
        const bool marked = i == table.newEntry && std::atoi(score.c_str()) != 0;
        if (marked) {
            g_Font.DrawTextFx(true, false, name.c_str(), nameX, y, false, 0.95f * sx, 0.95f * sy,
                              color);
            g_Font.DrawTextFx(true, false, score.c_str(), scoreX, y, false, 0.95f * sx, 0.95f * sy,
                              color);
        } else {
            g_Font.DrawText(name.c_str(), nameX, y, false, 0.95f * sx, 0.95f * sy, color);
            g_Font.DrawText(score.c_str(), scoreX, y, false, 0.95f * sx, 0.95f * sy, color);
        }
    }
}
