#include "platform/gfx/gl_device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/gfx/gl_drawable_size.h"
#include "platform/gfx/gl_shaders.h"
#include "platform/gfx/picture_fit.h"

namespace gfx {

namespace {

using gl::FixedUniforms;

SDL_Window* Sdl(void* w) {
    return static_cast<SDL_Window*>(w);
}

// GL objects owned by a resource; a resource that outlives the device leaves them to the
// context, which took them with it.
struct GlBufferResource final : BackendResource {
    GLuint name = 0;
    std::shared_ptr<bool> contextAlive;
    ~GlBufferResource() override {
        if (name != 0 && *contextAlive) glDeleteBuffers(1, &name);
    }
};

struct GlTextureResource final : BackendResource {
    GLuint name = 0;
    std::shared_ptr<bool> contextAlive;
    ~GlTextureResource() override {
        if (name != 0 && *contextAlive) glDeleteTextures(1, &name);
    }
};

GLenum BlendFactor(uint32_t b) {
    switch (static_cast<Blend>(b)) {
        case Blend::Zero:
            return GL_ZERO;
        case Blend::One:
            return GL_ONE;
        case Blend::SrcColor:
            return GL_SRC_COLOR;
        case Blend::InvSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case Blend::SrcAlpha:
            return GL_SRC_ALPHA;
        case Blend::InvSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case Blend::DestAlpha:
            return GL_DST_ALPHA;
        case Blend::InvDestAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case Blend::DestColor:
            return GL_DST_COLOR;
        case Blend::InvDestColor:
            return GL_ONE_MINUS_DST_COLOR;
        case Blend::SrcAlphaSat:
            return GL_SRC_ALPHA_SATURATE;
    }
    return GL_ONE;
}

GLenum CompareFunc(uint32_t c) {
    switch (static_cast<Cmp>(c)) {
        case Cmp::Never:
            return GL_NEVER;
        case Cmp::Less:
            return GL_LESS;
        case Cmp::Equal:
            return GL_EQUAL;
        case Cmp::LessEqual:
            return GL_LEQUAL;
        case Cmp::Greater:
            return GL_GREATER;
        case Cmp::NotEqual:
            return GL_NOTEQUAL;
        case Cmp::GreaterEqual:
            return GL_GEQUAL;
        case Cmp::Always:
            return GL_ALWAYS;
    }
    return GL_LEQUAL;
}

GLint AddressMode(uint32_t a) {
    switch (static_cast<TextureAddress>(a)) {
        case TextureAddress::Wrap:
            return GL_REPEAT;
        case TextureAddress::Mirror:
            return GL_MIRRORED_REPEAT;
        case TextureAddress::Clamp:
            return GL_CLAMP_TO_EDGE;
        case TextureAddress::Border:
            return GL_CLAMP_TO_BORDER;
    }
    return GL_REPEAT;
}

GLenum PrimitiveMode(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::PointList:
            return GL_POINTS;
        case PrimitiveType::LineList:
            return GL_LINES;
        case PrimitiveType::LineStrip:
            return GL_LINE_STRIP;
        case PrimitiveType::TriangleList:
            return GL_TRIANGLES;
        case PrimitiveType::TriangleStrip:
            return GL_TRIANGLE_STRIP;
        case PrimitiveType::TriangleFan:
            return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

void CopyMatrix(float* dst, const Matrix& m) {
    std::memcpy(dst, m.data(), sizeof(float) * 16);
}

void CopyColor(float* dst, const ColorValue& c) {
    dst[0] = c.r;
    dst[1] = c.g;
    dst[2] = c.b;
    dst[3] = c.a;
}

GLuint Compile(GLenum type, const char* source, std::string& log) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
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

struct GlDevice::Impl {
    SDL_Window* window = nullptr;
    bool ownsWindow = false;
    SDL_GLContext context = nullptr;
    std::shared_ptr<bool> contextAlive = std::make_shared<bool>(true);
    bool clipControl = false;
    bool anisotropy = false;
    GLuint program = 0;
    GLuint ubo = 0;
    GLuint vao = 0;
    GLuint sampler = 0;
    GLuint cornerBuffer = 0;
    GLuint streamVertices = 0;
    GLuint streamIndices = 0;
    GLuint fbo = 0;
    GLuint colorTarget = 0;
    GLuint depthTarget = 0;
    uint32_t width = 0, height = 0;
    FixedUniforms uniforms{};
    bool uniformsValid = false;
    // The attribute set-up last made: buffer, byte offset, format, stride, instancing.
    struct AttribKey {
        GLuint buffer = 0;
        uint32_t offset = 0, fvf = 0, stride = 0;
        bool instanced = false;
        bool operator==(const AttribKey&) const = default;
    } attribs;
    bool attribsValid = false;
    std::array<uint32_t, kSamplerStateCount> samplerState{};
    bool samplerValid = false;
    // The render states, primitive kind and viewport the GL state was last set from.
    struct RasterKey {
        std::array<uint32_t, kRenderStateCount> renderStates{};
        bool points = false;
        bool rhw = false;
        Viewport viewport;
        bool operator==(const RasterKey&) const = default;
    } raster;
    bool rasterValid = false;

    ~Impl() {
        if (context != nullptr) {
            SDL_GL_MakeCurrent(window, context);
            GLuint buffers[] = {ubo, cornerBuffer, streamVertices, streamIndices};
            glDeleteBuffers(4, buffers);
            glDeleteVertexArrays(1, &vao);
            glDeleteSamplers(1, &sampler);
            glDeleteProgram(program);
            DestroyTargets();
            SDL_GL_DeleteContext(context);
            *contextAlive = false;
        }
        if (ownsWindow && window != nullptr) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    void DestroyTargets() {
        if (fbo != 0) glDeleteFramebuffers(1, &fbo);
        if (colorTarget != 0) glDeleteRenderbuffers(1, &colorTarget);
        if (depthTarget != 0) glDeleteRenderbuffers(1, &depthTarget);
        fbo = colorTarget = depthTarget = 0;
    }

    bool CreateTargets(uint32_t w, uint32_t h) {
        DestroyTargets();
        width = w;
        height = h;
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colorTarget);
        glGenRenderbuffers(1, &depthTarget);
        glBindRenderbuffer(GL_RENDERBUFFER, colorTarget);
        // No alpha in the back buffer, as X8R8G8B8: destination alpha reads 1.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, static_cast<GLsizei>(w),
                              static_cast<GLsizei>(h));
        glBindRenderbuffer(GL_RENDERBUFFER, depthTarget);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(w),
                              static_cast<GLsizei>(h));
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorTarget);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthTarget);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return complete;
    }

    bool Init(std::string& error) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &ubo);
        glBindBuffer(GL_UNIFORM_BUFFER, ubo);
        glBufferData(GL_UNIFORM_BUFFER, sizeof(FixedUniforms), nullptr, GL_DYNAMIC_DRAW);
        glBindBufferBase(GL_UNIFORM_BUFFER, 0, ubo);
        glGenBuffers(1, &streamVertices);
        glGenBuffers(1, &streamIndices);
        glGenBuffers(1, &cornerBuffer);
        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glGenSamplers(1, &sampler);
        glBindSampler(0, sampler);

        std::string log;
        const GLuint vs = Compile(GL_VERTEX_SHADER, gl::kVertexShader, log);
        const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, gl::kFragmentShader, log) : 0;
        if (vs == 0 || fs == 0) {
            error = "the fixed-function shader does not compile: " + log;
            return false;
        }
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[4096];
            glGetProgramInfoLog(program, sizeof buf, nullptr, buf);
            error = std::string("the fixed-function shader does not link: ") + buf;
            return false;
        }
        glUseProgram(program);
        glUniformBlockBinding(program, glGetUniformBlockIndex(program, "Fixed"), 0);
        glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

        clipControl = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
        if (clipControl) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
        anisotropy = epoxy_gl_version() >= 46 ||
                     epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                     epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
        // Direct3D's flat shading takes the first vertex's colour.
        glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        return true;
    }

    GLuint BufferFor(const Resource& resource, GLenum target, const std::vector<uint8_t>& data) {
        auto& mutableResource = const_cast<Resource&>(resource);
        auto* gpu = dynamic_cast<GlBufferResource*>(mutableResource.backend.get());
        if (gpu == nullptr) {
            auto created = std::make_unique<GlBufferResource>();
            created->contextAlive = contextAlive;
            glGenBuffers(1, &created->name);
            gpu = created.get();
            mutableResource.backend = std::move(created);
            mutableResource.backendRevision = 0;
        }
        glBindBuffer(target, gpu->name);
        if (mutableResource.backendRevision != resource.Revision()) {
            glBufferData(target, static_cast<GLsizeiptr>(data.size()), data.data(),
                         GL_DYNAMIC_DRAW);
            mutableResource.backendRevision = resource.Revision();
        }
        return gpu->name;
    }

    void BindTexture(Texture* texture) {
        auto* gpu = dynamic_cast<GlTextureResource*>(texture->backend.get());
        if (gpu == nullptr) {
            auto created = std::make_unique<GlTextureResource>();
            created->contextAlive = contextAlive;
            glGenTextures(1, &created->name);
            gpu = created.get();
            texture->backend = std::move(created);
            texture->backendRevision = 0;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gpu->name);
        if (texture->backendRevision == texture->Revision()) return;
        const bool argb16 = texture->GetFormat() == Format::A4R4G4B4;
        for (uint32_t level = 0; level < texture->GetLevelCount(); ++level) {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), argb16 ? GL_RGBA4 : GL_RGBA8,
                         static_cast<GLsizei>(texture->LevelWidth(level)),
                         static_cast<GLsizei>(texture->LevelHeight(level)), 0, GL_BGRA,
                         argb16 ? GL_UNSIGNED_SHORT_4_4_4_4_REV : GL_UNSIGNED_INT_8_8_8_8_REV,
                         texture->LevelData(level).data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                        static_cast<GLint>(texture->GetLevelCount() - 1));
        // X8R8G8B8 has no alpha: it reads as 1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A,
                        texture->GetFormat() == Format::X8R8G8B8 ? GL_ONE : GL_ALPHA);
        texture->backendRevision = texture->Revision();
    }

    void ApplySampler(const std::array<uint32_t, kSamplerStateCount>& s) {
        if (samplerValid && s == samplerState) return;
        samplerState = s;
        samplerValid = true;
        auto get = [&s](SamplerState which) { return s[static_cast<int>(which)]; };
        auto linear = [](uint32_t f) {
            return static_cast<TextureFilter>(f) == TextureFilter::Linear ||
                   static_cast<TextureFilter>(f) == TextureFilter::Anisotropic;
        };
        const bool minLinear = linear(get(SamplerState::MinFilter));
        const auto mip = static_cast<TextureFilter>(get(SamplerState::MipFilter));
        GLint minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
        if (mip == TextureFilter::Point)
            minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (mip == TextureFilter::Linear || mip == TextureFilter::Anisotropic)
            minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                            linear(get(SamplerState::MagFilter)) ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(get(SamplerState::AddressU)));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(get(SamplerState::AddressV)));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, AddressMode(get(SamplerState::AddressW)));
        if (anisotropy) {
            const bool aniso = static_cast<TextureFilter>(get(SamplerState::MinFilter)) ==
                               TextureFilter::Anisotropic;
            const float level =
                aniso ? static_cast<float>(std::max(1u, get(SamplerState::MaxAnisotropy))) : 1.0f;
            glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, level);
        }
    }

    void SetupAttributes(const AttribKey& key, const DeviceState& state) {
        const VertexLayout l = LayoutOf(key.fvf);
        const GLsizei stride = static_cast<GLsizei>(key.stride);
        const GLuint divisor = key.instanced ? 1 : 0;
        auto pointer = [&](GLuint index, int offset, GLint size, GLenum type, bool normalized) {
            if (offset < 0) {
                glDisableVertexAttribArray(index);
                return;
            }
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(key.offset) +
                                                                static_cast<uintptr_t>(offset)));
            glVertexAttribDivisor(index, divisor);
        };
        glBindBuffer(GL_ARRAY_BUFFER, key.buffer);
        pointer(0, l.position, l.rhw ? 4 : 3, GL_FLOAT, false);
        pointer(1, l.normal, 3, GL_FLOAT, false);
        pointer(2, l.pointSize, 1, GL_FLOAT, false);
        pointer(3, l.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, true);
        pointer(4, l.specular, GL_BGRA, GL_UNSIGNED_BYTE, true);
        pointer(5, l.texCoord0, 2, GL_FLOAT, false);
        if (key.instanced) {
            glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
            glEnableVertexAttribArray(6);
            glVertexAttribPointer(6, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
            glVertexAttribDivisor(6, 0);
        } else {
            glDisableVertexAttribArray(6);
        }
        // What a vertex without a part reads.
        glVertexAttrib3f(1, 0.0f, 0.0f, 0.0f);
        glVertexAttrib1f(2, state.GetFloat(RenderState::PointSize));
        glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
        glVertexAttrib4f(4, 0.0f, 0.0f, 0.0f, 0.0f);
        glVertexAttrib2f(5, 0.0f, 0.0f);
        glVertexAttrib2f(6, 0.0f, 0.0f);
    }

    void ApplyRasterState(const DeviceState& s, bool points) {
        auto on = [&s](RenderState r) { return s.IsOn(r); };
        if (on(RenderState::ZEnable)) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(CompareFunc(s.Get(RenderState::ZFunc)));
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(on(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
        if (on(RenderState::AlphaBlendEnable)) {
            glEnable(GL_BLEND);
            glBlendFunc(BlendFactor(s.Get(RenderState::SrcBlend)),
                        BlendFactor(s.Get(RenderState::DestBlend)));
        } else {
            glDisable(GL_BLEND);
        }
        const auto cull = static_cast<Cull>(s.Get(RenderState::CullMode));
        if (points || cull == Cull::None) {
            glDisable(GL_CULL_FACE);
        } else {
            // The picture keeps Direct3D's orientation, so a face that appears clockwise is
            // clockwise in GL's window coordinates too.
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(cull == Cull::CCW ? GL_CW : GL_CCW);
        }
        const uint32_t mask = s.Get(RenderState::ColorWriteEnable);
        glColorMask((mask & 1) ? GL_TRUE : GL_FALSE, (mask & 2) ? GL_TRUE : GL_FALSE,
                    (mask & 4) ? GL_TRUE : GL_FALSE, (mask & 8) ? GL_TRUE : GL_FALSE);
        const auto fill = static_cast<FillMode>(s.Get(RenderState::FillMode));
        glPolygonMode(GL_FRONT_AND_BACK, points                        ? GL_FILL
                                         : fill == FillMode::Point     ? GL_POINT
                                         : fill == FillMode::Wireframe ? GL_LINE
                                                                       : GL_FILL);
    }

    void SetViewport(const Viewport& vp, bool wholeTarget) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(vp.X), static_cast<GLint>(height - vp.Y - vp.Height),
                  static_cast<GLsizei>(vp.Width), static_cast<GLsizei>(vp.Height));
        if (wholeTarget) {
            glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
            glDepthRange(0.0, 1.0);
        } else {
            glViewport(static_cast<GLint>(vp.X), static_cast<GLint>(height - vp.Y - vp.Height),
                       static_cast<GLsizei>(vp.Width), static_cast<GLsizei>(vp.Height));
            glDepthRange(vp.MinZ, vp.MaxZ);
        }
    }

    void FillUniforms(const DeviceState& s, const DrawCall& call, const VertexLayout& layout,
                      bool points, FixedUniforms& u) const {
        std::memset(&u, 0, sizeof u);
        const Matrix& world = s.Transform(TransformType::World);
        const Matrix& view = s.Transform(TransformType::View);
        const Matrix& proj = s.Transform(TransformType::Projection);
        const Matrix worldView = world * view;
        CopyMatrix(u.wvp, worldView * proj);
        CopyMatrix(u.worldView, worldView);
        Matrix inverse = math::MatrixIdentity();
        math::MatrixInverse(&inverse, nullptr, &worldView);
        Matrix normal;
        math::MatrixTranspose(&normal, &inverse);
        CopyMatrix(u.normalMatrix, normal);
        CopyMatrix(u.texMatrix, s.Transform(TransformType::Texture0));
        CopyColor(u.matDiffuse, s.material.Diffuse);
        CopyColor(u.matAmbient, s.material.Ambient);
        CopyColor(u.matSpecular, s.material.Specular);
        CopyColor(u.matEmissive, s.material.Emissive);
        u.misc[0] = s.material.Power;
        u.misc[1] = clipControl ? 0.0f : 1.0f;

        const bool lighting = s.IsOn(RenderState::Lighting) && !layout.rhw;
        u.light[0] = lighting ? 1 : 0;
        u.light[2] = s.IsOn(RenderState::NormalizeNormals) ? 1 : 0;
        u.light[3] = s.IsOn(RenderState::LocalViewer) ? 1 : 0;
        for (int i = 0; i < kMaxLights; ++i) {
            if (!s.lightEnabled[i] || !s.lightSet[i]) continue;
            const Light& l = s.lights[i];
            u.light[1] = 1;
            CopyColor(u.lightDiffuse, l.Diffuse);
            CopyColor(u.lightSpecular, l.Specular);
            CopyColor(u.lightAmbient, l.Ambient);
            if (l.Type == LightType::Directional) {
                Vec3 d;
                math::Vec3TransformNormal(&d, &l.Direction, &view);
                d = math::Normalize(d);
                u.lightPos[0] = -d.x;
                u.lightPos[1] = -d.y;
                u.lightPos[2] = -d.z;
                u.lightPos[3] = 0.0f;
                u.lightAtten[3] = 1e30f;
            } else {
                Vec3 p;
                math::Vec3TransformCoord(&p, &l.Position, &view);
                u.lightPos[0] = p.x;
                u.lightPos[1] = p.y;
                u.lightPos[2] = p.z;
                u.lightPos[3] = 1.0f;
                u.lightAtten[3] = l.Range;
            }
            u.lightAtten[0] = l.Attenuation0;
            u.lightAtten[1] = l.Attenuation1;
            u.lightAtten[2] = l.Attenuation2;
            break;
        }
        CopyColor(u.globalAmbient, ColorValueFromArgb(s.Get(RenderState::Ambient)));
        CopyColor(u.textureFactor, ColorValueFromArgb(s.Get(RenderState::TextureFactor)));

        // Material colour sources: a vertex colour only when the vertex has it.
        auto source = [&](RenderState which) {
            if (!s.IsOn(RenderState::ColorVertex)) return 0;
            const auto src = static_cast<MaterialSource>(s.Get(which));
            if (src == MaterialSource::Color1 && layout.diffuse >= 0) return 1;
            if (src == MaterialSource::Color2 && layout.specular >= 0) return 2;
            return 0;
        };
        u.sources[0] = source(RenderState::DiffuseMaterialSource);
        u.sources[1] = source(RenderState::AmbientMaterialSource);
        u.sources[2] = source(RenderState::SpecularMaterialSource);
        u.sources[3] = source(RenderState::EmissiveMaterialSource);

        u.geometry[0] = layout.rhw ? 1 : 0;
        u.geometry[1] =
            static_cast<TextureTransformFlags>(s.Get(
                0, TextureStageState::TextureTransformFlags)) != TextureTransformFlags::Disable
                ? 1
                : 0;
        u.geometry[2] = points ? 1 : 0;
        u.geometry[3] = s.IsOn(RenderState::PointScaleEnable) ? 1 : 0;
        u.pointSize[0] = s.GetFloat(RenderState::PointSize);
        u.pointSize[1] = s.GetFloat(RenderState::PointSizeMin);
        u.pointSize[2] = std::max(s.GetFloat(RenderState::PointSizeMax), u.pointSize[1]);
        u.pointScale[0] = s.GetFloat(RenderState::PointScaleA);
        u.pointScale[1] = s.GetFloat(RenderState::PointScaleB);
        u.pointScale[2] = s.GetFloat(RenderState::PointScaleC);
        if (layout.rhw) {
            u.viewport[0] = static_cast<float>(width);
            u.viewport[1] = static_cast<float>(height);
        } else {
            u.viewport[0] = static_cast<float>(s.viewport.Width);
            u.viewport[1] = static_cast<float>(s.viewport.Height);
        }

        u.stageA[0] = s.IsOn(RenderState::PointSpriteEnable) ? 1 : 0;
        u.stageA[1] = static_cast<int32_t>(s.Get(0, TextureStageState::ColorOp));
        u.stageA[2] = static_cast<int32_t>(s.Get(0, TextureStageState::ColorArg1));
        u.stageA[3] = static_cast<int32_t>(s.Get(0, TextureStageState::ColorArg2));
        u.stageB[0] = static_cast<int32_t>(s.Get(0, TextureStageState::AlphaOp));
        u.stageB[1] = static_cast<int32_t>(s.Get(0, TextureStageState::AlphaArg1));
        u.stageB[2] = static_cast<int32_t>(s.Get(0, TextureStageState::AlphaArg2));
        u.stageB[3] = s.textures[0] != nullptr ? 1 : 0;
        u.pixel[0] = s.IsOn(RenderState::SpecularEnable) ? 1 : 0;
        u.pixel[1] = s.IsOn(RenderState::AlphaTestEnable) ? 1 : 0;
        u.pixel[2] = static_cast<int32_t>(s.Get(RenderState::AlphaFunc));
        u.pixel[3] = static_cast<int32_t>(s.Get(RenderState::AlphaRef) & 0xFF);
        u.shading[0] =
            static_cast<ShadeMode>(s.Get(RenderState::ShadeMode)) == ShadeMode::Flat ? 1 : 0;
        (void)call;
    }
};

GlDevice::GlDevice() : m_Impl(std::make_unique<Impl>()) {}

GlDevice::~GlDevice() {
    // Resources may outlive the device; their GL names go with the context.
    m_Impl.reset();
}

std::unique_ptr<GlDevice> GlDevice::Create(void* sdlWindow, const PresentParameters& params,
                                           std::string* error) {
    auto fail = [error](const std::string& message) -> std::unique_ptr<GlDevice> {
        if (error != nullptr) *error = message;
        return nullptr;
    };
    if (sdlWindow == nullptr) return fail("no window to draw in");
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0)
        return fail("the back buffer has no size");
    std::unique_ptr<GlDevice> device(new GlDevice);
    Impl& impl = *device->m_Impl;
    impl.window = Sdl(sdlWindow);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    impl.context = SDL_GL_CreateContext(impl.window);
    if (impl.context == nullptr)
        return fail(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(impl.window, impl.context);
    std::string message;
    if (!impl.Init(message)) return fail(message);
    GLint maxSize = 4096;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    DeviceCaps caps;
    caps.MaxTextureWidth = caps.MaxTextureHeight = static_cast<uint32_t>(maxSize);
    if (!Succeeded(device->DoReset(params))) return fail("the back buffer cannot be made");
    device->InitState(params, caps);
    return device;
}

std::unique_ptr<GlDevice> GlDevice::CreateOffscreen(uint32_t width, uint32_t height,
                                                    std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error != nullptr) *error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow("zephyrlode2 offscreen", 0, 0, 64, 64,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        if (error != nullptr) *error = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    PresentParameters params;
    params.BackBufferWidth = width;
    params.BackBufferHeight = height;
    params.BackBufferFormat = Format::X8R8G8B8;
    params.Windowed = true;
    params.EnableAutoDepthStencil = true;
    params.AutoDepthStencilFormat = Format::D16;
    params.PresentationInterval = PresentInterval::Immediate;
    auto device = Create(window, params, error);
    if (device == nullptr) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    device->m_Impl->ownsWindow = true;
    return device;
}

std::string GlDevice::RendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name != nullptr ? name : "";
}

void GlDevice::Finish() {
    glFinish();
}

Result GlDevice::DoReset(const PresentParameters& params) {
    Impl& impl = *m_Impl;
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0) return Result::InvalidCall;
    if (!impl.ownsWindow) {
        if (!WindowManagerRuns(impl.window)) {
            // Nobody would grant a fullscreen request (and SDL would believe it granted):
            // full screen is the window itself covering the display, the back buffer scaled
            // into it. A window gets its size and place from the caller.
            if (!params.Windowed) {
                SDL_Rect bounds{};
                SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(impl.window)), &bounds);
                SDL_SetWindowPosition(impl.window, bounds.x, bounds.y);
                SDL_SetWindowSize(impl.window, bounds.w, bounds.h);
            }
        } else if (params.Windowed) {
            SDL_SetWindowFullscreen(impl.window, 0);
        } else {
            // The display's own mode of that size when there is one, else the desktop with
            // the back buffer scaled into it.
            const int display = std::max(0, SDL_GetWindowDisplayIndex(impl.window));
            SDL_DisplayMode wanted{};
            wanted.w = static_cast<int>(params.BackBufferWidth);
            wanted.h = static_cast<int>(params.BackBufferHeight);
            SDL_DisplayMode closest{};
            const bool exact = SDL_GetClosestDisplayMode(display, &wanted, &closest) != nullptr &&
                               closest.w == wanted.w && closest.h == wanted.h;
            if (exact) {
                SDL_SetWindowDisplayMode(impl.window, &closest);
                SDL_SetWindowFullscreen(impl.window, SDL_WINDOW_FULLSCREEN);
            } else {
                SDL_SetWindowFullscreen(impl.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            }
        }
    }
    SDL_GL_SetSwapInterval(params.PresentationInterval == PresentInterval::Immediate ? 0 : 1);
    if (!impl.CreateTargets(params.BackBufferWidth, params.BackBufferHeight)) return Result::Fail;
    impl.uniformsValid = false;
    impl.rasterValid = false;
    impl.samplerValid = false;
    impl.attribsValid = false;
    return Result::Ok;
}

Result GlDevice::Present() {
    Impl& impl = *m_Impl;
    impl.rasterValid = false;
    int dw = 0, dh = 0;
    WindowDrawableSize(impl.window, dw, dh);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Into the window as it really is, every frame: its size may change at any time.
    const PictureRect fit = FitPicture(impl.width, impl.height, dw, dh);
    if (fit.width > 0) {
        // Only a picture of another aspect leaves bars to clear.
        if (fit.width != dw || fit.height != dh) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        const bool sameSize = fit.width == static_cast<int>(impl.width) &&
                              fit.height == static_cast<int>(impl.height);
        const int y = dh - fit.y - fit.height;  // GL counts rows from the bottom
        glBindFramebuffer(GL_READ_FRAMEBUFFER, impl.fbo);
        glBlitFramebuffer(0, 0, static_cast<GLint>(impl.width), static_cast<GLint>(impl.height),
                          fit.x, y, fit.x + fit.width, y + fit.height, GL_COLOR_BUFFER_BIT,
                          sameSize ? GL_NEAREST : GL_LINEAR);
    }
    SDL_GL_SwapWindow(impl.window);
    glBindFramebuffer(GL_FRAMEBUFFER, impl.fbo);
    return Result::Ok;
}

bool GlDevice::ReadBackBuffer(std::vector<uint32_t>& argb, uint32_t& width, uint32_t& height) {
    Impl& impl = *m_Impl;
    width = impl.width;
    height = impl.height;
    std::vector<uint32_t> rows(size_t{width} * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl.fbo);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    argb.resize(rows.size());
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(&argb[size_t{y} * width], &rows[size_t{height - 1 - y} * width],
                    width * sizeof(uint32_t));
    }
    return true;
}

void GlDevice::DoClear(uint32_t flags, Color color, float z, const Viewport& area) {
    Impl& impl = *m_Impl;
    impl.rasterValid = false;  // the clear changes masks, scissor and viewport
    glBindFramebuffer(GL_FRAMEBUFFER, impl.fbo);
    impl.SetViewport(area, false);
    GLbitfield bits = 0;
    if (flags & ClearFlags::Target) {
        const ColorValue c = ColorValueFromArgb(color);
        glClearColor(c.r, c.g, c.b, c.a);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & ClearFlags::ZBuffer) {
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(bits);
}

void GlDevice::DoDraw(const DrawCall& call) {
    Impl& impl = *m_Impl;
    const DeviceState& s = State();
    const VertexLayout layout = LayoutOf(call.fvf);
    const bool points = call.type == PrimitiveType::PointList;
    glBindFramebuffer(GL_FRAMEBUFFER, impl.fbo);

    FixedUniforms u;
    impl.FillUniforms(s, call, layout, points, u);
    if (!impl.uniformsValid || std::memcmp(&u, &impl.uniforms, sizeof u) != 0) {
        impl.uniforms = u;
        impl.uniformsValid = true;
        glBindBuffer(GL_UNIFORM_BUFFER, impl.ubo);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof u, &u);
    }
    const Impl::RasterKey raster{s.renderStates, points, layout.rhw, s.viewport};
    if (!impl.rasterValid || !(raster == impl.raster)) {
        impl.ApplyRasterState(s, points);
        impl.SetViewport(s.viewport, layout.rhw);
        impl.raster = raster;
        impl.rasterValid = true;
    }
    if (Texture* texture = s.textures[0]) {
        impl.BindTexture(texture);
        impl.ApplySampler(s.samplerStates[0]);
    }

    // Vertices: the vertex buffer kept on the GPU, or this draw's bytes streamed.
    Impl::AttribKey key;
    key.fvf = call.fvf;
    key.stride = call.stride;
    key.instanced = points;
    if (call.vertexBuffer != nullptr) {
        key.buffer = impl.BufferFor(*call.vertexBuffer, GL_ARRAY_BUFFER, call.vertexBuffer->Data());
        key.offset = call.vertexByteOffset;
    } else {
        key.buffer = impl.streamVertices;
        glBindBuffer(GL_ARRAY_BUFFER, impl.streamVertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(size_t{call.vertexCount} * call.stride), call.vertices,
                     GL_STREAM_DRAW);
        key.offset = 0;
    }
    // Attributes without data read constants that depend on state (the point size).
    if (!impl.attribsValid || !(key == impl.attribs) || layout.pointSize < 0) {
        impl.SetupAttributes(key, s);
        impl.attribs = key;
        impl.attribsValid = true;
    }

    if (points) {
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(call.vertexCount));
        return;
    }
    const GLenum mode = PrimitiveMode(call.type);
    if (call.indices == nullptr) {
        glDrawArrays(mode, 0, static_cast<GLsizei>(call.vertexCount));
        return;
    }
    uintptr_t indexOffset = 0;
    if (call.indexBuffer != nullptr) {
        impl.BufferFor(*call.indexBuffer, GL_ELEMENT_ARRAY_BUFFER, call.indexBuffer->Data());
        indexOffset = call.indexByteOffset;
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl.streamIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(size_t{call.indexCount} * call.indexSize),
                     call.indices, GL_STREAM_DRAW);
    }
    glDrawElements(mode, static_cast<GLsizei>(call.indexCount),
                   call.indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(indexOffset));
}

}  // namespace gfx
