// Fuzz target of the level reader, by the game's rule and the editor's. Any input must be rejected
// or give a record inside every limit the game relies on; an accepted record must survive the
// writer and the reader again unchanged, and the editor's save order must keep every block.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "field/block_style.h"
#include "field/level_record.h"
#include "fuzz_check.h"

namespace {

void CheckLimits(const LevelRecord& r) {
    Check(r.columns >= 1 && r.columns <= 20);
    Check(r.rows >= 1 && r.rows <= 20);
    Check(r.layers >= 1 && r.layers <= 20);
    Check(r.blocks.size() <= LevelRecord::kMaxBlocks);
    Check(r.backdrop <= LevelRecord::kMaxBackdrop && r.floor <= LevelRecord::kMaxFloor);
    for (const LevelBlock& b : r.blocks) {
        const BlockStyle* style = FindBlockStyle(b.style);
        Check(style != nullptr && style->kind >= 0);
        Check(b.bonusField <= LevelRecord::kMaxBonusField);
        Check(b.BonusKind() >= -1 && b.BonusKind() <= 28);
        Check(b.column + static_cast<uint64_t>(style->halfSize[0] / 6) <= 20);
        Check(b.row + static_cast<uint64_t>(style->halfSize[1] / 3) <= 20);
        Check(b.layer + static_cast<uint64_t>(style->halfSize[2] / 3) <= 20);
    }
}

void CheckRule(std::span<const uint8_t> bytes, CellRule rule) {
    const LevelParseResult parsed = ParseLevel(bytes, rule);
    if (!parsed.ok) {
        Check(!parsed.error.empty());
        return;
    }
    CheckLimits(parsed.record);

    const std::vector<uint8_t> written = WriteLevel(parsed.record);
    const LevelParseResult again = ParseLevel(written);
    Check(again.ok && again.hasMoveArray && again.adjustments.empty());
    Check(again.record == parsed.record);
    // A current-form file that needed no adjustment is written back byte for byte.
    const std::size_t exact = (7 * parsed.record.blocks.size() + 5) * 4;
    if (parsed.hasMoveArray && parsed.adjustments.empty() && bytes.size() >= exact) {
        Check(std::equal(written.begin(), written.end(), bytes.begin()));
    }

    const LevelRecord saved = ArrangeLevelForSave(parsed.record);
    Check(saved.blocks.size() == parsed.record.blocks.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    CheckRule(bytes, CellRule::Reject);
    CheckRule(bytes, CellRule::ZeroAbove19);
    return 0;
}
