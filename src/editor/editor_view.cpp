// CEditor::Render: the editor state's frame after the backdrop, the field and the towers: the
// key commands, the edited blocks and the cursor in the scene rotation, and the on-screen help
// in the text font.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "editor/editor.h"
#include "field/block_drawing.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/device_material.h"
#include "field/field.h"
#include "framework/font.h"
#include "framework/graphics_app.h"
#include "framework/texture_font.h"
#include "game/scene_camera.h"

namespace {

using math::Matrix;

using math::Scaling;
// Runs one frame of the level editor: key commands first, then the blocks and the cursor, then the
// help text. Render sets the shared device states, and DrawBlock relies on them for the texture
// matrix and blending, so the order matters. The blocks come from g_EditorBlockField, but their
// meshes, animation and water scroll come from g_GameBlockField. DrawHelp runs last, once the
// texture transform, blending and texture are switched off again, and reads its values mostly from
// m_Cursor and the counters.
Matrix Translation(const math::Vec3& p) {
    return math::Translation(p[0], p[1], p[2]);
}
Matrix YawPitchRoll(const math::Vec3& r) {
    return math::YawPitchRoll(r[0], r[1], r[2]);
}

// The counter labels of the 29 bonus kinds, in kind order; each counter reads "<label> - %i".
constexpr const char* kBonusCounterLabels[CEditor::kBonusKinds] = {
    "Missile", "Triple",    "Magnet",  "F.Ball",   "M.Gun",  "Gun",     "S.Ball", "L.Ball",
    "Incr.",   "Decr.",     "Sp. Up",  "Sp. Down", "Bomber", "Life",    "Wave",   "Dot Con.",
    "Random",  "Mills",     "S +1000", "Next",     "N.Ball", "Cr.Ball", "Shield", "S +2000",
    "S +3000", "Doub.Ball", "Hexagon", "Ion Can.", "Battery"};

// The buffer holds 255 characters and the terminator; vsnprintf cuts longer text instead of
// overrunning. The format attribute lets the compiler check the arguments against the format
// string.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// Uses g_pTextFont without a test, so a caller must have checked it first, as DrawHelp does.
void Text(float x, float y, uint32_t colour, const std::string& text) {
    g_pTextFont->DrawText(x, y, colour, text.c_str(), D3DFONT_FILTERED);
}

}  // namespace

// The keys are handled before the device test, so editing goes on when there is no device, and a
// change shows in the same frame.
void CEditor::Render(float dt) {
    HandleKeys();

    gfx::Device* device = SceneDevice();
    if (device == nullptr) return;
    using gfx::RenderState;
    using gfx::TextureStageState;

    SetBlockPassStates(*device);
    // DrawBlock chooses texture cells through the stage 0 matrix, which takes effect only while
    // two coordinates are being transformed.
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                 gfx::TextureTransformFlags::Count2);

    // The water drifts at 0.25 texture widths per second.
    {
        CBlockField& game = g_GameBlockField;
        // Scrolled once per frame, outside the block loop, so the speed doesn't depend on how many
        // water blocks there are. DrawBlock reads the resulting matrix.
        g_Font.ScrollTextureTransform(game.m_TextureMatrix, game.m_TextureScroll[0],
                                      game.m_TextureScroll[1], game.m_TextureScroll[2], 0.25f * dt);
    }

    for (auto* node = g_EditorBlockField.m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& b = *node->element;
        // The top byte is alpha: 0x00FF0000 is skipped although it stays in the list, 0x01FF0000
        // is drawn. The cursor below has no such test.
        if ((b.m_Colour >> 24) != 0) DrawBlock(b, false, dt);
    }
    DrawBlock(m_Cursor, true, dt);

    // Left on, the last block's cell matrix would also bend the texture coordinates of whatever is
    // drawn next on stage 0.
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                 gfx::TextureTransformFlags::Disable);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device->SetTexture(0, nullptr);
    DrawHelp();
}

// Draws one block subset by subset, each with its own material and animation. isCursor matters
// only for explosive kinds.
void CEditor::DrawBlock(CBlock& b, bool isCursor, float dt) {
    gfx::Device* device = SceneDevice();
    CBlockField& game = g_GameBlockField;

    int subsets = 1;
    math::Vec3 styleRotation{};
    // Also fills subsets and styleRotation. A negative mesh means there is nothing to draw.
    const int32_t mesh = game.GetStyleMeshAndRotation(&b, &subsets, styleRotation, dt);
    if (mesh < 0) return;
    // Hits give the number of subsets, held to 1..3: 0 gives 1, 2 gives 2, 7 gives 3. The two
    // excepted kinds keep the count from the lookup. The next two tests override this one, the
    // last match winning.
    if (mesh != BLOCK_KIND_WOBBLER && mesh != BLOCK_KIND_INDESTRUCTIBLE)
        subsets = b.m_Hits < 1 ? 1 : (b.m_Hits > 3 ? 3 : b.m_Hits);
    if (b.m_Passes != 1) subsets = b.m_Passes;
    if (b.m_Style == STYLE_PUSHER_LEFT || b.m_Style == STYLE_PUSHER_RIGHT ||
        b.m_Style == STYLE_SWITCH_LEFT || b.m_Style == STYLE_SWITCH_RIGHT)
        subsets = 2;

    device->SetMaterial(b.m_Material);
    const Matrix T = Translation(b.m_Position);
    const Matrix R = SceneRotation();
    const Matrix S = YawPitchRoll(styleRotation);
    // Lives outside the loop, so what AnimateBlockTransform leaves in it for one subset is still
    // there for the next.
    Matrix A = math::MatrixIdentity();

    for (int s = 0; s < subsets; ++s) {
        // Subset 0 keeps the block's own material, and so does subset 1 of a wobbler. A material
        // stays set until replaced, so a subset after the third would reuse the third's.
        if (s == 1 && mesh != BLOCK_KIND_WOBBLER) {
            if (b.m_Style == STYLE_SWITCH_LEFT || b.m_Style == STYLE_SWITCH_RIGHT)
                device->SetMaterial(b.m_SwitchMaterial);
            else
                device->SetMaterial(field::ColourMaterial(kDefaultPassColour));
            // Replaces the default pass colour set just above.
            if (b.m_Style == STYLE_PUSHER_LEFT || b.m_Style == STYLE_PUSHER_RIGHT)
                device->SetMaterial(field::ColourMaterial(kPistonPassColour));
        } else if (s == 2) {
            device->SetMaterial(field::ColourMaterial(kThirdPassColour));
        }

        game.AnimateBlockTransform(&b, s, A, dt);
        // Applied left to right: the block turns and animates about its own origin, moves to its
        // place, then turns with the scene.
        Matrix world = S * A * T * R;
        // A placed explosive block swaps its style rotation and animation for its scale; the
        // cursor keeps the ordinary transform.
        if (!isCursor && IsExplosiveKind(mesh)) world = Scaling(b.m_Scale) * T * R;

        // Water is tested first, so it wins over the style and the atlas choice.
        if (b.m_Water != 0) {
            device->SetTexture(0, g_Font.m_pWater.get());
            g_Font.SetTextureScale(1.0f, game.m_TextureMatrix);
        } else if (b.m_Style == STYLE_INDESTRUCTIBLE) {
            device->SetTexture(0, g_Font.m_pPb.get());
            // Each cell spans the full width and an eighth of the height, so only the row index
            // counts.
            g_Font.SetTextureCellXY(1.0f, 0.125f, 0.0f, static_cast<float>(b.m_TexCell[1]));
        } else {
            device->SetTexture(0,
                               b.m_AltAtlas != 0 ? g_Font.m_pAtlas2.get() : g_Font.m_pAtlas1.get());
            g_Font.SetTextureCell(0.125f, static_cast<float>(b.m_TexCell[0]),
                                  static_cast<float>(b.m_TexCell[1]));
        }
        device->SetTransform(gfx::TransformType::World, world);
        game.m_Meshes.DrawSubset(mesh, static_cast<uint32_t>(s));
    }
}

// Does nothing without a font. The left column shows the cursor's settings and the level, the
// right one the bonuses.
void CEditor::DrawHelp() {
    if (!g_pTextFont) return;
    const CBlock& c = m_Cursor;
    // The colour is packed as ARGB: 0x80FF4020 reads as alpha 128, red 255, green 64, blue 32.
    const auto alpha = static_cast<int>(c.m_Colour >> 24);
    const auto red = static_cast<int>((c.m_Colour >> 16) & 0xFF);
    const auto green = static_cast<int>((c.m_Colour >> 8) & 0xFF);
    const auto blue = static_cast<int>(c.m_Colour & 0xFF);
    // Called once per DrawHelp, past the font test; shows 0 without an app.
    const float fps = g_pActiveApp != nullptr ? g_pActiveApp->UpdateFrameRate() : 0.0f;

    Text(15, 10, 0xFFFFFF00, "Zephyrlode 2: EDITOR");
    Text(200, 10, 0xFFFF7F00, Format("Cubes: %i", m_BlockCount));
    Text(310, 10, 0xFF7FFF00, Format("fps: %.02f", static_cast<double>(fps)));
    Text(15, 40, 0xFFFFFF00, Format("[4- 6+] texture coordinate x: %i", c.m_TexCell[0]));
    Text(15, 65, 0xFFFFFF00, Format("[2- 8+] texture coordinate y: %i", c.m_TexCell[1]));
    Text(15, 95, 0xFF00FF00, Format("[q- w+] Type of block: %i", c.m_Style));
    Text(15, 120, 0xFF00FF00, Format("[t] Texture: %i", g_Field.m_FloorIndex));
    Text(15, 150, 0xFF00FFFF, Format("[z- a+] Alpha: %i", alpha));
    Text(15, 175, 0xFFFF0000, Format("[x- s+] Red: %i", red));
    Text(15, 200, 0xFF00FF00, Format("[c- d+] Green: %i", green));
    Text(15, 225, 0xFF007FFF, Format("[v- f+] Blue: %i", blue));
    Text(15, 255, 0xFFFFFF00, Format("[j- u+] Field: x: %i", m_Columns));
    Text(15, 280, 0xFFFFFF00, Format("[i- k+] Field: y: %i", m_Rows));
    Text(15, 305, 0xFFFFFF00, Format("[o- l+] Field: z: %i", m_Layers));
    Text(15, 340, 0xFF00FF00,
         Format("Cube position: ( %i, %i, %i )", static_cast<int>(c.m_Cell[0]),
                static_cast<int>(c.m_Cell[1]), static_cast<int>(c.m_Cell[2])));
    Text(15, 375, 0xFFFFFF00, "[F5- F6+] Change level");
    Text(15, 400, 0xFFFFFF00, "[F8] Save level");
    // The index counts from 0, the display from 1.
    Text(15, 425, 0xFFFFFFFF, Format("Current level: %i", m_LevelIndex + 1));
    // Joined rather than formatted, so a percent sign in a folder or file name is harmless and the
    // length isn't cut.
    Text(15, 450, 0xFFFFFFFF, "Current directory: ..\\" + CurrentFolder());
    Text(15, 475, 0xFFFFFFFF, "Current name: " + m_FileName);
    Text(15, 500, 0xFFFFFFFF, "[l_ctrl / r_ctrl]: Set current texture/color");
    Text(15, 525, 0xFFFFFF00, "[ space ]: change current type and color");
    Text(15, 550, 0xFF00FF00, "[ F9 ]: create invisible blocks");
    Text(15, 575, 0xFF00FF00, "[ F10 ]: create transparent blocks");
    Text(15, 600, 0xFF00FF00, "[ 0 ]: destroy all transparent blocks");
    Text(15, 625, 0xFFFFFFFF, "[ N ]: block will be moving to the left (<-)");
    Text(15, 650, 0xFFFFFFFF, "[ M ]: block will be moving to the right (->)");
    Text(15, 675, 0xFFFFFF00,
         "[ 1,2,3,4 ]: all blocks will be replace to: 1-left, 2-right, 3-up, 4-down");
    Text(15, 700, 0xFF00FFFF, Format("[ Y ]: Select water on/off: %i", c.m_Water));
    Text(15, 725, 0xFFFFFFFF, "[ NUMPAD5 ]: Set color to white");
    Text(15, 747, 0xFFFFFFFF, Format("[ NUMPAD0 ]: Change texture file: %i", c.m_AltAtlas));

    // The right column is placed from the right edge; with the fallback of 1024 it starts at x =
    // 734.
    const float w = g_pActiveApp != nullptr
                        ? static_cast<float>(g_pActiveApp->m_BackBufferDesc.Width)
                        : 1024.0f;
    Text(w - 290, 659, 0xFFFFFF00, "[ F2 ]: Remove selected local bonuses");
    Text(w - 290, 681, 0xFFFFFF00, "[ F3 ]: Remove all local bonuses");
    Text(w - 290, 703, 0xFFFFFF00, "[ F4 ]: Remove all bonuses");
    Text(w - 290, 725, 0xFFFFFF00, "[F11- F12+]: Add/remove bonus");
    Text(w - 290, 747, 0xFFFFFF00, "[Insert- Delete+]: Change bonus");
    // Uses the same row formula as the labels below: selection 4 puts the marker at y = 85, beside
    // label 4.
    Text(w - 125, 17.0f * static_cast<float>(m_SelectedBonus + 1), 0xFFFF0000, ">");
    // Sits just under the last of the 29 rows, which is at 17 x 29 = 493.
    Text(w - 110, 514.25f, 0xFFFF0000, Format("SUM: %i", m_BonusTotal));
    // A new bonus kind needs a label too: too few entries leave null pointers at the end of the
    // array, which std::string must not be given.
    for (int k = 0; k < kBonusKinds; ++k)
        Text(w - 110, 17.0f * static_cast<float>(k + 1), 0xFFFFFF00,
             std::string(kBonusCounterLabels[k]) + " - " +
                 std::to_string(m_BonusCounts[static_cast<std::size_t>(k)]));
}
