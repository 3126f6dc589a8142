// The entry point: freed memory goes back to the system, the game folder becomes the working
// directory, the static objects are made in their order, then the application starts and runs
// its main loop.

#include "game/game_app.h"
#include "game/static_objects.h"
#include "platform/os/freed_memory.h"
#include "platform/os/paths.h"

int main() {
    os::GiveFreedMemoryBack();
    if (!os::EnterGameFolder()) return 1;
    game::ConstructStaticObjects();
    int exitCode = 0;
    if (g_GameApp.Start(GameRunOptions{}, exitCode)) exitCode = g_GameApp.Run();
    game::DestroyStaticObjects();
    return exitCode;
}
