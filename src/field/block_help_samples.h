#pragma once
// The animated sample blocks of the help page about blocks (CBlockField::RenderHelpSamples).

// The three animation values of the samples. They live for the whole program, not per block:
// leaving the page and coming back goes on where it stopped.
struct CHelpSampleAnimation {
    float clock = 0.0f;  // t: seconds of samples drawn, turns the drop block and the generator
    float pulse = 1.0f;  // p: 0.75..1, the explosive blocks and the switches' second parts
    float pulseDirection = -1.0f;
    float piston = 0.0f;  // q: 0..1.5, the pushers' pistons
    float pistonDirection = 1.0f;

    // Moves t by dt, p at 0.375 a second and q at 5 a second, each turning at its bounds.
    void Advance(float dt);
};

extern CHelpSampleAnimation g_HelpSampleAnimation;
