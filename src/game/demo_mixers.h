#pragma once
// The help page's mixers: one motionless mixer of each kind in g_DemoMixers, placed once at
// start-up, animated and drawn by the blocks help page through the overlay scene's calls.

// Spawns the six demo mixers (no score, no direction) at their places on the help page.
void PlaceDemoMixers();
// Installs the overlay scene's demo-mixer calls: an update without flight, then the drawing,
// on the application's device.
void InstallDemoMixerScene();
