#pragma once
// Building one fixed-function program variant on the current GL context.

#include <epoxy/gl.h>

#include <string>

#include "platform/gfx/gl_shaders.h"

namespace gfx::gl {

// The linked program of `key`'s variant, its "Fixed" block on binding 0; 0 with `error` set
// when it does not build.
GLuint BuildProgram(const ShaderKey& key, std::string& error);

}  // namespace gfx::gl
