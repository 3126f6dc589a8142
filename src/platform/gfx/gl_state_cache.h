#pragma once
// The GL state the device last set, so a call that would change nothing is not made (each
// GL call costs on a software renderer, even one that changes nothing). Everything goes
// through here except code that sets state behind its back, which calls Invalidate after.

#include <epoxy/gl.h>

#include <array>

namespace gfx::gl {

class StateCache {
public:
    // Forgets every value: the next call of each kind is made.
    void Invalidate() { *this = StateCache{}; }
    // A buffer or texture name went away (GL unbinds it; the name may come back).
    void ForgetBindings();

    void UseProgram(GLuint program);
    void BindFramebuffer(GLuint framebuffer);
    // GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER or GL_UNIFORM_BUFFER.
    void BindBuffer(GLenum target, GLuint buffer);
    // A 2D texture on unit 0.
    void BindTexture(GLuint texture);

    // GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE or GL_SCISSOR_TEST.
    void Enable(GLenum capability, bool on);
    void DepthFunc(GLenum func);
    void DepthMask(bool on);
    void BlendFunc(GLenum src, GLenum dst);
    void FrontFace(GLenum mode);
    void ColorMask(std::array<bool, 4> mask);
    void PolygonMode(GLenum mode);
    void Viewport(std::array<GLint, 4> rect);
    void Scissor(std::array<GLint, 4> rect);
    void DepthRange(float nearZ, float farZ);
    void ClearColor(std::array<float, 4> color);
    void ClearDepth(float z);

private:
    static constexpr GLuint kUnknown = ~0u;
    static int CapabilityIndex(GLenum capability);

    GLuint m_Program = kUnknown;
    GLuint m_Framebuffer = kUnknown;
    GLuint m_ArrayBuffer = kUnknown, m_ElementBuffer = kUnknown, m_UniformBuffer = kUnknown;
    GLuint m_Texture = kUnknown;
    std::array<int, 4> m_Enabled{-1, -1, -1, -1};  // -1 unknown, 0 off, 1 on
    GLenum m_DepthFunc = kUnknown;
    int m_DepthMask = -1;
    GLenum m_BlendSrc = kUnknown, m_BlendDst = kUnknown;
    GLenum m_FrontFace = kUnknown;
    int m_ColorMask = -1;  // four bits
    GLenum m_PolygonMode = kUnknown;
    std::array<GLint, 4> m_Viewport{-1, -1, -1, -1};
    std::array<GLint, 4> m_Scissor{-1, -1, -1, -1};
    bool m_DepthRangeKnown = false;
    float m_Near = 0, m_Far = 0;
    bool m_ClearColorKnown = false;
    std::array<float, 4> m_ClearColor{};
    bool m_ClearDepthKnown = false;
    float m_ClearDepth = 0;
};

}  // namespace gfx::gl
