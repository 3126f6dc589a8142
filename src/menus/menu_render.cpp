// Drawing of the current screen: plates, panels, spinning pointers, sliders, choices, level
// thumbnails and texts, all in the bitmap font and sprites of g_Font.

#include <algorithm>
#include <numbers>

#include "game/game_app.h"
#include "menus/menu.h"

namespace {

constexpr gfx::Color kWhite = 0xFFFFFFFF;
constexpr gfx::Color kDisabledTint = 0xFF888888;
constexpr gfx::Color kMeasuredHighlight = 0xFFFFFF96;
constexpr gfx::Color kChoiceColour = 0xFFFFFF7F;
constexpr gfx::Color kLockedThumbnail = 0xFF3C3C3C;
// RenderItem passes twice the accumulated angle, so the pointers turn by 5.5 radians per unit of
// step time.
constexpr float kSpinRate = 2.75f;
constexpr float kPointerCell = 50.0f;

// The highest level started in the current pack. Without a valid profile it is 0, which shows
// every level numbered 1 or higher as locked. A pack index outside 0 to 3 is moved to the nearest
// end.
int BestLevelOfCurrentPack() {
    const int profile = g_GameApp.m_CurrentProfile;
    if (profile < 0 || profile >= MAX_PROFILES) return 0;
    const auto pack = static_cast<std::size_t>(std::clamp(g_GameApp.m_PackIndex, 0, 3));
    return g_GameApp.m_Profiles[static_cast<std::size_t>(profile)].bestLevel[pack];
}

}  // namespace

// Items are drawn in list order. Only those drawn are counted, so hidden items and items of other
// screens leave no gap in a stacked menu.
void CMenu::Render(float stepTime) {
    m_SpinAngle += stepTime * kSpinRate;
    int drawn = 0;
    for (Node* n = m_Items.head; n != nullptr; n = n->next) {
        CMenuItem& item = *n->element;
        if (item.m_pParent != m_pCurrentScreen || !item.m_Visible) continue;
        RenderItem(item, drawn);
        ++drawn;
    }
}

// Computes the position and tint shared by the item types, then draws by type. Positions are in
// design units until PixelX, PixelY or the scale factors turn them into pixels.
void CMenu::RenderItem(CMenuItem& item, int stacked) {
    // This serves both as the thumbnail brightness and, at 255, as the sign that a measured label
    // gets the highlight colour.
    const int a = (item.m_Highlighted || item.m_Selected) ? 255 : 130;
    // Selection wins over highlighting: 0.04 against 0.01. A profile entry that is highlighted but
    // not selected keeps the extra scale it already had.
    if (item.m_Measured) {
        if (item.m_Selected)
            item.m_ExtraScale = 0.04f;
        else if (!item.m_Highlighted)
            item.m_ExtraScale = 0.0f;
        else if (item.m_Type != MENU_ITEM_PROFILE)
            item.m_ExtraScale = 0.01f;
    }
    const gfx::Color tint = item.m_Disabled ? kDisabledTint : kWhite;
    // An x of exactly 0 marks a stacked item: the third item drawn lies two steps below its own
    // m_Y. Items with another x stay at m_Y but still use up a slot.
    const float designY =
        item.m_Y + (item.m_X == 0.0f ? kStackStep * static_cast<float>(stacked) : 0.0f);
    const float y = PixelY(designY);
    const float plateX = PixelX(item.m_X - 100.0f);
    const float textX = PixelX(item.m_X);
    const float scale = item.m_Scale;

    auto drawLabel = [&] {
        if (item.m_Measured) {
            // The growth applies to the letters only; the vertical offset uses the plain scale, so
            // the text's y stays put when it is highlighted.
            const float s = item.m_ExtraScale + scale;
            g_Font.DrawText(item.m_Text.c_str(), textX, y + 3.96f * scale * m_ScaleY,
                            item.m_Centred != 0, s * m_ScaleX, s * m_ScaleY,
                            a == 255 ? kMeasuredHighlight : kWhite);
        } else {
            const float k = g_GameApp.m_bEnglish ? 0.9f : 0.86f;
            g_Font.DrawText(item.m_Text.c_str(), textX, y + 6.48f * scale * m_ScaleY,
                            item.m_Centred != 0, m_ScaleX * scale * k, m_ScaleY * scale * k,
                            kWhite);
        }
    };
    // The plate's x is fixed at 156 and does not follow the item's m_X.
    auto drawPlate = [&] {
        gfx::Texture* plate =
            item.m_Highlighted ? g_Font.m_pLeftPanelHighlighted.get() : g_Font.m_pLeftPanel.get();
        g_Font.DrawSprite(plate, 156.0f * m_ScaleX, y, m_ScaleX, 0.8f * m_ScaleY, tint);
    };

    switch (item.m_Type) {
        case MENU_ITEM_BUTTON:
        case MENU_ITEM_BACK:
        case MENU_ITEM_PROFILE:
            // Measured items are plain text, with neither panel nor pointers.
            if (!item.m_Measured) {
                if (item.m_Highlighted) {
                    gfx::Texture* pointer = g_Font.m_pMenuPointer.get();
                    // The two pointers turn in opposite directions, the left one half a turn ahead
                    // at angle 0. Both axes use m_ScaleY, so the 50 by 50 cell stays square on a
                    // screen that is not 4:3.
                    g_Font.DrawSpriteCellRotated(
                        pointer, plateX + 200.0f * m_ScaleX, y - 5.2f * m_ScaleY, m_ScaleY,
                        m_ScaleY, tint, kPointerCell, kPointerCell, 0, 0, 2.0f * m_SpinAngle);
                    g_Font.DrawSpriteCellRotated(pointer, plateX - 50.0f * m_ScaleY,
                                                 y - 5.2f * m_ScaleY, m_ScaleY, m_ScaleY, tint,
                                                 kPointerCell, kPointerCell, 0, 0,
                                                 std::numbers::pi_v<float> - 2.0f * m_SpinAngle);
                }
                g_Font.DrawPanel(item.m_Highlighted != 0, plateX, y, m_ScaleX, m_ScaleY, tint);
            }
            drawLabel();
            break;
        case MENU_ITEM_SLIDER:
            drawPlate();
            // For a slider m_ValueX is a position of its own; for a choice it is an offset from
            // m_X.
            g_Font.DrawScrollbar(PixelX(item.m_ValueX), y + 13.0f * scale * m_ScaleY, item.m_KnobX,
                                 0.0f, kWhite, m_ScaleX * scale * 0.6f, m_ScaleY * scale * 0.6f);
            drawLabel();
            break;
        case MENU_ITEM_CHOICE:
            drawPlate();
            g_Font.DrawText(item.m_ChoiceText.c_str(), PixelX(item.m_X + item.m_ValueX),
                            y + 3.96f * scale * m_ScaleY, false, m_ScaleX * scale, m_ScaleY * scale,
                            kChoiceColour);
            drawLabel();
            break;
        case MENU_ITEM_LEVEL: {
            int grey = a;
            // Three brightness steps result: 255 when selected, 170 when only highlighted and 130
            // otherwise.
            if (a == 255) grey = item.m_Selected ? 255 : 170;
            gfx::Texture* sheet = g_Font.ShownPreview(item.m_pPicture);
            const float w = item.m_PictureWidth;
            const float h = item.m_PictureHeight;
            // Thumbnails are scaled directly, without PixelX, PixelY or the stacking offset.
            const float px = item.m_X * m_ScaleX;
            const float py = item.m_Y * m_ScaleY;
            // With a best level of 5, levels 1 to 5 are open and 6 onwards get the dark picture
            // and the lock.
            if (item.LevelNumber() <= BestLevelOfCurrentPack()) {
                const auto g = static_cast<gfx::Color>(grey);
                // The multiplication copies the grey into all three colour bytes: 170 is 0xAA and
                // gives 0xFFAAAAAA.
                g_Font.DrawSpriteCell(sheet, px, py, m_ScaleX, m_ScaleY,
                                      0xFF000000u + g * 0x010101u, w, h, item.m_SheetColumn,
                                      item.m_SheetRow);
            } else {
                g_Font.DrawSpriteCell(sheet, px, py, m_ScaleX, m_ScaleY, kLockedThumbnail, w, h,
                                      item.m_SheetColumn, item.m_SheetRow);
                g_Font.DrawSpriteCell(g_Font.m_pLock.get(), (item.m_X - 15.0f) * m_ScaleX, py,
                                      m_ScaleX, m_ScaleY, kWhite, w, h, 0, 0);
            }
            // The level text is centred at 82% of the picture's width and 70% of its height, for
            // open and locked levels alike.
            g_Font.DrawText(item.m_Text.c_str(), (item.m_X + 0.82f * w) * m_ScaleX,
                            (item.m_Y + 0.7f * h) * m_ScaleY, true, m_ScaleX * scale,
                            m_ScaleY * scale, kWhite);
            break;
        }
        case MENU_ITEM_CAPTION:
            g_Font.DrawText(item.m_Text.c_str(), textX, y, item.m_Centred != 0, m_ScaleX * scale,
                            m_ScaleY * scale, kWhite);
            break;
        default:
            break;
    }
}
