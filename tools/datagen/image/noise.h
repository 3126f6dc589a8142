#pragma once
// Seeded, tileable noise and a small random generator: the same seed always gives the same
// picture. Coordinates are in lattice cells; a period p > 0 makes the noise repeat every p
// cells, so a texture of p cells tiles seamlessly (0 leaves it unbounded).

#include <cstdint>

namespace datagen::image {

uint32_t Hash(int x, int y, uint32_t seed);
float HashUnit(int x, int y, uint32_t seed);  // 0..1

float ValueNoise(float x, float y, int period, uint32_t seed);   // 0..1
float PerlinNoise(float x, float y, int period, uint32_t seed);  // about -1..1
// Octaves of Perlin noise, each at twice the frequency (and period) of the one before, scaled
// by gain; mapped to about 0..1.
float Fbm(float x, float y, int octaves, int period, uint32_t seed, float gain = 0.5f);
// Distance to the nearest of one random point per cell (Worley F1), about 0..1.
float CellNoise(float x, float y, int period, uint32_t seed);

class Random {
public:
    explicit Random(uint32_t seed) : m_State(seed * 2654435761u + 0x9E3779B9u) {
        if (m_State == 0) m_State = 1;  // xorshift would stay at 0
    }
    uint32_t Next();
    float Uniform();                     // 0..1
    float Range(float low, float high);  // low..high
    int Int(int n);                      // 0..n-1

private:
    uint32_t m_State;
};

}  // namespace datagen::image
