// The help pages: the controls, three pages of bonuses with their models, the flying objects,
// the blocks with their samples and the demo mixers, and the credits.

#include <array>
#include <cstdio>

#include "game/game_app.h"
#include "game/game_progress.h"
#include "game/overlay_help_pages.h"
#include "game/overlay_layout.h"
#include "platform/math/matrix.h"

namespace overlay {

namespace {

constexpr float kTextSize = 0.6f;
constexpr float kCaptionSize = 1.0f;  // captions drawn with the pulse effect
constexpr float kPictureDistance = -201.0f;

// --- Bonus pages ---------------------------------------------------------------------------

// One bonus of a bonus page: its model and, beside it, its description and points.
struct BonusSlot {
    // Pictures and texts both skip such a slot, so its other values are not used.
    int kind;  // -1: the slot is empty
    float x;   // model x; L (5 in Russian, else 0) times xPerL is added
    float xPerL;
    float y;    // model y
    // Counted from 1 while the texts are indexed from 0. Text 0 is the points caption shared by
    // the slots, so descriptions start at entry 2.
    int entry;  // "bonuses" entry of the description
    float textX;
};

struct BonusRow {
    BonusSlot left;
    BonusSlot right;
};

using BonusPage = std::array<BonusRow, 5>;

// Pages, then rows from top to bottom, then left and right slot. The shift is applied per slot:
// kind 19 stands at x 47.5 in English and at 47.5 + 3 * 5 = 62.5 in Russian, while slots with
// xPerL 0 stay put.
constexpr std::array<BonusPage, 3> kBonusPages = {{
    {{
        {{8, -67.0f, 0, 12.0f, 2, 257}, {5, 12.5f, 0, 11.0f, 14, 625}},
        {{9, -19.0f, 0, -2.5f, 3, 167}, {15, 54.5f, 0, -3.5f, 13, 550}},
        {{10, -67.0f, 0, -17.0f, 4, 257}, {0, 12.5f, 0, -18.0f, 15, 625}},
        {{11, -22.0f, 0, -31.5f, 5, 167}, {14, 38.5f, 0, -32.5f, 12, 550}},
        {{1, -67.0f, 0, -46.0f, 6, 257}, {4, 12.5f, 0, -47.0f, 16, 625}},
    }},
    {{
        {{12, -67.0f, 0, 12.0f, 7, 257}, {13, 12.5f, 0, 12.5f, 17, 625}},
        {{7, -38.0f, 1, -3.5f, 8, 182}, {2, 39.5f, 0, -3.5f, 18, 550}},
        {{6, -67.0f, 0, -18.0f, 9, 257}, {17, 12.5f, 0, -18.0f, 19, 625}},
        {{3, -41.0f, 1, -32.5f, 10, 182}, {19, 47.5f, 3, -32.5f, 20, 550}},
        {{20, -67.0f, 0, -47.0f, 22, 257}, {16, 12.5f, 0, -47.0f, 21, 625}},
    }},
    {{
        {{22, -64.0f, 0, 11.5f, 24, 267}, {25, 12.5f, 0, 14.0f, 28, 625}},
        {{21, -39.0f, 0, -2.0f, 23, 182}, {24, 39.5f, 1, -2.5f, 26, 540}},
        {{27, -66.0f, 0, -16.5f, 29, 267}, {28, 12.5f, 0, -17.0f, 30, 625}},
        {{23, -38.0f, 1, -31.5f, 25, 182}, {26, 38.5f, 1, -31.0f, 27, 540}},
        {{18, -66.0f, 0, -46.0f, 11, 267}, {-1, 0, 0, 0, 0, 0}},
    }},
}};

// Layout y of the description in each row, 68 apart. These are separate from the model positions
// in the slots, so moving a row means changing both.
constexpr std::array<float, 5> kBonusRowY = {306.0f, 374.0f, 442.0f, 510.0f, 578.0f};
constexpr float kPointsBelow = 20.0f;

// The points of each bonus kind as the catalogue gives them; the random bonus has none.
constexpr std::array<int, 29> kBonusPoints = {500, 500, 300,  250,  300,  400, 350, 200, 150,  250,
                                              250, 150, 750,  2000, 1000, 450, -1,  750, 1000, 1000,
                                              400, 800, 1250, 2000, 3000, 600, 750, 700, 500};
// Must match the position of the -1 in kBonusPoints, which would otherwise be printed as a number.
constexpr int kRandomBonus = 16;

float RussianShift() {
    return English() ? 0.0f : 5.0f;
}

// The page is an index 0..2 into kBonusPages, not the help page number, and is not checked here.
void DrawBonusPagePictures(float frameTime, int page) {
    COverlayScene& scene = OverlayScene();
    // Set anew because the menu background leaves its own pitch and roll on the camera for the
    // plane.
    if (scene.setCamera) scene.setCamera(0.0f, 0.0f, 0.0f, kPictureDistance);
    if (scene.updateShowcaseBonuses) scene.updateShowcaseBonuses(frameTime);
    // Tested only after the update, so the showcase bonuses keep animating even when nothing can
    // draw them.
    if (!scene.renderShowcaseBonus) return;
    const float size = page == 2 ? 1.1f : 1.15f;
    const float l = RussianShift();
    const BonusPage& rows = kBonusPages[page];
    for (bool left : {true, false}) {
        for (const BonusRow& row : rows) {
            const BonusSlot& s = left ? row.left : row.right;
            if (s.kind < 0) continue;
            scene.renderShowcaseBonus(s.x + s.xPerL * l, s.y, 0.0f, s.kind, size);
        }
    }
}

// Takes the same 0..2 index as the pictures. On the first page the top left slot has kind 8 and
// entry 2, so texts[1] goes to (257, 306) and texts[0] followed by "150" to (257, 326). The texts
// must reach entry 30, the highest in the table.
void DrawBonusPageTexts(int page) {
    const auto& texts = g_GameProgress.m_BonusTexts;
    const BonusPage& rows = kBonusPages[page];
    for (bool left : {true, false}) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const BonusSlot& s = left ? rows[r].left : rows[r].right;
            if (s.kind < 0) continue;
            Text(texts[s.entry - 1], s.textX, kBonusRowY[r], kTextSize, kWhite);
            Text(texts[0] + BonusPointsText(s.kind), s.textX, kBonusRowY[r] + kPointsBelow,
                 kTextSize, kPale);
        }
    }
}

// --- Controls page ---------------------------------------------------------------------------

void DrawControlsTexts() {
    const auto& t = g_GameProgress.m_InfoTexts;
    TextFx(false, true, t[0], kCentreX, 300.0f, kCaptionSize, kPale, true);
    Text(t[1], kCentreX, 360.0f, kTextSize, kWhite, true);
    Text(t[2], kCentreX, 380.0f, kTextSize, kWhite, true);
    // Two parallel groups of four form the rows: t[3] to t[6] on the left and t[7] to t[10] on the
    // right. For i = 1, t[4] and t[8] share y 450.
    for (int i = 0; i < 4; ++i) {
        const float y = 430.0f + 20.0f * static_cast<float>(i);
        Text(t[3 + i], 270.0f, y, kTextSize, kPale);
        Text(t[7 + i], 490.0f, y, kTextSize, kWhite);
    }
    TextFx(false, true, t[11], kCentreX, 530.0f, kCaptionSize, kPale, true);
    Text(t[12], kCentreX, 590.0f, kTextSize, kWhite, true);
    Text(t[13], kCentreX, 610.0f, kTextSize, kWhite, true);
}

// --- Flying objects page ---------------------------------------------------------------------

enum PictureType { kMill = 3, kBomber = 4, kBomb = 5, kPlane = 7, kParachuteBox = 8 };

// Each model is drawn with the angles set last, so the order of the calls below matters. The
// bomber uses the angles given with the camera; the later changes turn the models but leave the
// camera distance alone.
void DrawFeaturesPictures(float frameTime) {
    COverlayScene& scene = OverlayScene();
    if (scene.setCamera) scene.setCamera(0.0f, 0.9425f, -0.6283f, -104.0f);
    // The menu background skips this step on the features page, so this is the frame's one
    // advance. It runs before the test below and so does not depend on a model call being
    // installed.
    AnimateMachinePicture(frameTime);
    if (!scene.renderObjectModel) return;
    // The yaw stays 0 for every model on this page; without an installed call the models keep the
    // camera's angles.
    auto angles = [&](float pitch, float roll) {
        if (scene.setSceneAngles) scene.setSceneAngles(0.0f, pitch, roll);
    };
    const float quarter = math::kPi / 4.0f;
    scene.renderObjectModel(-58.0f, 0.0f, 28.0f, kBomber, 0.6f, frameTime);
    angles(quarter, quarter);
    scene.renderObjectModel(90.0f, 0.0f, 98.0f, kPlane, 1.0f, frameTime);
    angles(quarter, -0.4712f);
    // The three bombs form a slanted line, each 10 further in x and 4 lower in z. The two mills
    // after them share their angles.
    scene.renderObjectModel(-77.5f, 0.0f, 70.0f, kBomb, 0.7f, frameTime);
    scene.renderObjectModel(-67.5f, 0.0f, 66.0f, kBomb, 0.7f, frameTime);
    scene.renderObjectModel(-57.5f, 0.0f, 62.0f, kBomb, 0.7f, frameTime);
    scene.renderObjectModel(-15.0f, 0.0f, 0.0f, kMill, 0.75f, frameTime);
    scene.renderObjectModel(-6.0f, 5.0f, 7.0f, kMill, 0.75f, frameTime);
    angles(1.2566f, 0.0f);
    scene.renderObjectModel(15.0f, 0.0f, 25.0f, kParachuteBox, 0.5f, frameTime);
}

// A column of texts: the first pale, the others white, 20 apart.
void TextColumn(const std::string* texts, int count, float x, float y) {
    for (int i = 0; i < count; ++i)
        Text(texts[i], x, y + 20.0f * static_cast<float>(i), kTextSize, i == 0 ? kPale : kWhite);
}

void DrawFeaturesTexts() {
    const auto& t = g_GameProgress.m_FeatureTexts;
    // The columns take neighbouring runs of one list: 0 to 2, 3 to 6 and 7 to 10. Changing a count
    // shifts the start of the runs after it. The last column ends at y 300 + 3 * 20 = 360.
    TextColumn(&t[0], 3, 110.0f, 570.0f);
    TextColumn(&t[3], 4, 335.0f, 415.0f);
    TextColumn(&t[7], 4, 580.0f, 300.0f);
}

// --- Blocks page -----------------------------------------------------------------------------

void DrawBlocksPictures(float frameTime) {
    COverlayScene& scene = OverlayScene();
    if (scene.setCamera) scene.setCamera(0.0f, 0.0f, 0.0f, kPictureDistance);
    if (scene.renderHelpSamples) scene.renderHelpSamples(frameTime);
    // The block samples above are drawn with straight angles; only the mixers get this pitch, so
    // it must not move up.
    if (scene.setSceneAngles) scene.setSceneAngles(0.0f, 1.2566f, 0.0f);
    // Updated before drawing so that the mixers show this frame's state.
    if (scene.updateDemoMixers) scene.updateDemoMixers(frameTime);
    if (scene.drawDemoMixers) scene.drawDemoMixers();
}

void DrawBlocksTexts() {
    struct Line {
        float x, y;
        bool pale;
    };
    // Entry i places text i, so the table has to keep the order of the block texts. Pale lines
    // open a group and white ones continue it; the texts from index 9 on form the right column.
    static constexpr std::array<Line, 15> kLines = {{
        {197, 330, true},
        {197, 350, false},
        {197, 422, true},
        {197, 442, false},
        {197, 462, false},
        {197, 508, true},
        {197, 528, false},
        {197, 548, false},
        {197, 598, true},
        {630, 322, true},
        {630, 342, false},
        {630, 362, false},
        {630, 424, true},
        {630, 444, false},
        {630, 464, false},
    }};
    const auto& t = g_GameProgress.m_BlockTexts;
    for (std::size_t i = 0; i < kLines.size(); ++i)
        Text(t[i], kLines[i].x, kLines[i].y, kTextSize, kLines[i].pale ? kPale : kWhite);
}

// --- Credits page ----------------------------------------------------------------------------

bool NewerPackPresent() {
    const CGameApp* app = App();
    // Either of the two pack flags is enough.
    return app != nullptr && (app->m_PackPresent[1] != 0 || app->m_PackPresent[2] != 0);
}

void DrawCreditsTexts() {
    const auto& t = g_GameProgress.m_CreditsTexts;
    // The three helpers take entries counted from 1 and subtract 1 themselves: plain(3, ...) shows
    // t[2]. They differ in look: pulsing and centred at x 380, white with the alpha effect, or
    // pale and still.
    auto caption = [&](int entry, float y, uint32_t color) {
        TextFx(false, true, t[entry - 1], 380.0f, y, kCaptionSize, color, true);
    };
    auto fading = [&](int entry, float x, float y) {
        TextFx(true, false, t[entry - 1], x, y, kTextSize, kWhite);
    };
    auto plain = [&](int entry, float x, float y) { Text(t[entry - 1], x, y, kTextSize, kPale); };
    caption(1, 300.0f, kWhite);
    caption(2, 330.0f, kPale);
    Picture(g_Font.m_pDeveloperLogo.get(), 580.0f, 295.0f, 0.45f);
    Picture(g_Font.m_pPublisherLogo.get(), 580.0f, 475.0f, 0.45f);
    plain(3, 257.0f, 379.0f);
    fading(7, 305.0f, 400.0f);
    plain(5, 280.0f, 425.0f);
    fading(8, 330.0f, 445.0f);
    // When the entry is left out its line at y 465 stays empty; nothing below moves up.
    if (NewerPackPresent()) fading(6, 350.0f, 465.0f);
    caption(10, 485.0f, kWhite);
    caption(11, 520.0f, kPale);
    caption(12, 550.0f, kPale);
    plain(4, 400.0f, 600.0f);
    fading(9, 445.0f, 620.0f);
    plain(13, 160.0f, 600.0f);
    fading(14, 280.0f, 620.0f);
}

void DrawPageLabel(int page) {
    // The 8 extra bytes hold the page digit, "/7" and the terminator after a text of up to a full
    // slot. A longer text would be cut by snprintf, not written past the end.
    char label[CGameProgress::kTextSlotSize + 8];
    std::snprintf(label, sizeof label, "%s%d/7", g_GameProgress.m_VersionTexts[8].c_str(), page);
    // The label starts 30 further left when the English data is not in use.
    Text(label, English() ? 860.0f : 830.0f, 295.0f, kTextSize, kPale);
}

}  // namespace

int HelpPageNumber(OverlayScreen screen) {
    switch (screen) {
        case OverlayScreen::HelpControls:
            return 1;
        case OverlayScreen::HelpBonuses1:
            return 2;
        case OverlayScreen::HelpBonuses2:
            return 3;
        case OverlayScreen::HelpBonuses3:
            return 4;
        case OverlayScreen::HelpFeatures:
            return 5;
        case OverlayScreen::HelpBlocks:
            return 6;
        case OverlayScreen::HelpCredits:
            return 7;
        default:
            return 0;
    }
}

std::string BonusPointsText(int kind) {
    // The range test guards the table access below: kinds 0 to 28 have an entry, so -1 and 29 give
    // "?" as the random bonus does, while kind 13 gives "2000".
    if (kind == kRandomBonus || kind < 0 || kind >= static_cast<int>(kBonusPoints.size()))
        return "?";
    return std::to_string(kBonusPoints[kind]);
}

void DrawHelpPagePictures(float frameTime, OverlayScreen screen) {
    const int page = HelpPageNumber(screen);
    // Help pages 2 to 4 become table indices 0 to 2. Pages 1 and 7 and the 0 of other screens
    // match no test, so they draw no 3D picture and leave the camera alone.
    if (page >= 2 && page <= 4) DrawBonusPagePictures(frameTime, page - 2);
    if (page == 5) DrawFeaturesPictures(frameTime);
    if (page == 6) DrawBlocksPictures(frameTime);
}

void DrawHelpPageTexts(OverlayScreen screen) {
    const int page = HelpPageNumber(screen);
    // Other screens must leave here, because the label at the end is drawn without a test and
    // would show page 0.
    if (page == 0) return;
    if (page == 1) DrawControlsTexts();
    if (page >= 2 && page <= 4) DrawBonusPageTexts(page - 2);
    if (page == 5) DrawFeaturesTexts();
    if (page == 6) DrawBlocksTexts();
    if (page == 7) DrawCreditsTexts();
    DrawPageLabel(page);
}

}  // namespace overlay

void DrawScreenPictures(float frameTime, OverlayScreen screen) {
    overlay::DrawHelpPagePictures(frameTime, screen);
}
