#pragma once
// The game's application object.

#include "framework/graphics_app.h"

enum GameState {
    GAME_STATE_START = 0,
    GAME_STATE_PLAYING = 1,
    GAME_STATE_MENU = 2,
    GAME_STATE_EDITOR = 3,
    GAME_STATE_PAUSED = 4,
    GAME_STATE_LOADING = 5,
};

inline constexpr const char* kGameTitle = "Zephyrlode 2 Orvane";

class CGameApp : public CGraphicsApp {
public:
    CGameApp();

    int64_t HandleWindowMessage(const platform::WindowMessage& message) override;

    int m_GameState = GAME_STATE_START;

protected:
    int GameStateForTiming() const override { return m_GameState; }
};
