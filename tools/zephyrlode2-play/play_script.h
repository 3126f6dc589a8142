#pragma once
// The headless player's script: one command a line, '#' starts a comment.
//
//   wait N                 run N frames
//   key down NAME          hold a key (NAME: ESCAPE, ENTER, SPACE, LEFT, RIGHT, UP, DOWN, P,
//   key up NAME            A..Z, 0..9, F1..F12, MINUS, EQUALS, BACKSPACE, PAUSE ...)
//   key tap NAME           hold a key for one frame
//   mouse move DX DY       move the mouse by DX, DY counts
//   mouse down BUTTON      hold LEFT, RIGHT or MIDDLE
//   mouse up BUTTON
//   click BUTTON           hold a button for one frame
//   wheel N                turn the wheel by N notches
//   type TEXT              type the text, one key a frame
//   start-level PACK LEVEL start level LEVEL (from 1) of pack PACK (from 1), as the menu does
//   autopilot on [SEED]|off  play with the keys: meet the lowest falling ball with a point of
//                          the machine that a generator seeded with SEED (default 1) varies,
//                          serve and fire when armed
//   wait-level-end N       run up to N frames, ending early once the level is complete or
//                          the game is over
//   screenshot NAME        write NAME.png into the output folder
//   summary                append the state summary to summary.txt (written at the end when
//                          the script asks for none): the game's state, each ball's position
//                          and direction, levels finished and lives lost since start-level,
//                          the draws of the last frame
//   quit                   close the window as the player would

#include <optional>
#include <string>
#include <vector>

namespace player {

struct Command {
    std::string verb;               // "wait", "key", "mouse", ...
    std::vector<std::string> args;  // the rest of the line, split at blanks (type: one text)
    int line = 0;
};

struct ParseResult {
    std::vector<Command> commands;
    std::string error;  // "line N: ..." when the script is bad
};

ParseResult ParseScript(const std::string& text);

// The DirectInput scan code of a key name, or nullopt.
std::optional<int> KeyCodeByName(const std::string& name);
// 0 left, 1 right, 2 middle, or nullopt.
std::optional<int> MouseButtonByName(const std::string& name);

}  // namespace player
