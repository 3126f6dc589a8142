#include "datagen/levels/preview.h"

#include <algorithm>
#include <cmath>

#include "field/block_style.h"

namespace datagen::levels {

namespace {

// Sky colours (top, horizon) of the backdrops 0..10: two landscapes, then nine skies.
constexpr unsigned kBackdrops[11][2] = {
    {0x5A86C8, 0xC9DCEB}, {0x6E7F5A, 0xD8CFA4}, {0x1C2A5E, 0x6D86C6}, {0x2B1846, 0xC0607A},
    {0x0E3A4A, 0x58B4B8}, {0x3B2A1A, 0xE0A050}, {0x141C30, 0x47608C}, {0x3A1030, 0xD77FA0},
    {0x12301C, 0x7CB86C}, {0x202028, 0x8C8CA0}, {0x461C12, 0xF0B070}};

// The floor's tint of the floors 0..15, seen through the field.
constexpr unsigned kFloors[16] = {0x2A3242, 0x3A3026, 0x243A30, 0x3A2638, 0x22344A, 0x403A24,
                                  0x2C2C2C, 0x1E3A3E, 0x3E2424, 0x30344A, 0x283020, 0x3C3040,
                                  0x203040, 0x3A2E1E, 0x263A26, 0x343434};

constexpr float kMargin = 3.0f;
constexpr float kRowsBelow = 5.0f;  // rows of the machine's room shown under the blocks

struct Layout {
    float x0, y0;   // pixel of the field's top-left corner (world x = -W, y = H)
    float scale;    // pixels per world unit
    float centreX;  // pixel centre of the field, for the depth of the higher layers
    float centreY;
};

Layout MakeLayout(int cellX, int cellY, const LevelRecord& level) {
    const float width = 12.0f * static_cast<float>(level.columns) + 4.0f;
    const float height = 6.0f * (static_cast<float>(level.rows) + kRowsBelow) + 4.0f;
    const float scale =
        std::min((kThumbWidth - 2 * kMargin) / width, (kThumbHeight - 2 * kMargin) / height);
    Layout l;
    l.scale = scale;
    l.x0 = static_cast<float>(cellX) + (kThumbWidth - width * scale) / 2.0f;
    l.y0 = static_cast<float>(cellY) + (kThumbHeight - height * scale) / 2.0f;
    l.centreX = l.x0 + width * scale / 2.0f;
    l.centreY = l.y0 + height * scale / 2.0f;
    return l;
}

struct Box {
    float x0, y0, x1, y1;
};

// A block's front face in pixels; a higher layer stands nearer the camera and looks a little
// larger, spread out from the field's centre.
Box BlockBox(const Layout& l, const LevelBlock& b) {
    const math::Vec3 h = BlockStyleHalfSize(b.style);
    const float wx = 2.0f + 12.0f * static_cast<float>(b.column);
    const float wy = 2.0f + 6.0f * static_cast<float>(b.row);
    Box box{l.x0 + wx * l.scale, l.y0 + wy * l.scale, l.x0 + (wx + 2.0f * h[0]) * l.scale,
            l.y0 + (wy + 2.0f * h[1]) * l.scale};
    const float depth = 1.0f + 0.045f * static_cast<float>(b.layer);
    box.x0 = l.centreX + (box.x0 - l.centreX) * depth;
    box.x1 = l.centreX + (box.x1 - l.centreX) * depth;
    box.y0 = l.centreY + (box.y0 - l.centreY) * depth;
    box.y1 = l.centreY + (box.y1 - l.centreY) * depth;
    return box;
}

Rgb BlockColour(const LevelBlock& b) {
    if (b.style == STYLE_INDESTRUCTIBLE) return RgbFromArgb(0xC8CCD4);
    if (b.TextureColumn() == TEXTURE_COLUMN_WATER)
        return Mix(RgbFromArgb(b.colour), RgbFromArgb(0x3A8CD8), 0.5f);
    return RgbFromArgb(b.colour);
}

float BlockOpacity(const LevelBlock& b) {
    if (b.style == STYLE_INDESTRUCTIBLE) return 1.0f;
    const unsigned alpha = b.colour >> 24;
    if (alpha == 0) return 0.0f;  // hidden until uncovered
    return alpha >= 0x88 ? 1.0f : 0.55f;
}

// The marks that tell the special blocks apart, inside the face box.
void DrawMarks(Canvas& canvas, const LevelBlock& b, const Box& box, float opacity) {
    const float w = box.x1 - box.x0;
    const float h = box.y1 - box.y0;
    const float cx = (box.x0 + box.x1) / 2.0f;
    const float cy = (box.y0 + box.y1) / 2.0f;
    const float unit = std::min(w / 2.0f, h);
    switch (b.style) {
        case STYLE_INDESTRUCTIBLE:
            for (float x = box.x0 + w * 0.2f; x < box.x1 - 0.5f; x += w * 0.3f)
                canvas.FillRect(x, box.y0 + h * 0.2f, x + std::max(0.6f, w * 0.08f),
                                box.y1 - h * 0.2f, RgbFromArgb(0x7A808C), opacity);
            return;
        case 61:
        case 62:  // explosive: a hot core
            canvas.FillDisc(cx, cy, unit * 0.42f, RgbFromArgb(0xFFE060), opacity);
            canvas.AddGlow(cx, cy, unit * 1.3f, RgbFromArgb(0xFF8020), 0.35f * opacity);
            return;
        case STYLE_GENERATOR:
            canvas.FillDisc(cx, cy, unit * 0.4f, RgbFromArgb(0xFF40FF), opacity);
            canvas.FillDisc(cx, cy, unit * 0.18f, RgbFromArgb(0x401040), opacity);
            return;
        case STYLE_PUSHER_LEFT:
        case STYLE_PUSHER_RIGHT: {  // the piston on the side it pushes toward
            const bool left = b.style == STYLE_PUSHER_LEFT;
            const float x = left ? box.x0 + w * 0.08f : box.x1 - w * 0.28f;
            canvas.FillRect(x, box.y0 + h * 0.3f, x + w * 0.2f, box.y1 - h * 0.3f,
                            RgbFromArgb(0xE8E8E8), opacity);
            return;
        }
        case STYLE_SWITCH_LEFT:
        case STYLE_SWITCH_RIGHT:
            canvas.FillDisc(cx, cy, unit * 0.3f, RgbFromArgb(0xFF2020), opacity);
            return;
        case STYLE_DROPPER:  // a downward stripe
            canvas.FillRect(cx - w * 0.06f, box.y0 + h * 0.2f, cx + w * 0.06f, box.y1 - h * 0.1f,
                            Shade(BlockColour(b), -0.55f), opacity);
            canvas.FillRect(cx - w * 0.18f, box.y1 - h * 0.35f, cx + w * 0.18f, box.y1 - h * 0.15f,
                            Shade(BlockColour(b), -0.55f), opacity);
            return;
        case STYLE_EMITTER:
        case STYLE_EMITTER_2:
            canvas.AddGlow(cx, cy - h * 0.3f, unit * 1.6f, Shade(BlockColour(b), 0.5f),
                           0.6f * opacity);
            return;
        case 14:  // spinner: a light band round its axis
            canvas.FillRect(box.x0 + 0.5f, cy - h * 0.12f, box.x1 - 0.5f, cy + h * 0.12f,
                            Shade(BlockColour(b), 0.5f), opacity);
            return;
        case 6:
        case 29:  // two hits: the pale blue outer coat
        case 59:
        case 60:  // three hits: green core inside the coat
            canvas.FillRect(
                box.x0 + w * 0.25f, box.y0 + h * 0.3f, box.x1 - w * 0.25f, box.y1 - h * 0.3f,
                b.style == 59 || b.style == 60 ? RgbFromArgb(0x40E040) : RgbFromArgb(0xBBBBFF),
                0.8f * opacity);
            return;
        default:
            break;
    }
    if (b.Move() != 0) {  // moving block: a bright edge on its leading side
        const float x = b.Move() < 0 ? box.x0 + 0.3f : box.x1 - w * 0.18f - 0.3f;
        canvas.FillRect(x, box.y0 + h * 0.2f, x + w * 0.18f, box.y1 - h * 0.2f,
                        RgbFromArgb(0xFFFFFF), 0.8f * opacity);
    }
}

void DrawBlock(Canvas& canvas, const Layout& layout, const LevelBlock& b) {
    const float opacity = BlockOpacity(b);
    if (opacity <= 0.0f) return;
    const Box box = BlockBox(layout, b);
    const Rgb colour = BlockColour(b);
    const float gap = std::min(0.35f, 0.08f * (box.x1 - box.x0));
    if (b.layer > 0) {  // the shadow on what stands behind
        const float s = 0.6f + 0.25f * static_cast<float>(b.layer);
        canvas.FillRect(box.x0 + s, box.y0 + s, box.x1 + s, box.y1 + s, {0.02f, 0.02f, 0.04f},
                        0.35f * opacity);
    }
    const Box face{box.x0 + gap, box.y0 + gap, box.x1 - gap, box.y1 - gap};
    canvas.FillRect(face.x0, face.y0, face.x1, face.y1, Shade(colour, -0.35f), opacity);
    const float bevel = std::clamp(0.16f * (face.y1 - face.y0), 0.4f, 1.2f);
    canvas.FillRect(face.x0, face.y0, face.x1 - bevel, face.y1 - bevel, Shade(colour, 0.35f),
                    opacity);
    canvas.FillRect(face.x0 + bevel, face.y0 + bevel, face.x1 - bevel, face.y1 - bevel, colour,
                    opacity);
    DrawMarks(canvas, b, face, opacity);
}

}  // namespace

SheetCell SheetCellOfLevel(int level, int* sheet) {
    const int index = level - 1;
    *sheet = index / kLevelsPerSheet + 1;
    const int onSheet = index % kLevelsPerSheet;
    const int pageRow = onSheet / 5;
    const int pageColumn = onSheet % 5;
    // Transposed: page row r is sheet column r, page column c is sheet row c.
    return {kThumbWidth * pageRow, kThumbHeight * pageColumn};
}

void DrawLevelThumbnail(Canvas& canvas, int x, int y, const LevelRecord& level) {
    const unsigned* sky = kBackdrops[std::min<unsigned>(level.backdrop, 10)];
    canvas.FillGradient(x, y, x + kThumbWidth, y + kThumbHeight, RgbFromArgb(sky[0]),
                        RgbFromArgb(sky[1]));
    const Layout l = MakeLayout(x, y, level);
    const float fieldW = (12.0f * static_cast<float>(level.columns) + 4.0f) * l.scale;
    const float fieldH = (6.0f * (static_cast<float>(level.rows) + kRowsBelow) + 4.0f) * l.scale;

    // The frame, then the floor seen through the field with its cell lines.
    const Rgb frame = RgbFromArgb(0x9098A8);
    canvas.FillRect(l.x0 - 1.5f, l.y0 - 1.5f, l.x0 + fieldW + 1.5f, l.y0 + fieldH, frame);
    const Rgb floor = RgbFromArgb(kFloors[std::min<unsigned>(level.floor, 15)]);
    canvas.FillRect(l.x0, l.y0, l.x0 + fieldW, l.y0 + fieldH, floor);
    for (unsigned c = 1; c < level.columns; ++c) {
        const float gx = l.x0 + (2.0f + 12.0f * static_cast<float>(c)) * l.scale;
        canvas.FillRect(gx - 0.15f, l.y0, gx + 0.15f, l.y0 + fieldH, Shade(floor, 0.12f));
    }

    // Blocks layer by layer from the play layer toward the camera, each in file order.
    for (unsigned layer = 0; layer < level.layers; ++layer)
        for (const LevelBlock& b : level.blocks)
            if (b.layer == layer) DrawBlock(canvas, l, b);

    // The machine and its ball in the room below the blocks.
    const float my = l.y0 + fieldH - 2.0f * 6.0f * l.scale;
    const float cx = l.x0 + fieldW / 2.0f;
    const float half = 14.0f * l.scale;
    canvas.FillRect(cx - half, my, cx + half, my + 3.0f * l.scale, RgbFromArgb(0xD0D8E8));
    canvas.FillRect(cx - half * 0.5f, my + 3.0f * l.scale, cx + half * 0.5f, my + 5.0f * l.scale,
                    RgbFromArgb(0x5078C0));
    canvas.FillDisc(cx + 3.0f * l.scale, my - 3.0f * l.scale, std::max(0.9f, 2.2f * l.scale),
                    RgbFromArgb(0xFFFFFF));
}

void DrawPlaceholderThumbnail(Canvas& canvas, int x, int y) {
    canvas.FillGradient(x, y, x + kThumbWidth, y + kThumbHeight, RgbFromArgb(0x2E3440),
                        RgbFromArgb(0x1E222A));
    const Rgb line = RgbFromArgb(0x4C5566);
    canvas.FillRect(x + 8.0f, y + 8.0f, x + kThumbWidth - 8.0f, y + 9.0f, line);
    canvas.FillRect(x + 8.0f, y + kThumbHeight - 9.0f, x + kThumbWidth - 8.0f,
                    y + kThumbHeight - 8.0f, line);
    canvas.FillRect(x + 8.0f, y + 8.0f, x + 9.0f, y + kThumbHeight - 8.0f, line);
    canvas.FillRect(x + kThumbWidth - 9.0f, y + 8.0f, x + kThumbWidth - 8.0f,
                    y + kThumbHeight - 8.0f, line);
}

Canvas DrawPreviewSheet(const std::vector<LevelRecord>& levels, int sheet) {
    Canvas canvas(kSheetWidth, kSheetHeight, RgbFromArgb(0x202428));
    for (int i = 0; i < kLevelsPerSheet; ++i) {
        const int level = (sheet - 1) * kLevelsPerSheet + i + 1;
        int onSheet = 0;
        const SheetCell cell = SheetCellOfLevel(level, &onSheet);
        // Each thumbnail is drawn on its own, so nothing spills into its neighbours.
        Canvas thumb(kThumbWidth, kThumbHeight, RgbFromArgb(0x202428));
        if (static_cast<std::size_t>(level) <= levels.size()) {
            DrawLevelThumbnail(thumb, 0, 0, levels[static_cast<std::size_t>(level - 1)]);
        } else {
            DrawPlaceholderThumbnail(thumb, 0, 0);
        }
        canvas.Paste(thumb, cell.x, cell.y);
    }
    return canvas;
}

}  // namespace datagen::levels
