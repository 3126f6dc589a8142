/*
 * Converts between the bytes of a level file and a LevelRecord. A file is a run of 32-bit
 * little-endian words: a header of five, then one array per block value, six or seven arrays of n
 * words each. Parsing checks the sizes before it reads any array, rejects what cannot be placed in
 * the grid and repairs lesser faults with a note. For saving, ArrangeLevelForSave first puts the
 * blocks in order, WriteLevel then makes the bytes and WriteLevelBytes stores them.
 */
#include "field/level_record.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "field/block_style.h"
#include "platform/os/file_io.h"

namespace {

// Does no bounds check: ParseLevel compares its word count with the header and array sizes before
// it asks for a word.
uint32_t WordAt(std::span<const uint8_t> bytes, std::size_t index) {
    const std::size_t at = index * 4;
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void PutWord(std::vector<uint8_t>& out, uint32_t word) {
    out.push_back(static_cast<uint8_t>(word));
    out.push_back(static_cast<uint8_t>(word >> 8));
    out.push_back(static_cast<uint8_t>(word >> 16));
    out.push_back(static_cast<uint8_t>(word >> 24));
}

// Text beyond 239 characters is cut off. The attribute lets the compiler check the arguments
// against the format string.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
    char text[240];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Starts from a fresh result, so blocks and notes gathered before the rejection are dropped.
LevelParseResult Reject(std::string reason) {
    LevelParseResult result;
    result.error = std::move(reason);
    return result;
}

// Cells a style covers along each axis.
void CoveredCells(uint16_t style, uint64_t& columns, uint64_t& rows, uint64_t& layers) {
    // A cell is 12 x 6 x 6, so its half sizes are 6, 3 and 3: a half width of 12 covers two
    // columns. Fractions are cut off.
    const math::Vec3 half = BlockStyleHalfSize(style);
    columns = static_cast<uint64_t>(half[0] / 6.0f);
    rows = static_cast<uint64_t>(half[1] / 3.0f);
    layers = static_cast<uint64_t>(half[2] / 3.0f);
}

}  // namespace

LevelParseResult ParseLevel(std::span<const uint8_t> bytes, CellRule cells) {
    // One to three bytes left over at the end are ignored.
    const std::size_t words = bytes.size() / 4;
    if (words < 5) {
        return Reject(
            Format("the file holds %zu bytes; a level starts with a header of 20", bytes.size()));
    }
    const uint32_t columns = WordAt(bytes, 0), rows = WordAt(bytes, 1), layers = WordAt(bytes, 2);
    // Read as signed, so 0xFFFFFFFF becomes -1 and is rejected. The upper limit also keeps the
    // size sums below small.
    const auto count = static_cast<int32_t>(WordAt(bytes, 3));
    if (count < 0 || static_cast<uint32_t>(count) > LevelRecord::kMaxBlocks) {
        return Reject(
            Format("the block count %d is outside 0..%u", count, LevelRecord::kMaxBlocks));
    }
    const std::size_t n = static_cast<std::size_t>(count);
    // Six arrays are compulsory, the seventh (moves) is optional: 10 blocks need 65 words, or 75
    // with moves.
    if (words < 6 * n + 5) {
        return Reject(
            Format("the header announces %zu blocks (%zu words) but the file holds %zu "
                   "words",
                   n, 6 * n + 5, words));
    }
    const auto sizeOk = [](uint32_t v) { return v >= 1 && v <= LevelRecord::kMaxSize; };
    if (!sizeOk(columns) || !sizeOk(rows) || !sizeOk(layers)) {
        return Reject(Format("the level size %u x %u x %u is outside 1..%u", columns, rows, layers,
                             LevelRecord::kMaxSize));
    }

    LevelParseResult result;
    LevelRecord& record = result.record;
    record.columns = columns;
    record.rows = rows;
    record.layers = layers;
    // Backdrop in the high half, floor in the low half: 0x00030007 is backdrop 3, floor 7.
    const uint32_t looks = WordAt(bytes, 4);
    record.backdrop = static_cast<uint16_t>(looks >> 16);
    record.floor = static_cast<uint16_t>(looks & 0xFFFF);
    if (record.backdrop > LevelRecord::kMaxBackdrop) {
        result.adjustments.push_back(Format("backdrop %u is outside 0..%u: backdrop 0",
                                            record.backdrop, LevelRecord::kMaxBackdrop));
        record.backdrop = 0;
    }
    if (record.floor > LevelRecord::kMaxFloor) {
        result.adjustments.push_back(Format("floor texture %u is outside 0..%u: floor 0",
                                            record.floor, LevelRecord::kMaxFloor));
        record.floor = 0;
    }
    // A partial move array is ignored as a whole: 10 blocks in 70 words all get no move. Words
    // after a complete one are not looked at.
    result.hasMoveArray = words >= 7 * n + 5;
    if (!result.hasMoveArray && words > 6 * n + 5) {
        result.adjustments.push_back(
            Format("the move array holds %zu of %zu words: the blocks get no move",
                   words - (6 * n + 5), n));
    }

    record.blocks.resize(n);
    // Word i of array k. With 10 blocks, the style word (k = 3) of block 2 is word 5 + 30 + 2 =
    // 37.
    const auto array = [&](std::size_t k, std::size_t i) { return WordAt(bytes, 5 + k * n + i); };
    for (std::size_t i = 0; i < n; ++i) {
        LevelBlock& block = record.blocks[i];
        block.column = array(0, i);
        block.row = array(1, i);
        block.layer = array(2, i);
        const uint32_t styleWord = array(3, i);
        block.style = static_cast<uint16_t>(styleWord & 0xFFFF);
        block.bonusField = static_cast<uint16_t>(styleWord >> 16);
        block.colour = array(4, i);
        block.textureWord = array(5, i);
        // The level loader subtracts 10 from this word, so 10 stands for no move.
        block.moveWord = result.hasMoveArray ? array(6, i) : 10;

        // Comes before the grid check, so under this rule a stray cell number moves the block to
        // cell 0 instead of rejecting the level. A block that is too long for its cell is still
        // rejected below.
        if (cells == CellRule::ZeroAbove19) {
            for (uint32_t* cell : {&block.column, &block.row, &block.layer}) {
                if (*cell < LevelRecord::kMaxSize) continue;
                result.adjustments.push_back(
                    Format("block %zu: cell %u is outside 0..19: cell 0", i, *cell));
                *cell = 0;
            }
        }
        // Checked before CoveredCells, so the half size is looked up only for styles in range.
        if (block.style > LevelRecord::kMaxStyle) {
            return Reject(Format("block %zu: style %u is outside 0..%u", i, block.style,
                                 LevelRecord::kMaxStyle));
        }
        uint64_t spanColumns = 0, spanRows = 0, spanLayers = 0;
        CoveredCells(block.style, spanColumns, spanRows, spanLayers);
        // The spans are 64-bit, so a huge cell number cannot wrap round and pass. A block one
        // column wide fits at column 19 (19 + 1 = 20); one two columns wide does not.
        if (block.column + spanColumns > LevelRecord::kMaxSize ||
            block.row + spanRows > LevelRecord::kMaxSize ||
            block.layer + spanLayers > LevelRecord::kMaxSize) {
            return Reject(
                Format("block %zu: style %u at cell (%u, %u, %u) runs outside the "
                       "20 x 20 x 20 grid",
                       i, block.style, block.column, block.row, block.layer));
        }
        if (block.bonusField > LevelRecord::kMaxBonusField) {
            result.adjustments.push_back(
                Format("block %zu: bonus field %u is outside 0..%u: no "
                       "bonus",
                       i, block.bonusField, LevelRecord::kMaxBonusField));
            block.bonusField = 0;
        }
    }
    // Set only here, after every block has passed; callers must look at it before using the
    // record.
    result.ok = true;
    return result;
}

// Writes the record as it stands, without checking it. The move array is always written, so
// ParseLevel finds one when it reads the bytes back.
std::vector<uint8_t> WriteLevel(const LevelRecord& record) {
    const std::size_t n = record.blocks.size();
    std::vector<uint8_t> out;
    out.reserve((7 * n + 5) * 4);
    PutWord(out, record.columns);
    PutWord(out, record.rows);
    PutWord(out, record.layers);
    PutWord(out, static_cast<uint32_t>(n));
    PutWord(out, (static_cast<uint32_t>(record.backdrop) << 16) + record.floor);
    // The file keeps each value of all blocks together, hence one loop per array, in the order in
    // which ParseLevel numbers them from 0 to 6.
    for (const LevelBlock& b : record.blocks)
        PutWord(out, b.column);
    for (const LevelBlock& b : record.blocks)
        PutWord(out, b.row);
    for (const LevelBlock& b : record.blocks)
        PutWord(out, b.layer);
    for (const LevelBlock& b : record.blocks)
        PutWord(out, b.StyleWord());
    for (const LevelBlock& b : record.blocks)
        PutWord(out, b.colour);
    for (const LevelBlock& b : record.blocks)
        PutWord(out, b.textureWord);
    for (const LevelBlock& b : record.blocks)
        PutWord(out, b.moveWord);
    return out;
}

// Each block falls into exactly one of three groups (bright with a low key, bright with a high
// key, the rest), so none is lost or doubled.
LevelRecord ArrangeLevelForSave(const LevelRecord& record) {
    // Compared with the whole colour word, alpha in the top byte: 0x89000000 is bright, 0x88FF0000
    // is not.
    constexpr uint32_t kBright = 0x88FFFFFF;
    constexpr uint32_t kKeyCount = 176;
    const auto key = [](const LevelBlock& b) {
        // Ten keys to a texture row: row 2, column 3 gives 23.
        return static_cast<uint64_t>(b.TextureRow()) * 10 + b.TextureColumn();
    };

    // Copies the header values along with the blocks; only the block list is rebuilt.
    LevelRecord out = record;
    out.blocks.clear();
    out.blocks.reserve(record.blocks.size());
    // First pass: bright blocks by texture key, list order within a key.
    std::vector<const LevelBlock*> bright;
    for (const LevelBlock& b : record.blocks) {
        // The pointers lead into the caller's record, not into `out`, so they stay valid while
        // `out` grows.
        if (b.colour >= kBright && key(b) < kKeyCount) bright.push_back(&b);
    }
    // The sort must be stable to keep the list order among blocks with equal keys.
    std::stable_sort(bright.begin(), bright.end(),
                     [&](const LevelBlock* a, const LevelBlock* b) { return key(*a) < key(*b); });
    for (const LevelBlock* b : bright)
        out.blocks.push_back(*b);
    // Bright blocks with keys no atlas cell has: still written once, in list order.
    for (const LevelBlock& b : record.blocks) {
        if (b.colour >= kBright && key(b) >= kKeyCount) out.blocks.push_back(b);
    }
    // Second pass: the others, in list order; a see-through alpha up to 0x40 is saved as hidden.
    for (const LevelBlock& b : record.blocks) {
        if (b.colour >= kBright) continue;
        LevelBlock saved = b;
        // 0x40FF0000 becomes 0x00FF0000, and the loader treats any colour below 0x01000000 as
        // hidden; 0x41FF0000 is saved unchanged.
        if ((saved.colour >> 24) <= 0x40) saved.colour &= 0x00FFFFFF;
        out.blocks.push_back(saved);
    }
    return out;
}

// Hands back the read status too, which LoadLevel needs to tell a missing file from an unreadable
// one.
os::FileRead ReadLevelFile(const std::string& path) {
    // The largest level is 7 x 8000 + 5 words; far larger files are not levels.
    constexpr std::size_t kMaxLevelFileBytes = 16u << 20;
    return os::ReadFile(path, kMaxLevelFileBytes);
}

// For callers that need no reason: a missing file and a failed read both give nullopt, while an
// empty file that was read gives an empty vector.
std::optional<std::vector<uint8_t>> ReadLevelBytes(const std::string& path) {
    os::FileRead read = ReadLevelFile(path);
    if (read.status != os::ReadStatus::Read) return std::nullopt;
    return std::move(read.bytes);
}

bool WriteLevelBytes(const std::string& path, std::span<const uint8_t> bytes) {
    return os::WriteFileAtomically(path, bytes);
}
