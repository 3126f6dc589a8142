// zephyrlode2-play SCRIPT [--gl] [--out DIR] [--game DIR] [--fps N] [--splash-shot NAME]
//                  [--memory-every N]

#include <cstdio>
#include <cstring>
#include <string>

#include "player.h"

// Turns the command line into Options and hands them to player::Run. Run answers 0 or 1, so the
// exit code 2 below stands for a bad command line alone.
int main(int argc, char** argv) {
    player::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--gl") {
            options.gl = true;
        } else if ((arg == "--out" || arg == "--game" || arg == "--fps" || arg == "--splash-shot" ||
                    arg == "--memory-every") &&
                   i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--splash-shot") options.splashShot = value;
            if (arg == "--out") options.outDir = value;
            if (arg == "--game") options.gameDir = value;
            // atoi gives 0 for text that is no number; the clamp makes that 1, as the frame time
            // is 1 / framesPerSecond.
            if (arg == "--fps") options.framesPerSecond = std::max(1, std::atoi(value.c_str()));
            if (arg == "--memory-every")
                options.memoryEvery = std::max(0, std::atoi(value.c_str()));
        } else if (options.scriptPath.empty() && arg[0] != '-') {
            options.scriptPath = arg;
        } else {
            // An emptied path marks a bad command line: an unknown option, one without its value
            // or a second script ends here and gets the usage text.
            options.scriptPath.clear();
            break;
        }
    }
    if (options.scriptPath.empty()) {
        std::fprintf(stderr,
                     "usage: zephyrlode2-play SCRIPT [--gl] [--out DIR] [--game DIR] [--fps N] "
                     "[--splash-shot NAME] [--memory-every N]\n");
        return 2;
    }
    return player::Run(options);
}
