#pragma once
// The playing field's materials, in the device's own form: diffuse, ambient, specular and
// emissive colours and the specular power.

#include <cstdint>

#include "platform/gfx/types.h"

namespace field {

// Diffuse and ambient from the colour, the given specular grey (alpha 0), no emission, power 100:
// the conversion the machine, the box blocks and the block materials share.
inline gfx::Material MaterialFromArgb(uint32_t argb, float specularGrey) {
    gfx::Material m;
    m.Diffuse = gfx::ColorValueFromArgb(argb);
    m.Ambient = m.Diffuse;
    m.Specular = gfx::ColorValue{specularGrey, specularGrey, specularGrey, 0.0f};
    m.Power = 100.0f;
    return m;
}

// The machine's colour-to-material conversion: diffuse = ambient = the colour, white specular,
// power 100.
inline gfx::Material ColourMaterial(uint32_t argb) {
    return MaterialFromArgb(argb, 1.0f);
}

}  // namespace field
