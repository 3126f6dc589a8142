#pragma once
// The fixed-function emulation program's sources and the layout of its uniform block.

#include <cstdint>

namespace gfx::gl {

// std140 layout of the "Fixed" uniform block; every member is a vec4, ivec4 or mat4.
struct alignas(16) FixedUniforms {
    float wvp[16];
    float worldView[16];
    float normalMatrix[16];
    float texMatrix[16];
    float matDiffuse[4], matAmbient[4], matSpecular[4], matEmissive[4];
    float lightDiffuse[4], lightSpecular[4], lightAmbient[4];
    float lightPos[4];    // camera space; w 1: a point light at xyz, w 0: xyz towards the light
    float lightAtten[4];  // A0, A1, A2, range
    float globalAmbient[4];
    float textureFactor[4];
    float pointSize[4];   // size state, min, max, -
    float pointScale[4];  // A, B, C, -
    float viewport[4];    // width, height in pixels (of the GL viewport), -, -
    float misc[4];        // power, remap z to -w..w, -, -
    int32_t light[4];     // lighting, a light is on, normalise normals, local viewer
    int32_t sources[4];  // diffuse, ambient, specular, emissive: 0 material, 1 colour 1, 2 colour 2
    int32_t geometry[4];  // rhw, texture transform, point mode, point scale
    int32_t stageA[4];    // point sprite, colour op, colour arg 1, colour arg 2
    int32_t stageB[4];    // alpha op, alpha arg 1, alpha arg 2, has texture
    int32_t pixel[4];     // specular enable, alpha test, alpha func, alpha ref
    int32_t shading[4];   // flat, -, -, -
};

extern const char* const kVertexShader;
extern const char* const kFragmentShader;

}  // namespace gfx::gl
