// datagen --assets DIR --out DIR: writes the whole data set into the game folder.

#include <cstdio>
#include <cstring>
#include <string>

#include "datagen.h"

// Collects the two folders into one Context, then passes it to a table of writers that run in
// order until one fails. The exit code is 2 for a missing folder, 1 for a failed writer and 0
// otherwise.
int main(int argc, char** argv) {
    datagen::Context ctx;
    // Reads flag and value in pairs: a last flag without a value is skipped, and a repeated flag
    // keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--assets") == 0) {
            ctx.assets = argv[i + 1];
        } else if (std::strcmp(argv[i], "--out") == 0) {
            ctx.out = argv[i + 1];
        }
    }
    if (ctx.assets.empty() || ctx.out.empty()) {
        std::fprintf(stderr, "usage: zl_datagen --assets DIR --out DIR\n");
        return 2;
    }
    struct Step {
        const char* name;
        bool (*run)(const datagen::Context&);
    };
    const Step steps[] = {
        {"text files", datagen::WriteTextFiles},
        {"textures", datagen::WriteTextures},
        {"font", datagen::WriteFont},
        {"sounds", datagen::WriteSounds},
        {"music", datagen::WriteMusic},
        {"meshes", datagen::WriteMeshes},
        {"levels", datagen::WriteLevels},
    };
    // The first failure ends the run, and nothing here undoes the steps before it.
    for (const Step& step : steps) {
        if (!step.run(ctx)) {
            std::fprintf(stderr, "datagen: writing the %s failed\n", step.name);
            return 1;
        }
    }
    return 0;
}
