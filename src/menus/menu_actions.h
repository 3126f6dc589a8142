#pragma once
// The functions that menu items call on activation: the way from the main menu into a game, the
// profile screens, the display options, resuming a paused game, the level editor and the quit.
// Each works on g_pMenu, the application's fields, the profiles and the game flow.

inline constexpr const char* kHighScoreFile = "HighScores.dat";

// Play, saved games, level packs and pages (menu_actions.cpp).
void OpenPlayMenu();
void LoadSavedGame();
void OnNewGame();
void ContinueInNextPack();
void SelectLevelPack0();
void SelectLevelPack1();
void SelectLevelPack2();
void SelectLevelPack3();
void OnLevelButton();
void ReturnToMainMenu();
// The game flow's level start and pack end, as item actions.
void StartLevel();
void EndSavedGame();

// Display options, pause, editor and quit (menu_options.cpp).
void ApplyOptions();
void RevertGraphicsOptions();
void UpdateOptionsTexts();
void ResumeFromPause();
void EnterLevelEditor();
void SaveSettingsAndQuit();

// The players screen and the profiles (profile_actions.cpp).
void OpenPlayersScreen();
void OpenCreateProfileScreen();
void OpenDeleteProfileScreen();
void ConfirmProfile();
void CancelProfileChange();
void OnProfileListClick();
void CancelCreateProfile();
void OnCreateProfileConfirm();
void OnDeleteProfileConfirm();
// Before a paused game resumes: when a profile screen is shown, the profile change is cancelled,
// so the game goes on under the profile that started it.
void KeepProfileOfPausedGame();
