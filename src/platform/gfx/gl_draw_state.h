#pragma once
// What the device state in force means to the fixed-function programs: the variant to draw
// with, the uniforms a batch of draws shares and the ones each draw (instance) has.

#include <cstdint>

#include "platform/gfx/device.h"
#include "platform/gfx/gl_shaders.h"

namespace gfx::gl {

// `remapDepth` when there is no clip control.
ShaderKey MakeShaderKey(const DeviceState& s, const VertexLayout& layout, bool points,
                        bool remapDepth);
// `targetWidth` x `targetHeight`: the back buffer, which screen-pixel vertices address.
void FillFixedUniforms(const DeviceState& s, const ShaderKey& key, uint32_t targetWidth,
                       uint32_t targetHeight, FixedUniforms& u);
// The matrices and material of the draw; only what `key`'s program reads.
void FillInstanceAttributes(const DeviceState& s, const ShaderKey& key, InstanceAttributes& u);

}  // namespace gfx::gl
