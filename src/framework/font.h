#pragma once
// The 2D drawing object (g_Font): bitmap text, sprites, UI animators, shadows and small helpers.
// So far the two value helpers the block and ball rules use; the drawing joins this class.

#include <array>

class CFont {
public:
    // value += rate x speed x step, turning at the bounds: above high the value becomes high,
    // below low it becomes low, and in both cases speed changes sign.
    static void PingPong(float& speed, float low, float high, float rate, float& value,
                         float step);
    // A height that falls to 0 and bounces `total` times, smaller each time: the direction is
    // pulled by (pullX, pullY, pullZ) x strength, and its z drives the height.
    static void BounceStep(float amplitude, int total, int& left, std::array<float, 3>& direction,
                           float pullX, float pullY, float pullZ, float strength, float& height,
                           float step);
};
