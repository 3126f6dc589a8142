#pragma once
// Draws that a software renderer can draw for less with exactly the same pixels: an alpha test
// that only drops what the blend would leave unchanged, and for screen-space draws (the
// sprite's, the menus') a blend that cannot change anything and texels filtered where they
// already lie on the pixel centres.
//
// - An alpha test that discards only fragments of alpha 0 discards nothing the blend would
//   change when the blend is SRCALPHA / INVSRCALPHA or SRCALPHA / ONE (a fragment whose alpha
//   is below half a step adds less than half a step), and when no depth is written: the test
//   goes, and with it the renderer's per-pixel discard.
// - Blending SRCALPHA / INVSRCALPHA of a fragment whose alpha is 1 gives the fragment itself,
//   and an alpha test that 255 passes keeps every fragment: with an opaque texture (every texel
//   of full alpha, no border to sample) and vertex colours of full alpha both are switched off.
// - Linear filtering that samples at texel centres gives the texel: where every filled
//   triangle maps texels one to one onto pixels, texel centres on pixel centres, with no mip
//   levels and no texture transform, the filter is point sampling.

#include "platform/gfx/device.h"

namespace gfx::gl {

// The state to draw `call` with in place of `state`, when a cheaper one gives the same pixels;
// false (and `cheaper` untouched) otherwise. `textureOpaque`: every texel the draw can sample
// of the bound texture has full alpha (those of every level when it samples mip levels).
bool CheaperDraw(const DeviceState& state, const DrawCall& call, bool textureOpaque,
                 DeviceState& cheaper);

}  // namespace gfx::gl
