#pragma once
// The level editor (g_Editor): the size of the edited level, the cursor cube that stands on the
// level's cell grid and carries the pen (style, colour, texture, shape), the current level file
// of the pack folder and the per-kind bonus counts. The edited blocks live in
// g_EditorBlockField; the occupancy grid they fill is g_GameBlockField's, the grid the block
// removal works on.
//
//   editor.cpp        construction, layout, cursor material, fill and see-through removal
//   editor_keys.cpp   the key commands (HandleKeys)
//   editor_files.cpp  level files, new levels and the bonus distribution
//   editor_view.cpp   Render: the blocks, the cursor and the on-screen help
//
// The three size words are shared: the game's level reader writes them too, and the machine
// and the towers read them.

#include <array>
#include <cstdint>
#include <string>

#include "field/block.h"
#include "framework/static_object.h"

class CEditor {
public:
    static constexpr int32_t kMinSize = 10;
    static constexpr int32_t kMaxSize = 20;
    static constexpr int32_t kMaxBlocks = 1500;  // Enter adds no block beyond this
    static constexpr int32_t kBonusKinds = 29;   // bonus kinds 0..28
    static constexpr int32_t kPinnedBonus = 29;  // m_Bonus 29..57: kind m_Bonus - 29, pinned
    static constexpr int32_t kLastStyle = 311;
    static constexpr uint32_t kSeeThroughLimit = 0x88FFFFFF;  // below: a see-through block

    CEditor();

    // One-time initialisation: the cursor's material from its colour.
    bool ApplyCursorColour();
    // Starts a new level of the current pack: sizes 10, white cursor on cell (0, 0, 0), empty
    // field, then (unless stayEmpty) the file at the current level index.
    void NewLevel(bool stayEmpty);
    // The editor state's frame: the key commands, then the blocks, the cursor and the help.
    void Render(float dt);
    // The key commands of one frame (each key with CInput::KeyRepeat).
    void HandleKeys();
    // After a size change or a load: cursor to cell (0, 0, 0) in white, one cell at least, the
    // field's walls from the size, every block placed from its cell.
    void LayoutField();
    // The cursor's material: diffuse and ambient from the colour, no specular, power 0.
    void SetCursorMaterial(uint32_t argb);
    // Fills the free cells between every block and the play layer with style-0 blocks in the
    // cursor's colour: alpha 0 gives hidden blocks (shown at 0x40), else the alpha given.
    void FillUnderBlocks(uint32_t alpha);
    // Removes every block whose colour is below 0x88FFFFFF.
    void DeleteSeeThroughBlocks();
    // Final clean-up: the editor's blocks go.
    bool Release();

    // --- Files and bonuses (editor_files.cpp). Folders end with a separator. ---
    int32_t CountLevelFiles(const std::string& folder) const;
    // The file at the current level index (directory order) into the editor's field.
    bool LoadLevel(const std::string& folder);
    // Writes the edited level with its bonuses spread (F8); a new level gets the first free
    // "level_%i.bbl". On failure a message box, and nothing changes.
    bool SaveLevel(const std::string& folder);
    int32_t CountBonuses();
    void DistributeBonuses();
    void ClearAllBonuses();
    void UnpinAllBonuses();
    void UnpinSelectedBonuses();
    // Pins the selected kind on the block (Backspace).
    void PinSelectedBonus(CBlock& block);
    // The current pack's folder.
    static std::string CurrentFolder();

    CBlock m_Cursor;
    int32_t m_Rows = 10;     // level size Y
    int32_t m_Columns = 10;  // level size X
    int32_t m_Layers = 10;   // level size Z
    int32_t m_BlockCount = 0;
    int32_t m_LevelIndex = 0;  // the current file's place in the pack folder, from 0
    int32_t m_FileCount = 0;
    std::string m_FileName;  // the current level file; empty for a level not saved yet
    std::array<int32_t, kBonusKinds> m_BonusCounts{};
    int32_t m_SelectedBonus = 0;
    int32_t m_BonusTotal = 0;

private:
    // Enter: deletes the blocks in the cursor's box, or adds one there.
    void DeleteOrAddAtCursor();
    // The key commands that change the cursor's pen.
    void ChangeVisibility(bool raise);
    void ChangeComponent(int shift, int delta);
    void ChangeStyle(int delta);
    void ChangeSize(int32_t& size, int delta);
    void SetCursorColour(uint32_t argb);
    // Every destroyed editor block removed, as in play.
    void RemoveDestroyed(int count);
    // Sets the block up as the editor keeps it: half sizes, passes and hits of its style.
    static void ApplyStyleRules(CBlock& block);
    // The game field's occupancy grid made again from the editor's blocks.
    static void RebuildGrid();
    void DrawBlock(CBlock& block, bool isCursor, float dt);
    void DrawHelp();
};

ZL_DECLARE_STATIC_OBJECT(CEditor, g_Editor);
