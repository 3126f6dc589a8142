#pragma once
// The level editor over the real game objects (the game fixture) in the editor state: key
// frames as the editor's frame runs them, and the grid check for the editor's blocks, whose
// cells are kept in the game field's occupancy grid.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "editor/editor.h"
#include "field/block_field.h"
#include "platform/input/key_codes.h"
#include "unit/game/game_fixture.h"

class EditorFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        g_EditorBlockFieldObject.Construct();
        g_GameApp.m_GameState = GAME_STATE_EDITOR;
    }
    void TearDown() override {
        g_EditorBlockFieldObject.Destroy();
        GameFixture::TearDown();
    }

    // One editor frame with the keys held.
    void KeyFrame(const std::vector<int>& keys) {
        clock.Advance(0.02);
        input->ReleaseAllKeys();
        for (int key : keys)
            input->SetKey(key, true);
        g_Input.PollKeyboard();
        g_Editor.HandleKeys();
    }
    // A press and release of a key, `times` times.
    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            KeyFrame({key});
            KeyFrame({});
        }
    }

    static CBlock& Cursor() { return g_Editor.m_Cursor; }
    static std::vector<CBlock*> Blocks() {
        std::vector<CBlock*> out;
        for (auto* n = g_EditorBlockField.m_Blocks.head; n != nullptr; n = n->next)
            out.push_back(n->element);
        return out;
    }
    // Puts the cursor on a cell with the arrow and layer keys.
    void MoveCursorTo(int column, int row, int layer) {
        Press(KEY_LEFT, 20);
        Press(KEY_UP, 20);
        Press(KEY_END, 20);
        Press(KEY_RIGHT, column);
        Press(KEY_DOWN, row);
        Press(KEY_HOME, layer);
    }
    // Enter on each cell.
    void AddAt(const std::vector<std::array<int, 3>>& cells) {
        for (const auto& c : cells) {
            MoveCursorTo(c[0], c[1], c[2]);
            Press(KEY_ENTER);
        }
    }

    // Every cell of the game field's grid holds 10 for each editor block covering it, and the
    // editor's block count is the length of its list.
    static ::testing::AssertionResult EditorGridHolds() {
        constexpr int n = CBlockField::kGridSize;
        std::array<int, CBlockField::kGridCells> expected{};
        int count = 0;
        for (CBlock* b : Blocks()) {
            ++count;
            const int c0 = static_cast<int>(std::floor(b->m_Cell[0]));
            const int r0 = static_cast<int>(std::floor(b->m_Cell[1]));
            const int l0 = static_cast<int>(std::floor(b->m_Cell[2]));
            for (int c = c0; c < c0 + b->CoveredColumns(); ++c)
                for (int r = r0; r < r0 + b->CoveredRows(); ++r)
                    for (int l = l0; l < l0 + b->CoveredLayers(); ++l) {
                        if (c < 0 || c >= n || r < 0 || r >= n || l < 0 || l >= n)
                            return ::testing::AssertionFailure()
                                   << "a block covers cell (" << c << ", " << r << ", " << l
                                   << "), outside the grid";
                        expected[static_cast<std::size_t>((c * n + r) * n + l)] += 10;
                    }
        }
        if (count != g_Editor.m_BlockCount)
            return ::testing::AssertionFailure()
                   << "block count " << g_Editor.m_BlockCount << ", list holds " << count;
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r)
                for (int l = 0; l < n; ++l) {
                    const int want = expected[static_cast<std::size_t>((c * n + r) * n + l)];
                    if (g_GameBlockField.GridCell(c, r, l) != want)
                        return ::testing::AssertionFailure()
                               << "cell (" << c << ", " << r << ", " << l << ") holds "
                               << int{g_GameBlockField.GridCell(c, r, l)} << ", expected " << want;
                }
        return ::testing::AssertionSuccess();
    }
};
