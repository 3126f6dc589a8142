#pragma once
// The level-page preview sheets: each sheet is 480 x 450, a grid of 120 x 90 thumbnails that
// the menu cuts transposed, so the thumbnail of page row r and page column c (level
// 20 (K - 1) + 5 r + c + 1 on sheet K) sits at pixel (120 r, 90 c). A thumbnail is a small front
// view of the level: backdrop, field, the blocks in their colours layer over layer, the machine.

#include <vector>

#include "datagen/levels/canvas.h"
#include "field/level_record.h"

namespace datagen::levels {

inline constexpr int kSheetWidth = 480;
inline constexpr int kSheetHeight = 450;
inline constexpr int kThumbWidth = 120;
inline constexpr int kThumbHeight = 90;
inline constexpr int kLevelsPerSheet = 20;
inline constexpr int kSheetsPerPack = 5;

struct SheetCell {
    int x, y;  // top-left pixel of the thumbnail
};

// Where level `level` (1-based) of a pack lies: sheet `*sheet` (1..5) and the cell in it.
SheetCell SheetCellOfLevel(int level, int* sheet);

// Draws the thumbnail of a level into the 120 x 90 cell at (x, y).
void DrawLevelThumbnail(Canvas& canvas, int x, int y, const LevelRecord& level);
// The neutral thumbnail of a level number that the pack does not have.
void DrawPlaceholderThumbnail(Canvas& canvas, int x, int y);

// Sheet `sheet` (1..5) of a pack whose levels are `levels` (level 1 first).
Canvas DrawPreviewSheet(const std::vector<LevelRecord>& levels, int sheet);

}  // namespace datagen::levels
