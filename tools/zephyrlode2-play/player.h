#pragma once
// The headless player: runs the real game (the same objects and frame driver) with a virtual
// clock at a fixed frame time and scripted input, on the recording device or on GL, and writes
// screenshots and a state summary.

#include <string>

namespace player {

struct Options {
    std::string scriptPath;
    std::string outDir = ".";
    std::string gameDir;  // the game folder; default: ../game beside the tool
    bool gl = false;      // draw with GL in a window on the current display
    int framesPerSecond = 60;
    std::string splashShot;  // with gl: a screenshot of the splash under this name
    int memoryEvery = 0;     // > 0: the memory sizes every so many frames into memory.txt
};

// Runs the script to its end; 0 when it did, else 1 with the reason on stderr (a bad script, a
// failed step, or a ball or machine position that stopped being a number).
int Run(const Options& options);

// The game's part of the state summary, one "key: value" a line.
std::string Summary();

}  // namespace player
