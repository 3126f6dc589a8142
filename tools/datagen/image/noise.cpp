/*
 * Builds repeatable noise from an integer hash: the value or gradient at each lattice point
 * depends only on its coordinates and the seed, so no tables are stored. The noise functions wrap
 * lattice coordinates before hashing, which makes opposite edges of a tile meet. Fbm sums Perlin
 * octaves, while Random is a separate sequential generator whose results depend on call order.
 */
#include "datagen/image/noise.h"

#include <cmath>

namespace datagen::image {

namespace {

int Wrap(int v, int period) {
    if (period <= 0) return v;
    // The remainder of a negative number is negative in C++, so cells left of the origin need the
    // shift: with period 4, -1 becomes 3.
    v %= period;
    return v < 0 ? v + period : v;
}

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

float Gradient(int ix, int iy, float dx, float dy, uint32_t seed) {
    const float angle = HashUnit(ix, iy, seed) * 6.2831853f;
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

}  // namespace

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x27D4EB2Du;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float HashUnit(int x, int y, uint32_t seed) {
    // Dropping 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(Hash(x, y, seed) >> 8) / 16777216.0f;
}

float ValueNoise(float x, float y, int period, uint32_t seed) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const float tx = Fade(x - fx);
    const float ty = Fade(y - fy);
    auto v = [&](int i, int j) { return HashUnit(Wrap(i, period), Wrap(j, period), seed); };
    return Mix(Mix(v(x0, y0), v(x0 + 1, y0), tx), Mix(v(x0, y0 + 1), v(x0 + 1, y0 + 1), tx), ty);
}

float PerlinNoise(float x, float y, int period, uint32_t seed) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const float dx = x - fx;
    const float dy = y - fy;
    auto g = [&](int i, int j, float ox, float oy) {
        return Gradient(Wrap(x0 + i, period), Wrap(y0 + j, period), dx - ox, dy - oy, seed);
    };
    const float tx = Fade(dx);
    const float ty = Fade(dy);
    // Unit gradients in two dimensions peak near 0.707, so 1.41 stretches the result to about
    // -1..1.
    return 1.41f *
           Mix(Mix(g(0, 0, 0, 0), g(1, 0, 1, 0), tx), Mix(g(0, 1, 0, 1), g(1, 1, 1, 1), tx), ty);
}

float Fbm(float x, float y, int octaves, int period, uint32_t seed, float gain) {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * PerlinNoise(x, y, period, seed + static_cast<uint32_t>(i) * 101u);
        norm += amplitude;
        amplitude *= gain;
        x *= 2.0f;
        y *= 2.0f;
        // The period doubles with the coordinates, so every octave still repeats over the same
        // stretch of the original x and y.
        period *= 2;
    }
    return 0.5f + 0.5f * sum / norm;
}

float CellNoise(float x, float y, int period, uint32_t seed) {
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    // Larger than any distance within the 3 by 3 cells, which is below 2.83.
    float best = 4.0f;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int gx = Wrap(cx + i, period);
            const int gy = Wrap(cy + j, period);
            // The hash takes the wrapped cell but the position keeps the unwrapped one, so
            // distances stay right across the tiling seam.
            const float px = static_cast<float>(cx + i) + HashUnit(gx, gy, seed);
            const float py = static_cast<float>(cy + j) + HashUnit(gx, gy, seed ^ 0x5bd1e995u);
            const float d = std::hypot(px - x, py - y);
            if (d < best) best = d;
        }
    }
    return best;
}

uint32_t Random::Next() {
    // xorshift32
    m_State ^= m_State << 13;
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
    return m_State;
}

float Random::Uniform() {
    return static_cast<float>(Next() >> 8) / 16777216.0f;
}

float Random::Range(float low, float high) {
    return low + (high - low) * Uniform();
}

int Random::Int(int n) {
    // A non-positive n returns 0 without advancing the state.
    return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n));
}

}  // namespace datagen::image
