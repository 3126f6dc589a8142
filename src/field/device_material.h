#pragma once
// The playing field's materials as the device takes them.

#include <cstdint>

#include "field/material.h"
#include "platform/gfx/types.h"

namespace field {

inline gfx::ColorValue ToDeviceColour(const ColourValue& c) {
    return gfx::ColorValue{c.r, c.g, c.b, c.a};
}

inline gfx::Material ToDeviceMaterial(const Material& m) {
    gfx::Material out;
    out.Diffuse = ToDeviceColour(m.diffuse);
    out.Ambient = ToDeviceColour(m.ambient);
    out.Specular = ToDeviceColour(m.specular);
    out.Emissive = ToDeviceColour(m.emissive);
    out.Power = m.power;
    return out;
}

// The machine's colour-to-material conversion: diffuse = ambient = the colour, white specular,
// power 100.
inline gfx::Material ColourMaterial(uint32_t argb) {
    return ToDeviceMaterial(MaterialFromArgb(argb, 1.0f));
}

}  // namespace field
