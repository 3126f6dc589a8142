// The editor's level files (finding, loading, new levels, saving) and the bonuses it spreads
// over the blocks on every save.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/field.h"
#include "field/game_files.h"
#include "field/level_record.h"
#include "game/game_app.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"

namespace {

constexpr const char* kLevelPattern = "*.bbl";
constexpr uint32_t kHiddenShownAlpha = 0x40;

// Blocks the distribution leaves without a bonus.
bool TakesNoBonus(const CBlock& b) {
    return b.m_Style == STYLE_INDESTRUCTIBLE || b.m_Style == STYLE_GENERATOR;
}

// Pinned values run from 29 to 57: 31 is kind 2, pinned.
bool IsPinned(const CBlock& b) {
    return b.m_Bonus >= CEditor::kPinnedBonus && b.m_Bonus < 2 * CEditor::kPinnedBonus;
}

// The kind of a placed or pinned bonus; -1 for none.
int32_t BonusKindOf(const CBlock& b) {
    // Kind 5 is stored as 5 when spread and as 34 when pinned; both give 5. Anything outside 0..57
    // gives -1, so a result that is not negative is a valid index into the counts.
    if (b.m_Bonus >= 0 && b.m_Bonus < CEditor::kPinnedBonus) return b.m_Bonus;
    if (IsPinned(b)) return b.m_Bonus - CEditor::kPinnedBonus;
    return -1;
}

// Takes one bonus of `kind` off the counts. A count lowered with F11 below the bonuses the
// blocks still carry stays at 0, so the counters never show a negative number.
void TakeBonusOff(std::array<int32_t, CEditor::kBonusKinds>& counts, int32_t& total, int32_t kind) {
    int32_t& count = counts[static_cast<std::size_t>(kind)];
    if (count <= 0) return;
    --count;
    --total;
}

}  // namespace

// A pack index out of range falls back to the first or last pack instead of indexing past the
// folder list.
std::string CEditor::CurrentFolder() {
    const int32_t pack = std::clamp<int32_t>(g_GameApp.m_PackIndex, 0, CGameApp::kPackCount - 1);
    return g_GameApp.m_PackFolders[static_cast<std::size_t>(pack)];
}

int32_t CEditor::CountLevelFiles(const std::string& folder) const {
    return static_cast<int32_t>(os::CountFiles(folder, kLevelPattern));
}

// Resets the pen and sizes first, then empties the field, then tries the file. The field is
// already a valid empty level if the load finds nothing.
void CEditor::NewLevel(bool stayEmpty) {
    m_Columns = m_Rows = m_Layers = kMinSize;
    m_Cursor.m_TexCell[0] = m_Cursor.m_TexCell[1] = 0;
    m_BlockCount = 0;
    m_Cursor.m_Style = 0;
    m_Cursor.m_Colour = CBlock::kWhite;
    SetCursorMaterial(m_Cursor.m_Colour);
    // The zeros make LayoutField give the cursor its one-cell shape and single pass again,
    // whatever style was in use before.
    m_Cursor.m_HalfSize = {0.0f, 0.0f, 0.0f};
    m_Cursor.m_Passes = 0;
    LayoutField();
    g_EditorBlockField.Clear();
    // The edited blocks' cells are kept in the game field's grid: it goes with them.
    g_GameBlockField.ClearGrid();
    const std::string folder = CurrentFolder();
    m_FileCount = CountLevelFiles(folder);
    // The empty field has no file yet; a load that fails leaves it so.
    m_FileName.clear();
    if (!stayEmpty) LoadLevel(folder);
    m_SelectedBonus = 0;
    // A successful LoadLevel has already counted the bonuses, and CountBonuses adds to the
    // per-kind numbers, so without this reset each would be doubled.
    m_BonusCounts.fill(0);
    m_BonusTotal = 0;
    CountBonuses();
}

// Has three outcomes. An index without a file empties the field and returns false; an unreadable
// file returns false and leaves the level as it was; a good file replaces everything. The folder
// is listed again on each call, so the index refers to the files present now.
bool CEditor::LoadLevel(const std::string& folder) {
    const std::vector<std::string> files = os::FindFiles(folder, kLevelPattern);
    if (m_LevelIndex < 0 || static_cast<std::size_t>(m_LevelIndex) >= files.size()) {
        // No file at this place: an empty field without a name, as a new level.
        g_EditorBlockField.Clear();
        g_GameBlockField.ClearGrid();
        m_BlockCount = 0;
        m_FileName.clear();
        return false;
    }
    const std::string& name = files[static_cast<std::size_t>(m_LevelIndex)];
    const std::string path = os::ResolvePath(folder + name);
    const auto bytes = ReadLevelBytes(path);
    LevelParseResult level;
    if (bytes)
        level = ParseLevel(*bytes, CellRule::ZeroAbove19);
    else
        level.error = "the file cannot be read";
    if (!level.ok) {
        // Nothing of a file that cannot be read is taken, not even its name, so F8 can never
        // write over it: the field and its file stay as they were.
        std::fprintf(stderr, "zephyrlode2: %s: %s\n", path.c_str(), level.error.c_str());
        os::MessageBox("Could't load the level", kGameTitle, os::MessageBoxIcon::Error);
        return false;
    }
    for (const std::string& adjustment : level.adjustments)
        std::fprintf(stderr, "zephyrlode2: %s: %s\n", path.c_str(), adjustment.c_str());
    // The old level is dropped only here, after parsing has succeeded.
    g_EditorBlockField.Clear();
    g_GameBlockField.ClearGrid();
    m_BlockCount = 0;
    m_FileName = name;
    const LevelRecord& record = level.record;
    m_Columns = static_cast<int32_t>(record.columns);
    m_Rows = static_cast<int32_t>(record.rows);
    m_Layers = static_cast<int32_t>(record.layers);
    g_Field.m_FloorIndex = record.floor;
    g_Field.m_BackdropIndex = record.backdrop;

    for (const LevelBlock& from : record.blocks) {
        // The position is a placeholder; LayoutField computes the real one from m_Cell once all
        // blocks are in.
        CBlock& b = *g_EditorBlockField.AddBlock(0.0f, 0.0f, 0.0f);
        b.m_Cell = {static_cast<float>(from.column), static_cast<float>(from.row),
                    static_cast<float>(from.layer)};
        b.m_Style = from.style;
        // The file stores the bonus plus one: 0 becomes -1 for none, 1 becomes kind 0, and 30
        // becomes 29, which is kind 0 pinned.
        b.m_Bonus = static_cast<int32_t>(from.bonusField) - 1;  // pinned bonuses stay pinned
        uint32_t colour = from.colour;
        b.m_TextureWord = static_cast<int32_t>(from.textureWord);
        b.m_TexCell[0] = static_cast<int32_t>(from.TextureColumn());
        b.m_TexCell[1] = static_cast<int32_t>(from.TextureRow());
        b.m_AltAtlas = from.AltAtlas() ? 1 : 0;
        if (b.m_TexCell[0] == TEXTURE_COLUMN_WATER) b.m_Water = 1;
        // This style ignores the file's texture column and colour, so the replacement must come
        // before the colour is stored below.
        if (b.m_Style == STYLE_INDESTRUCTIBLE) {
            b.m_TexCell[0] = TEXTURE_COLUMN_INDESTRUCTIBLE;
            colour = CBlock::kWhite;
        }
        b.m_EditorColour = colour;
        b.SetColour(colour);
        if (level.hasMoveArray) {
            b.m_Move[0] = static_cast<float>(from.Move());
            // Movement from -1 to 1, both ends excluded, leaves the block standing.
            if (b.m_Move[0] <= -1.0f || b.m_Move[0] >= 1.0f) b.m_Moving = 1;
        }
        // Must come before the hidden-block case below, which replaces the hits set here, and
        // before the block's cells are entered in the grid, so that its half sizes are known.
        ApplyStyleRules(b);
        if (b.m_Style == STYLE_SWITCH_LEFT || b.m_Style == STYLE_SWITCH_RIGHT)
            b.SetSwitchMaterial();
        g_GameBlockField.OccupyBlockCells(b);
        // True when the alpha byte is 0: 0x00FF8000 is hidden and becomes 0x40FF8000 in both
        // colour fields.
        if (colour < 0x01000000) {
            // A hidden block: the editor shows it see-through.
            const uint32_t shown = (colour & 0x00FFFFFF) | (kHiddenShownAlpha << 24);
            b.m_EditorColour = shown;
            b.SetColour(shown);
            b.m_Hits = 2;
        }
        ++m_BlockCount;
    }
    // Runs last because it needs the new sizes and the cells of all blocks. It also sends the
    // cursor home in white.
    LayoutField();
    m_BonusCounts.fill(0);
    m_BonusTotal = 0;
    CountBonuses();
    return true;
}

// Picks a name, spreads the bonuses, builds the record and writes it. The name is kept in a local
// until the write succeeds, so a failed first save leaves the level unnamed.
bool CEditor::SaveLevel(const std::string& folder) {
    std::string name = m_FileName;
    if (name.empty()) {
        int number = 1;
        // Takes the lowest unused number: with level_1 and level_3 present, the new file is
        // level_2.
        while (os::CountFiles(folder, "level_" + std::to_string(number) + ".bbl") != 0)
            ++number;
        name = "level_" + std::to_string(number) + ".bbl";
    }

    // The distribution changes the blocks; a failed save puts them back.
    std::vector<int32_t> bonusesBefore;
    // Saved in list order and restored by the same walk, which works because no block is added or
    // removed in between.
    for (auto* node = g_EditorBlockField.m_Blocks.head; node != nullptr; node = node->next)
        bonusesBefore.push_back(node->element->m_Bonus);
    // Must run before the record is built, or the file would hold the previous spread.
    DistributeBonuses();

    LevelRecord record;
    record.columns = static_cast<uint32_t>(m_Columns);
    record.rows = static_cast<uint32_t>(m_Rows);
    record.layers = static_cast<uint32_t>(m_Layers);
    record.backdrop = static_cast<uint16_t>(g_Field.m_BackdropIndex);
    record.floor = static_cast<uint16_t>(g_Field.m_FloorIndex);
    for (auto* node = g_EditorBlockField.m_Blocks.head; node != nullptr; node = node->next)
        record.blocks.push_back(CGameFiles::LevelBlockFromBlock(*node->element));

    if (!CGameFiles::SaveLevelFile(folder + name, record)) {
        std::size_t i = 0;
        for (auto* node = g_EditorBlockField.m_Blocks.head; node != nullptr; node = node->next)
            node->element->m_Bonus = bonusesBefore[i++];
        os::MessageBox("Could't load the level", kGameTitle, os::MessageBoxIcon::Error);
        return false;
    }

    m_FileName = name;
    std::size_t i = 0;
    for (auto* node = g_EditorBlockField.m_Blocks.head; node != nullptr; node = node->next, ++i) {
        CBlock& b = *node->element;
        // The record was filled in list order, so entry i belongs to the i-th block.
        b.m_TextureWord = static_cast<int32_t>(record.blocks[i].textureWord);
        if (b.m_Colour < kSeeThroughLimit) b.SetColour(b.m_EditorColour);
    }
    m_FileCount = CountLevelFiles(CurrentFolder());
    // The counts now change from the number wanted to the number placed: five bonuses wanted on
    // three free blocks become three.
    m_BonusCounts.fill(0);
    m_BonusTotal = 0;
    CountBonuses();
    return true;
}

// Resets the total but not the per-kind counts, so the caller must zero m_BonusCounts first or the
// blocks are added on top of the old numbers.
int32_t CEditor::CountBonuses() {
    m_BonusTotal = 0;
    for (auto* node = g_EditorBlockField.m_Blocks.head; node != nullptr; node = node->next) {
        const int32_t kind = BonusKindOf(*node->element);
        if (kind < 0) continue;
        ++m_BonusCounts[static_cast<std::size_t>(kind)];
        ++m_BonusTotal;
    }
    return m_BonusTotal;
}

// Treats m_BonusCounts as the wanted numbers. Pinned blocks keep their bonus and use up part of
// their kind's number; the rest is spread evenly over the free blocks in list order. With ten free
// blocks and three bonuses, none pinned, the step is 3 and the first, fourth and seventh free
// blocks get one.
void CEditor::DistributeBonuses() {
    // Works on a copy, since the wanted numbers are still needed if the save fails.
    std::array<int32_t, kBonusKinds> remaining = m_BonusCounts;
    int32_t sum = 0;
    for (int32_t count : remaining)
        sum += count;

    int32_t free = 0;
    CList<CBlock>& blocks = g_EditorBlockField.m_Blocks;
    for (auto* node = blocks.head; node != nullptr; node = node->next) {
        CBlock& b = *node->element;
        if (TakesNoBonus(b)) continue;
        if (IsPinned(b)) {
            int32_t& left = remaining[static_cast<std::size_t>(b.m_Bonus - kPinnedBonus)];
            if (left > 0) --left;
        } else {
            b.m_Bonus = -1;
            ++free;
        }
    }
    // By now the free blocks have been cleared, so wanting no bonuses does remove the old ones.
    if (m_BonusTotal == 0 || sum <= 0) return;

    // More bonuses than free blocks: every free block takes one until they run out.
    const int32_t step = std::max(1, free / sum);
    int32_t n = 0;
    int32_t cursor = 0;
    for (auto* node = blocks.head; node != nullptr && sum > 0; node = node->next) {
        CBlock& b = *node->element;
        if (TakesNoBonus(b) || IsPinned(b)) continue;
        if (n % step == 0) {
            int32_t kind = -1;
            // The search resumes after the kind placed last and wraps round, so kinds alternate:
            // kind 0 wanted twice and kind 4 once come out as 0, 4, 0.
            for (int32_t k = cursor; k < kBonusKinds && kind < 0; ++k)
                if (remaining[static_cast<std::size_t>(k)] > 0) kind = k;
            for (int32_t k = 0; k < cursor && kind < 0; ++k)
                if (remaining[static_cast<std::size_t>(k)] > 0) kind = k;
            if (kind < 0) break;  // only pinned bonuses were left to count
            b.m_Bonus = kind;
            --remaining[static_cast<std::size_t>(kind)];
            --sum;
            cursor = kind + 1 >= kBonusKinds ? 0 : kind + 1;
        }
        // Counts free blocks only, so pinned and excluded blocks do not disturb the spacing.
        ++n;
    }
}

// The bonus the block already carries is taken off first, so replacing it does not raise the
// total. Selected kind 7 is stored as 36.
void CEditor::PinSelectedBonus(CBlock& block) {
    const int32_t kind = BonusKindOf(block);
    if (kind >= 0) TakeBonusOff(m_BonusCounts, m_BonusTotal, kind);
    block.m_Bonus = m_SelectedBonus + kPinnedBonus;
    ++m_BonusCounts[static_cast<std::size_t>(m_SelectedBonus)];
    ++m_BonusTotal;
}

void CEditor::ClearAllBonuses() {
    m_BonusCounts.fill(0);
    m_BonusTotal = 0;
    for (auto* node = g_EditorBlockField.m_Blocks.head; node != nullptr; node = node->next)
        node->element->m_Bonus = -1;
}

// Unpinning removes the bonus and lowers its count; the block does not keep it as an ordinary one.
void CEditor::UnpinAllBonuses() {
    for (auto* node = g_EditorBlockField.m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& b = *node->element;
        if (!IsPinned(b)) continue;
        TakeBonusOff(m_BonusCounts, m_BonusTotal, b.m_Bonus - kPinnedBonus);
        b.m_Bonus = -1;
    }
}

void CEditor::UnpinSelectedBonuses() {
    for (auto* node = g_EditorBlockField.m_Blocks.head; node != nullptr; node = node->next) {
        CBlock& b = *node->element;
        if (b.m_Bonus != m_SelectedBonus + kPinnedBonus) continue;
        TakeBonusOff(m_BonusCounts, m_BonusTotal, m_SelectedBonus);
        b.m_Bonus = -1;
    }
}
