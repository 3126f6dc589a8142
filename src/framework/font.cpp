#include "framework/font.h"

#include <cmath>

namespace {
void Normalise(std::array<float, 3>& v) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0f) {
        for (float& c : v)
            c /= length;
    }
}
}  // namespace

void CFont::PingPong(float& speed, float low, float high, float rate, float& value, float step) {
    value += rate * speed * step;
    if (value > high) {
        value = high;
        speed = -speed;
    } else if (value < low) {
        value = low;
        speed = -speed;
    }
}

void CFont::BounceStep(float amplitude, int total, int& left, std::array<float, 3>& direction,
                       float pullX, float pullY, float pullZ, float strength, float& height,
                       float step) {
    if (left <= 0 || total == 0) return;
    const float speed = amplitude * static_cast<float>(left) / static_cast<float>(total);
    if (direction[2] < 1.0f) {
        direction[0] += pullX * strength * step;
        direction[1] += pullY * strength * step;
        direction[2] += pullZ * strength * step;
    }
    if (std::fabs(direction[2]) > 1.0f) Normalise(direction);
    height -= step * speed * direction[2];
    if (height < 0.0f) {
        height = 0.0f;
        --left;
        direction[2] = -direction[2];
        Normalise(direction);
    }
}
