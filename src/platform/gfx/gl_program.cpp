/*
 * Compiles the two generated stages of a key and links them into a program, deleting every
 * intermediate object on failure and returning 0 with the driver's log in the caller's error text.
 */
#include "platform/gfx/gl_program.h"

namespace gfx::gl {

namespace {

// Returns 0 on failure, a name GL never gives a shader; `log` is written only then.
GLuint Compile(GLenum type, const std::string& source, std::string& log) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        glGetShaderInfoLog(shader, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(const ShaderKey& key, std::string& error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, VertexShaderSource(key), log);
    // The fragment stage is not tried after a vertex failure, so `log` keeps the vertex stage's
    // message.
    const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, FragmentShaderSource(key), log) : 0;
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        error = "the fixed-function shader does not compile: " + log;
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL frees it once the program is deleted too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        glGetProgramInfoLog(program, sizeof buf, nullptr, buf);
        error = std::string("the fixed-function shader does not link: ") + buf;
        glDeleteProgram(program);
        return 0;
    }
    // A variant may read nothing of the block. The sampler reads unit 0 (the default).
    const GLuint fixed = glGetUniformBlockIndex(program, "Fixed");
    if (fixed != GL_INVALID_INDEX) glUniformBlockBinding(program, fixed, 0);
    return program;
}

}  // namespace gfx::gl
