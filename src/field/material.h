#pragma once
// The fixed-function material the block drawing hands to the device: diffuse, ambient, specular
// and emissive colours (r, g, b, a) and the specular power, in the device's order.

#include <cstdint>

namespace field {

struct ColourValue {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    bool operator==(const ColourValue&) const = default;
};

struct Material {
    ColourValue diffuse;
    ColourValue ambient;
    ColourValue specular;
    ColourValue emissive;
    float power = 0.0f;
    bool operator==(const Material&) const = default;
};

// The colour's four channels divided by 255.
inline ColourValue ColourFromArgb(uint32_t argb) {
    return ColourValue{static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                       static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                       static_cast<float>(argb & 0xFF) / 255.0f,
                       static_cast<float>((argb >> 24) & 0xFF) / 255.0f};
}

// Diffuse and ambient from the colour, the given specular grey (alpha 0), no emission, power 100:
// the conversion the machine, the box blocks and the block materials share.
inline Material MaterialFromArgb(uint32_t argb, float specularGrey) {
    Material m;
    m.diffuse = ColourFromArgb(argb);
    m.ambient = m.diffuse;
    m.specular = ColourValue{specularGrey, specularGrey, specularGrey, 0.0f};
    m.power = 100.0f;
    return m;
}

}  // namespace field
