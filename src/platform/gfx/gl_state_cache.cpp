/*
 * Stands between the device and GL and drops calls that would set a value already in force. Each
 * setter compares its argument with the remembered one, returns when they match, and otherwise
 * records the new value and passes it on. Unknown values are held as something no valid call uses,
 * or behind a flag, so the first call after a reset gets through. The record is only right while
 * GL state is changed through here or the record is reset afterwards.
 */
#include "platform/gfx/gl_state_cache.h"

namespace gfx::gl {

// Without this, a texture 5 that was deleted and whose name GL handed out again would look bound,
// and BindTexture(5) would be skipped. Program and framebuffer stay remembered.
void StateCache::ForgetBindings() {
    m_ArrayBuffer = m_ElementBuffer = m_UniformBuffer = kUnknown;
    m_Texture = kUnknown;
}

void StateCache::UseProgram(GLuint program) {
    if (program == m_Program) return;
    m_Program = program;
    glUseProgram(program);
}

void StateCache::BindFramebuffer(GLuint framebuffer) {
    if (framebuffer == m_Framebuffer) return;
    m_Framebuffer = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void StateCache::BindBuffer(GLenum target, GLuint buffer) {
    // A reference, so the assignment below updates the slot itself. Any target but the first two
    // uses the uniform slot. GL keeps the element buffer binding in the vertex array object, so
    // binding another such object makes that slot stale.
    GLuint& bound = target == GL_ARRAY_BUFFER           ? m_ArrayBuffer
                    : target == GL_ELEMENT_ARRAY_BUFFER ? m_ElementBuffer
                                                        : m_UniformBuffer;
    if (buffer == bound) return;
    bound = buffer;
    glBindBuffer(target, buffer);
}

// GL binds to the active texture unit, so the record holds only while that unit stays the same.
void StateCache::BindTexture(GLuint texture) {
    if (texture == m_Texture) return;
    m_Texture = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}

int StateCache::CapabilityIndex(GLenum capability) {
    switch (capability) {
        case GL_DEPTH_TEST:
            return 0;
        case GL_BLEND:
            return 1;
        case GL_CULL_FACE:
            return 2;
        default:
            return 3;  // GL_SCISSOR_TEST
    }
}

void StateCache::Enable(GLenum capability, bool on) {
    int& state = m_Enabled[static_cast<size_t>(CapabilityIndex(capability))];
    // The unknown state, -1, equals neither 0 nor 1, so both on and off get through at first.
    if (state == (on ? 1 : 0)) return;
    state = on ? 1 : 0;
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

void StateCache::DepthFunc(GLenum func) {
    if (func == m_DepthFunc) return;
    m_DepthFunc = func;
    glDepthFunc(func);
}

void StateCache::DepthMask(bool on) {
    if (m_DepthMask == (on ? 1 : 0)) return;
    m_DepthMask = on ? 1 : 0;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void StateCache::BlendFunc(GLenum src, GLenum dst) {
    // The factors are set as a pair, so a change in one sends both.
    if (src == m_BlendSrc && dst == m_BlendDst) return;
    m_BlendSrc = src;
    m_BlendDst = dst;
    glBlendFunc(src, dst);
}

void StateCache::FrontFace(GLenum mode) {
    if (mode == m_FrontFace) return;
    m_FrontFace = mode;
    glFrontFace(mode);
}

void StateCache::ColorMask(std::array<bool, 4> mask) {
    // One bit per channel: red and alpha alone give 1 | 8 = 9. Masks run from 0 to 15, so the
    // initial -1 matches none.
    const int bits = (mask[0] ? 1 : 0) | (mask[1] ? 2 : 0) | (mask[2] ? 4 : 0) | (mask[3] ? 8 : 0);
    if (bits == m_ColorMask) return;
    m_ColorMask = bits;
    glColorMask(mask[0] ? GL_TRUE : GL_FALSE, mask[1] ? GL_TRUE : GL_FALSE,
                mask[2] ? GL_TRUE : GL_FALSE, mask[3] ? GL_TRUE : GL_FALSE);
}

void StateCache::PolygonMode(GLenum mode) {
    if (mode == m_PolygonMode) return;
    m_PolygonMode = mode;
    // The core profile accepts no other face argument.
    glPolygonMode(GL_FRONT_AND_BACK, mode);
}

void StateCache::Viewport(std::array<GLint, 4> rect) {
    // The initial width and height of -1 are sizes GL rejects, so no valid rectangle matches them.
    if (rect == m_Viewport) return;
    m_Viewport = rect;
    glViewport(rect[0], rect[1], rect[2], rect[3]);
}

void StateCache::Scissor(std::array<GLint, 4> rect) {
    if (rect == m_Scissor) return;
    m_Scissor = rect;
    glScissor(rect[0], rect[1], rect[2], rect[3]);
}

void StateCache::DepthRange(float nearZ, float farZ) {
    // Any float may be a real value here, so a flag marks the unknown state: without it a first
    // DepthRange(0, 0) would match the initial zeros and be lost.
    if (m_DepthRangeKnown && nearZ == m_Near && farZ == m_Far) return;
    m_DepthRangeKnown = true;
    m_Near = nearZ;
    m_Far = farZ;
    glDepthRange(nearZ, farZ);
}

void StateCache::ClearColor(std::array<float, 4> color) {
    // The flag again: a first clear colour of all zeros equals the initial array.
    if (m_ClearColorKnown && color == m_ClearColor) return;
    m_ClearColorKnown = true;
    m_ClearColor = color;
    glClearColor(color[0], color[1], color[2], color[3]);
}

void StateCache::ClearDepth(float z) {
    if (m_ClearDepthKnown && z == m_ClearDepth) return;
    m_ClearDepthKnown = true;
    m_ClearDepth = z;
    glClearDepth(z);
}

}  // namespace gfx::gl
