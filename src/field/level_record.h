#pragma once
// Level files ("level_N.bbl") as data, with no game state: the one reader and the one writer of
// the format, shared by the game's level loading, the level editor, the data generator and the
// level tools.
//
// The file is a sequence of little-endian 32-bit words, without signature or version:
//
//   word 0..3   columns (1..20), rows (1..20), layers (1..20), N (blocks, 0..8000)
//   word 4      (backdrop << 16) + floor texture   (backdrop 0..10, floor 0..15)
//   then seven arrays of N words, element i belonging to block i:
//     0 column  1 row  2 layer          the block's first (top-left-front) cell
//     3 style word   (bonus field << 16) + style code 0..311
//     4 colour       ARGB; alpha 0 hides the block until nothing covers it
//     5 texture word (texture column << 16) + texture row, + 100 for the second atlas
//     6 move word    move + 10 (10 none, 9 left, 11 right)
//
// The older form has only arrays 0..5 (6N + 5 words): its blocks have no move.
//
//   ParseLevel(bytes)   -> LevelParseResult   validates everything before it gives a record
//   WriteLevel(record)  -> bytes              the current form, blocks in record order
//   ArrangeLevelForSave(record) -> record     the editor's block order and hidden-block alpha
//
// The pure functions never touch files; ReadLevelFile, ReadLevelBytes and WriteLevelBytes do,
// the writer through a temporary file renamed over the old one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/os/file_io.h"

struct LevelBlock {
    uint32_t column = 0;
    uint32_t row = 0;
    uint32_t layer = 0;
    uint16_t style = 0;
    // 0 no bonus; k + 1 (1..29) bonus kind k placed by the editor's distribution; k + 30
    // (30..58) bonus kind k pinned to this block by the author.
    uint16_t bonusField = 0;
    uint32_t colour = 0xFFFFFFFF;
    uint32_t textureWord = 0;
    uint32_t moveWord = 10;

    uint32_t StyleWord() const { return (static_cast<uint32_t>(bonusField) << 16) | style; }
    int32_t Move() const { return static_cast<int32_t>(moveWord) - 10; }
    uint32_t TextureColumn() const { return textureWord >> 16; }
    // The texture row without the second-atlas offset.
    uint32_t TextureRow() const {
        const uint32_t low = textureWord & 0xFFFF;
        return low >= 100 ? low - 100 : low;
    }
    bool AltAtlas() const { return (textureWord & 0xFFFF) >= 100; }
    // The bonus kind 0..28 of the block, pinned or distributed; -1 for none.
    int32_t BonusKind() const {
        if (bonusField == 0) return -1;
        const int32_t kind = bonusField - 1;
        return kind > 28 ? kind - 29 : kind;
    }
    bool BonusPinned() const { return bonusField >= 30; }

    static uint32_t MakeTextureWord(uint32_t column, uint32_t row, bool altAtlas) {
        return (column << 16) + row + (altAtlas ? 100u : 0u);
    }

    bool operator==(const LevelBlock&) const = default;
};

struct LevelRecord {
    static constexpr uint32_t kMaxSize = 20;      // columns, rows and layers
    static constexpr uint32_t kMaxBlocks = 8000;  // 20 x 20 x 20 cells
    static constexpr uint16_t kMaxBackdrop = 10;
    static constexpr uint16_t kMaxFloor = 15;
    static constexpr uint16_t kMaxStyle = 311;
    static constexpr uint16_t kMaxBonusField = 58;

    uint32_t columns = 10;
    uint32_t rows = 10;
    uint32_t layers = 10;
    uint16_t backdrop = 0;
    uint16_t floor = 0;
    std::vector<LevelBlock> blocks;  // file order

    bool operator==(const LevelRecord&) const = default;
};

struct LevelParseResult {
    bool ok = false;
    LevelRecord record;
    // The file holds the move array (7N + 5 words); otherwise every block's move word is 10.
    bool hasMoveArray = false;
    // Values the reader put right instead of rejecting the file (a bonus field above 58, a
    // backdrop above 10, a floor above 15, an incomplete move array), one line each.
    std::vector<std::string> adjustments;
    // Why the file was rejected, when !ok.
    std::string error;
};

// Reads a level file's bytes. Rejected: fewer than 5 words; N outside 0..8000; fewer than
// 6N + 5 words; a size outside 1..20; a style above 311; a block whose cells run outside the
// 20 x 20 x 20 grid. Put right: a bonus field above 58 (no bonus), a backdrop above 10 or a floor
// above 15 (0), a move array shorter than N (ignored). Trailing bytes beyond the last whole word
// and words beyond 7N + 5 are ignored.
// With CellRule::ZeroAbove19 (the editor's reader) a cell column, row or layer above 19 is read
// as 0 instead of rejecting the file; a block that still runs outside the grid is rejected.
enum class CellRule { Reject, ZeroAbove19 };
LevelParseResult ParseLevel(std::span<const uint8_t> bytes, CellRule cells = CellRule::Reject);

// The level in the current form: 7N + 5 words, blocks in record order.
std::vector<uint8_t> WriteLevel(const LevelRecord& record);

// The record as the editor saves it: first the blocks of colour 0x88FFFFFF and above, ordered by
// texture row x 10 + texture column (0..175; brighter blocks with larger keys follow them in list
// order), then every other block in list order with an alpha of 0x40 or less written as 0 (the
// editor shows hidden blocks at alpha 0x40).
LevelRecord ArrangeLevelForSave(const LevelRecord& record);

// The whole file, telling a missing file from one that is there but cannot be read (no
// permission, not a regular file, far larger than any level).
os::FileRead ReadLevelFile(const std::string& path);
// The whole file; nullopt when it cannot be read.
std::optional<std::vector<uint8_t>> ReadLevelBytes(const std::string& path);
// Writes the bytes to a temporary file beside `path` and renames it over `path`; false (and
// `path` unchanged) on failure.
bool WriteLevelBytes(const std::string& path, std::span<const uint8_t> bytes);
