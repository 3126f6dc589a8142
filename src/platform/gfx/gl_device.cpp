#include "platform/gfx/gl_device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gfx/gl_draw_shortcut.h"
#include "platform/gfx/gl_draw_state.h"
#include "platform/gfx/gl_drawable_size.h"
#include "platform/gfx/gl_program.h"
#include "platform/gfx/gl_shaders.h"
#include "platform/gfx/gl_state_cache.h"
#include "platform/gfx/gl_texture_residency.h"
#include "platform/gfx/picture_fit.h"

namespace gfx {

namespace {

using gl::FixedUniforms;
using gl::InstanceAttributes;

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
    // Read through the copy target, which no draw binds.
    bool ReadBufferData(std::vector<uint8_t>& bytes) override {
        if (name == 0 || !*contextAlive) return false;
        GLint bound = 0;
        glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &bound);
        glBindBuffer(GL_COPY_READ_BUFFER, name);
        glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()),
                           bytes.data());
        glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(bound));
        return true;
    }
};

struct GlTextureResource final : BackendResource {
    GLuint name = 0;
    std::shared_ptr<bool> contextAlive;
    // How many levels from the top, as uploaded, have every texel of full alpha.
    uint32_t opaqueLevels = 0;
    // Levels uploaded: the top one alone while no draw has sampled the others.
    uint32_t levels = 0;
    ~GlTextureResource() override {
        if (name != 0 && *contextAlive) glDeleteTextures(1, &name);
    }
    // The texture's level read back, the binding of unit 0 left as it was.
    bool ReadTextureLevel(uint32_t level, Format format, std::vector<uint8_t>& texels) override {
        if (name == 0 || !*contextAlive || level >= levels) return false;
        GLint active = 0, bound = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, name);
        const bool argb16 = format == Format::A4R4G4B4;
        glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), GL_BGRA,
                      argb16 ? GL_UNSIGNED_SHORT_4_4_4_4_REV : GL_UNSIGNED_INT_8_8_8_8_REV,
                      texels.data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        glActiveTexture(static_cast<GLenum>(active));
        return true;
    }
};

// Render states hold raw numbers, so a value outside the enum can arrive here. Such a value leaves
// the switch and blends as One.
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

// A number that matches no comparison falls back to less-or-equal.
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

// An unknown mode repeats the texture, as Wrap does.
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

}  // namespace

struct GlDevice::Impl {
    SDL_Window* window = nullptr;
    bool ownsWindow = false;
    // On a hidden window of its own.
    bool offscreen = false;
    SDL_GLContext context = nullptr;
    std::shared_ptr<bool> contextAlive = std::make_shared<bool>(true);
    bool clipControl = false;
    bool anisotropy = false;
    gl::StateCache gl;
    // Program variants by their key's bits; 0 for one that did not build.
    std::unordered_map<uint64_t, GLuint> programs;
    GLuint ubo = 0;
    GLuint instanceVertices = 0;
    // Points read the first instance's attributes for every point (their own instances).
    bool instanceAttributesShared = false;
    GLuint vao = 0;
    GLuint sampler = 0;
    GLuint cornerBuffer = 0;
    GLuint streamVertices = 0;
    GLuint streamIndices = 0;
    // The framebuffer the frame is drawn into: 0 for the window's own back buffer, else
    // offscreenFbo.
    GLuint fbo = 0;
    // The offscreen back buffer, made when first needed.
    GLuint offscreenFbo = 0;
    GLuint colorTarget = 0;
    GLuint depthTarget = 0;
    uint32_t width = 0, height = 0;
    // The window's own framebuffer holds the back buffer's kind of pixels; never on the
    // offscreen device, whose window is hidden.
    bool windowPixelsFit = false;
    bool drawIntoWindow = true;
    // The window's drawable as GLX last told; asked again after an event of the window.
    int windowWidth = 0, windowHeight = 0;
    std::atomic<bool> windowSizeStale{true};
    uint32_t windowId = 0;
    bool watchingWindow = false;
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

    // Draws are queued while the next one differs only in its matrices and material: then
    // they go to GL as one instanced draw, in the order they came.
    struct BatchKey {
        uint64_t program = 0;
        RasterKey raster;
        const Texture* texture = nullptr;
        uint64_t textureRevision = 0;
        std::array<uint32_t, kSamplerStateCount> sampler{};
        const VertexBuffer* vertexBuffer = nullptr;
        uint64_t vertexRevision = 0;
        uint32_t vertexByteOffset = 0, vertexCount = 0, fvf = 0, stride = 0;
        const IndexBuffer* indexBuffer = nullptr;
        uint64_t indexRevision = 0;
        uint32_t indexByteOffset = 0, indexCount = 0, indexSize = 0;
        PrimitiveType type = PrimitiveType::TriangleList;
        bool operator==(const BatchKey&) const = default;
    };
    struct Batch {
        BatchKey key;
        FixedUniforms shared{};
        // Further draws may join (their vertices stay where they are until the batch is drawn).
        bool open = false;
        int count = 0;
        std::vector<InstanceAttributes> instances;
        // The GL draw.
        GLenum mode = GL_TRIANGLES;
        bool points = false;
        bool indexed = false;
        GLenum indexType = GL_UNSIGNED_SHORT;
        uintptr_t indexOffset = 0;
    } batch;
    bool batching = true;
    uint64_t glDraws = 0;
    // Draws go with a cheaper state of the same pixels where one exists (gl_draw_shortcut.h).
    bool shortcuts = true;
    DeviceState shortcutState;
    gl::TextureResidency residency;

    ~Impl() {
        if (watchingWindow) SDL_DelEventWatch(WatchWindowEvents, this);
        if (context != nullptr) {
            SDL_GL_MakeCurrent(window, context);
            GLuint buffers[] = {ubo, instanceVertices, cornerBuffer, streamVertices, streamIndices};
            glDeleteBuffers(5, buffers);
            glDeleteVertexArrays(1, &vao);
            glDeleteSamplers(1, &sampler);
            for (const auto& [bits, program] : programs)
                if (program != 0) glDeleteProgram(program);
            DestroyTargets();
            SDL_GL_DeleteContext(context);
            *contextAlive = false;
        }
        if (ownsWindow && window != nullptr) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    static int WatchWindowEvents(void* data, SDL_Event* event) {
        auto* self = static_cast<Impl*>(data);
        if (event->type == SDL_WINDOWEVENT && event->window.windowID == self->windowId)
            self->windowSizeStale = true;
        return 1;
    }

    // Whether the window's framebuffer can be the back buffer: 8-bit colour without alpha,
    // a 24-bit depth buffer, one sample (as the offscreen framebuffer).
    static bool WindowPixelsFit() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        auto get = [](GLenum attachment, GLenum what) {
            GLint value = -1;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, what, &value);
            return value;
        };
        GLint sampleBuffers = 0;
        glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
        return get(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
               get(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
               get(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8 &&
               get(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) == 0 &&
               get(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= 24 && sampleBuffers == 0;
    }

    void KnowWindowSize() {
        if (windowSizeStale.exchange(false)) WindowDrawableSize(window, windowWidth, windowHeight);
    }

    void DestroyTargets() {
        if (offscreenFbo != 0) glDeleteFramebuffers(1, &offscreenFbo);
        if (colorTarget != 0) glDeleteRenderbuffers(1, &colorTarget);
        if (depthTarget != 0) glDeleteRenderbuffers(1, &depthTarget);
        fbo = offscreenFbo = colorTarget = depthTarget = 0;
        gl.Invalidate();
    }

    bool CreateOffscreenTargets() {
        const auto w = static_cast<GLsizei>(width);
        const auto h = static_cast<GLsizei>(height);
        glGenFramebuffers(1, &offscreenFbo);
        glGenRenderbuffers(1, &colorTarget);
        glGenRenderbuffers(1, &depthTarget);
        glBindRenderbuffer(GL_RENDERBUFFER, colorTarget);
        // No alpha in the back buffer, as X8R8G8B8: destination alpha reads 1.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depthTarget);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, offscreenFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colorTarget);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthTarget);
        gl.Invalidate();
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // Chooses where the coming frames are drawn: into the window while it is the back
    // buffer's size, else into the offscreen framebuffer (made when first needed).
    bool ChooseTarget() {
        KnowWindowSize();
        const bool intoWindow = drawIntoWindow && windowPixelsFit &&
                                windowWidth == static_cast<int>(width) &&
                                windowHeight == static_cast<int>(height);
        if (intoWindow) {
            fbo = 0;
            return true;
        }
        if (offscreenFbo == 0 && !CreateOffscreenTargets()) {
            DestroyTargets();
            return false;
        }
        fbo = offscreenFbo;
        return true;
    }

    // A back buffer of the new size, cleared to black with the depth at its farthest.
    bool CreateTargets(uint32_t w, uint32_t h) {
        DestroyTargets();
        width = w;
        height = h;
        windowSizeStale = true;  // the reset may have changed the window
        if (!ChooseTarget()) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.Invalidate();
        return true;
    }

    bool Init(std::string& error) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &ubo);
        glBindBuffer(GL_UNIFORM_BUFFER, ubo);
        glBufferData(GL_UNIFORM_BUFFER, sizeof(FixedUniforms), nullptr, GL_DYNAMIC_DRAW);
        glBindBufferBase(GL_UNIFORM_BUFFER, 0, ubo);
        batch.instances.resize(kMaxBatchInstances);
        // The instance attributes stay pointed at their buffer; each batch refills it.
        glGenBuffers(1, &instanceVertices);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVertices);
        const InstanceAttributes none{};
        glBufferData(GL_ARRAY_BUFFER, sizeof none, &none, GL_STREAM_DRAW);
        for (int i = 0; i < gl::kInstanceAttributeCount; ++i) {
            const auto index = static_cast<GLuint>(gl::kFirstInstanceAttribute + i);
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceAttributes),
                                  reinterpret_cast<const void*>(uintptr_t{16} * i));
            glVertexAttribDivisor(index, 1);
        }
        glGenBuffers(1, &streamVertices);
        glGenBuffers(1, &streamIndices);
        glGenBuffers(1, &cornerBuffer);
        const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glGenSamplers(1, &sampler);
        glBindSampler(0, sampler);

        clipControl = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
        if (clipControl) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
        anisotropy = epoxy_gl_version() >= 46 ||
                     epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                     epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
        // Direct3D's flat shading takes the first vertex's colour.
        glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.Invalidate();

        // The program of the default states proves the sources build here; the other
        // variants are built when first drawn with.
        gl::ShaderKey defaults;
        defaults.lighting = true;
        defaults.remapDepth = !clipControl;
        const GLuint program = gl::BuildProgram(defaults, error);
        if (program == 0) return false;
        programs.emplace(defaults.Bits(), program);
        return true;
    }

    static constexpr int kMaxBatchInstances = 1024;

    GLuint ProgramFor(const gl::ShaderKey& key) {
        const uint64_t bits = key.Bits();
        if (auto found = programs.find(bits); found != programs.end()) return found->second;
        std::string error;
        const GLuint program = gl::BuildProgram(key, error);
        if (program == 0) std::fprintf(stderr, "zephyrlode2: %s\n", error.c_str());
        programs.emplace(bits, program);
        return program;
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
        gl.BindBuffer(target, gpu->name);
        if (mutableResource.backendRevision != resource.Revision()) {
            // Vertices kept only in their source are written again first.
            auto* vertices = dynamic_cast<VertexBuffer*>(&mutableResource);
            if (vertices != nullptr) vertices->EnsureData();
            const std::vector<uint8_t>& bytes = vertices != nullptr ? vertices->Data() : data;
            glBufferData(target, static_cast<GLsizeiptr>(bytes.size()), bytes.data(),
                         GL_DYNAMIC_DRAW);
            mutableResource.backendRevision = resource.Revision();
            // A mesh's vertices are the GL's now; a lock reads them back.
            if (vertices != nullptr) vertices->DropData();
        }
        return gpu->name;
    }

    // Binds the texture, its GL copy made first when missing or stale. A texture its source
    // makes again gets only its top level while draws sample no other (a mip filter of NONE);
    // the first draw that samples the others has every level made again and uploaded.
    void BindTexture(Texture* texture, bool mipmapped) {
        residency.Drawn(*texture);
        auto* gpu = dynamic_cast<GlTextureResource*>(texture->backend.get());
        if (gpu != nullptr && mipmapped && gpu->levels < texture->GetLevelCount() &&
            texture->DropLevelDataToSource()) {
            texture->backend.reset();
            gl.ForgetBindings();
            gpu = nullptr;
        }
        if (gpu == nullptr) {
            residency.MakeAgain(*texture);
            auto created = std::make_unique<GlTextureResource>();
            created->contextAlive = contextAlive;
            glGenTextures(1, &created->name);
            gpu = created.get();
            texture->backend = std::move(created);
            texture->backendRevision = 0;
        }
        gl.BindTexture(gpu->name);
        if (texture->backendRevision == texture->Revision()) return;
        texture->EnsureLevelData();
        const bool argb16 = texture->GetFormat() == Format::A4R4G4B4;
        // A GL copy that has every level keeps them (they take its memory already).
        const uint32_t levels = mipmapped || !texture->SourceMakesTexels()
                                    ? texture->GetLevelCount()
                                    : std::max(1u, gpu->levels);
        // Set before the upload, so GL makes room for these levels only.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
        for (uint32_t level = 0; level < levels; ++level) {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), argb16 ? GL_RGBA4 : GL_RGBA8,
                         static_cast<GLsizei>(texture->LevelWidth(level)),
                         static_cast<GLsizei>(texture->LevelHeight(level)), 0, GL_BGRA,
                         argb16 ? GL_UNSIGNED_SHORT_4_4_4_4_REV : GL_UNSIGNED_INT_8_8_8_8_REV,
                         texture->LevelData(level).data());
        }
        // X8R8G8B8 has no alpha: it reads as 1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A,
                        texture->GetFormat() == Format::X8R8G8B8 ? GL_ONE : GL_ALPHA);
        gpu->opaqueLevels = OpaqueLevels(*texture, levels);
        gpu->levels = levels;
        texture->backendRevision = texture->Revision();
        // The GL copy is the texture now; a lock reads it back, or makes it again from the
        // source when GL lacks levels.
        if (levels == texture->GetLevelCount())
            texture->DropLevelData();
        else
            texture->DropLevelDataToSource();
    }

    static bool LevelOpaque(const Texture& texture, uint32_t level) {
        const std::vector<uint8_t>& texels = texture.LevelData(level);
        switch (texture.GetFormat()) {
            case Format::X8R8G8B8:
                return true;
            case Format::A8R8G8B8:
                for (size_t i = 3; i < texels.size(); i += 4)
                    if (texels[i] != 0xFF) return false;
                return true;
            case Format::A4R4G4B4:
                for (size_t i = 1; i < texels.size(); i += 2)
                    if ((texels[i] & 0xF0) != 0xF0) return false;
                return true;
            default:
                return false;
        }
    }

    // Of the first `levels` levels, how many from the top have every texel of full alpha.
    static uint32_t OpaqueLevels(const Texture& texture, uint32_t levels) {
        uint32_t opaque = 0;
        while (opaque < levels && LevelOpaque(texture, opaque))
            ++opaque;
        return opaque;
    }

    // Whether the texture's GL copy is current and of full alpha wherever `s` samples it: the
    // top level, or every level under a mip filter.
    static bool UploadedOpaque(const DeviceState& s) {
        const Texture* texture = s.textures[0];
        if (texture == nullptr || texture->backendRevision != texture->Revision()) return false;
        const auto* gpu = dynamic_cast<const GlTextureResource*>(texture->backend.get());
        const bool mipmapped =
            static_cast<TextureFilter>(s.Get(0, SamplerState::MipFilter)) != TextureFilter::None;
        return gpu != nullptr && gpu->opaqueLevels >= (mipmapped ? texture->GetLevelCount() : 1);
    }

    // Translates one stage's sampler states to the shared sampler object. While a sampler is
    // bound, its filter and address settings are used instead of those stored in the texture, so
    // textures carry none.
    void ApplySampler(const std::array<uint32_t, kSamplerStateCount>& s) {
        if (samplerValid && s == samplerState) return;
        samplerState = s;
        samplerValid = true;
        auto get = [&s](SamplerState which) { return s[static_cast<int>(which)]; };
        // Anisotropic counts as linear here; the degree of anisotropy is set separately at the
        // end.
        auto linear = [](uint32_t f) {
            return static_cast<TextureFilter>(f) == TextureFilter::Linear ||
                   static_cast<TextureFilter>(f) == TextureFilter::Anisotropic;
        };
        const bool minLinear = linear(get(SamplerState::MinFilter));
        const auto mip = static_cast<TextureFilter>(get(SamplerState::MipFilter));
        // GL joins the minify and mip filters in one value. A mip filter that is neither Point,
        // Linear nor Anisotropic leaves this plain form, which reads the base level only.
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
        // The level is written even when anisotropy is off, because the sampler would keep the
        // value of an earlier draw. It is held at 1 or more, as GL rejects less.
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
        gl.BindBuffer(GL_ARRAY_BUFFER, key.buffer);
        pointer(0, l.position, l.rhw ? 4 : 3, GL_FLOAT, false);
        pointer(1, l.normal, 3, GL_FLOAT, false);
        pointer(2, l.pointSize, 1, GL_FLOAT, false);
        pointer(3, l.diffuse, GL_BGRA, GL_UNSIGNED_BYTE, true);
        pointer(4, l.specular, GL_BGRA, GL_UNSIGNED_BYTE, true);
        pointer(5, l.texCoord0, 2, GL_FLOAT, false);
        if (key.instanced) {
            gl.BindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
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
        gl.Enable(GL_DEPTH_TEST, on(RenderState::ZEnable));
        if (on(RenderState::ZEnable)) gl.DepthFunc(CompareFunc(s.Get(RenderState::ZFunc)));
        gl.DepthMask(on(RenderState::ZWriteEnable));
        gl.Enable(GL_BLEND, on(RenderState::AlphaBlendEnable));
        if (on(RenderState::AlphaBlendEnable))
            gl.BlendFunc(BlendFactor(s.Get(RenderState::SrcBlend)),
                         BlendFactor(s.Get(RenderState::DestBlend)));
        const auto cull = static_cast<Cull>(s.Get(RenderState::CullMode));
        gl.Enable(GL_CULL_FACE, !points && cull != Cull::None);
        // The picture keeps Direct3D's orientation, so a face that appears clockwise is
        // clockwise in GL's window coordinates too (GL culls its back faces, the default).
        if (!points && cull != Cull::None) gl.FrontFace(cull == Cull::CCW ? GL_CW : GL_CCW);
        const uint32_t mask = s.Get(RenderState::ColorWriteEnable);
        gl.ColorMask({(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0});
        const auto fill = static_cast<FillMode>(s.Get(RenderState::FillMode));
        gl.PolygonMode(points                        ? GL_FILL
                       : fill == FillMode::Point     ? GL_POINT
                       : fill == FillMode::Wireframe ? GL_LINE
                                                     : GL_FILL);
    }

    void SetViewport(const Viewport& vp, bool wholeTarget) {
        gl.Enable(GL_SCISSOR_TEST, true);
        const std::array<GLint, 4> area{
            static_cast<GLint>(vp.X), static_cast<GLint>(height - vp.Y - vp.Height),
            static_cast<GLsizei>(vp.Width), static_cast<GLsizei>(vp.Height)};
        gl.Scissor(area);
        if (wholeTarget) {
            gl.Viewport({0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height)});
            gl.DepthRange(0.0f, 1.0f);
        } else {
            gl.Viewport(area);
            gl.DepthRange(vp.MinZ, vp.MaxZ);
        }
    }

    // Queues a draw: it joins the open batch when only its matrices and material differ,
    // else the batch is drawn and a new one starts with this draw's state set up.
    void Draw(const DeviceState& s, const DrawCall& call) {
        const VertexLayout layout = LayoutOf(call.fvf);
        const bool points = call.type == PrimitiveType::PointList;
        const gl::ShaderKey shader = gl::MakeShaderKey(s, layout, points, !clipControl);
        FixedUniforms shared;
        gl::FillFixedUniforms(s, shader, width, height, shared);

        BatchKey key;
        key.program = shader.Bits();
        key.raster = RasterKey{s.renderStates, points, layout.rhw, s.viewport};
        if (Texture* texture = s.textures[0]) {
            key.texture = texture;
            key.textureRevision = texture->Revision();
            key.sampler = s.samplerStates[0];
        }
        key.vertexBuffer = call.vertexBuffer;
        key.vertexRevision = call.vertexBuffer != nullptr ? call.vertexBuffer->Revision() : 0;
        key.vertexByteOffset = call.vertexByteOffset;
        key.vertexCount = call.vertexCount;
        key.fvf = call.fvf;
        key.stride = call.stride;
        key.indexBuffer = call.indexBuffer;
        key.indexRevision = call.indexBuffer != nullptr ? call.indexBuffer->Revision() : 0;
        key.indexByteOffset = call.indexByteOffset;
        key.indexCount = call.indices != nullptr ? call.indexCount : 0;
        key.indexSize = call.indexSize;
        key.type = call.type;

        if (batch.open && batch.count < kMaxBatchInstances && key == batch.key &&
            std::memcmp(&shared, &batch.shared, sizeof shared) == 0) {
            AddInstance(s, shader);
            return;
        }
        Flush();
        if (!Begin(s, call, layout, shader, shared)) return;
        batch.key = key;
        batch.shared = shared;
        // Points are instanced already; memory draws leave nothing on the GPU to come back to.
        batch.open = batching && !points && call.vertexBuffer != nullptr &&
                     (call.indices == nullptr || call.indexBuffer != nullptr);
        AddInstance(s, shader);
        if (!batch.open) Flush();
    }

    void AddInstance(const DeviceState& s, const gl::ShaderKey& shader) {
        InstanceAttributes& u = batch.instances[static_cast<size_t>(batch.count++)];
        u = InstanceAttributes{};
        gl::FillInstanceAttributes(s, shader, u);
    }

    // Sets up GL for a draw: program, uniforms, raster state, texture, vertices and indices.
    bool Begin(const DeviceState& s, const DrawCall& call, const VertexLayout& layout,
               const gl::ShaderKey& shader, const FixedUniforms& shared) {
        const GLuint program = ProgramFor(shader);
        if (program == 0) return false;
        const bool points = shader.points;
        gl.BindFramebuffer(fbo);
        gl.UseProgram(program);
        if (!uniformsValid || std::memcmp(&shared, &uniforms, sizeof shared) != 0) {
            uniforms = shared;
            uniformsValid = true;
            gl.BindBuffer(GL_UNIFORM_BUFFER, ubo);
            glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof shared, &shared);
        }
        const RasterKey rasterKey{s.renderStates, points, layout.rhw, s.viewport};
        if (!rasterValid || !(rasterKey == raster)) {
            ApplyRasterState(s, points);
            SetViewport(s.viewport, layout.rhw);
            raster = rasterKey;
            rasterValid = true;
        }
        if (Texture* texture = s.textures[0]) {
            const auto mip = static_cast<TextureFilter>(
                s.samplerStates[0][static_cast<int>(SamplerState::MipFilter)]);
            BindTexture(texture, mip != TextureFilter::None);
            ApplySampler(s.samplerStates[0]);
        }

        // Vertices: the vertex buffer kept on the GPU, or this draw's bytes streamed.
        AttribKey attribKey;
        attribKey.fvf = call.fvf;
        attribKey.stride = call.stride;
        attribKey.instanced = points;
        if (call.vertexBuffer != nullptr) {
            attribKey.buffer =
                BufferFor(*call.vertexBuffer, GL_ARRAY_BUFFER, call.vertexBuffer->Data());
            attribKey.offset = call.vertexByteOffset;
        } else {
            attribKey.buffer = streamVertices;
            gl.BindBuffer(GL_ARRAY_BUFFER, streamVertices);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(size_t{call.vertexCount} * call.stride),
                         call.vertices, GL_STREAM_DRAW);
            attribKey.offset = 0;
        }
        // Attributes without data read constants that depend on state (the point size).
        if (!attribsValid || !(attribKey == attribs) || layout.pointSize < 0) {
            SetupAttributes(attribKey, s);
            attribs = attribKey;
            attribsValid = true;
        }

        batch.count = 0;
        batch.points = points;
        batch.mode = PrimitiveMode(call.type);
        batch.indexed = call.indices != nullptr;
        batch.indexType = call.indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        batch.indexOffset = 0;
        if (batch.indexed) {
            if (call.indexBuffer != nullptr) {
                BufferFor(*call.indexBuffer, GL_ELEMENT_ARRAY_BUFFER, call.indexBuffer->Data());
                batch.indexOffset = call.indexByteOffset;
            } else {
                gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(size_t{call.indexCount} * call.indexSize),
                             call.indices, GL_STREAM_DRAW);
            }
        }
        return true;
    }

    // Draws the queued batch, if any.
    void Flush() {
        const int count = batch.count;
        batch.open = false;
        if (count == 0) return;
        batch.count = 0;
        // New storage each time, so the GL never waits for a draw still reading the last.
        gl.BindBuffer(GL_ARRAY_BUFFER, instanceVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(InstanceAttributes)) * count,
                     batch.instances.data(), GL_STREAM_DRAW);
        if (batch.points != instanceAttributesShared) {
            // A divisor beyond any instance count keeps every point on the first.
            const GLuint divisor = batch.points ? ~0u : 1u;
            for (int i = 0; i < gl::kInstanceAttributeCount; ++i)
                glVertexAttribDivisor(static_cast<GLuint>(gl::kFirstInstanceAttribute + i),
                                      divisor);
            instanceAttributesShared = batch.points;
        }
        ++glDraws;
        const auto vertexCount = static_cast<GLsizei>(batch.key.vertexCount);
        if (batch.points) {
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, vertexCount);
        } else if (!batch.indexed) {
            glDrawArraysInstanced(batch.mode, 0, vertexCount, count);
        } else {
            glDrawElementsInstanced(batch.mode, static_cast<GLsizei>(batch.key.indexCount),
                                    batch.indexType,
                                    reinterpret_cast<const void*>(batch.indexOffset), count);
        }
    }

    // GL state was changed behind the cache's back.
    void ForgetState() {
        gl.Invalidate();
        rasterValid = false;
    }
};

GlDevice::GlDevice() : m_Impl(std::make_unique<Impl>()) {}

GlDevice::~GlDevice() {
    // Resources may outlive the device; their GL names go with the context.
    m_Impl.reset();
}

void GlDevice::ChooseWindowPixelFormat() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::unique_ptr<GlDevice> GlDevice::Create(void* sdlWindow, const PresentParameters& params,
                                           std::string* error) {
    return Open(sdlWindow, params, false, error);
}

std::unique_ptr<GlDevice> GlDevice::Open(void* sdlWindow, const PresentParameters& params,
                                         bool offscreen, std::string* error) {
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
    impl.offscreen = offscreen;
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
    if (!offscreen) {
        impl.windowPixelsFit = Impl::WindowPixelsFit();
        impl.windowId = SDL_GetWindowID(impl.window);
        SDL_AddEventWatch(Impl::WatchWindowEvents, &impl);
        impl.watchingWindow = true;
    }
    GLint maxSize = 4096;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    DeviceCaps caps;
    caps.MaxTextureWidth = caps.MaxTextureHeight = static_cast<uint32_t>(maxSize);
    if (!Succeeded(device->DoReset(params))) return fail("the back buffer cannot be made");
    device->InitState(params, caps);
    impl.ownsWindow = offscreen;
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
    auto device = Open(window, params, true, error);
    if (device == nullptr) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return device;
}

std::string GlDevice::RendererName() const {
    // GL returns null when it cannot answer, for example with no current context, and a
    // std::string must not be built from null.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name != nullptr ? name : "";
}

void GlDevice::Finish() {
    m_Impl->Flush();
    glFinish();
}

bool GlDevice::DrawsFromCopiesOfItsOwn() const {
    return true;
}

void GlDevice::TexelsKeptUntilDrawn(Texture& texture) {
    m_Impl->residency.Kept(texture);
}

Result GlDevice::DoReset(const PresentParameters& params) {
    Impl& impl = *m_Impl;
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0) return Result::InvalidCall;
    if (!impl.offscreen) {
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
    impl.Flush();
    if (!impl.CreateTargets(params.BackBufferWidth, params.BackBufferHeight)) return Result::Fail;
    impl.uniformsValid = false;
    impl.rasterValid = false;
    impl.samplerValid = false;
    impl.attribsValid = false;
    return Result::Ok;
}

Result GlDevice::Present() {
    Impl& impl = *m_Impl;
    impl.Flush();
    if (impl.residency.Presented()) impl.gl.ForgetBindings();
    if (impl.fbo == 0) {
        // Drawn in the window already.
        SDL_GL_SwapWindow(impl.window);
        impl.ChooseTarget();
        return Result::Ok;
    }
    impl.ForgetState();
    impl.KnowWindowSize();
    const int dw = impl.windowWidth;
    const int dh = impl.windowHeight;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Into the window as it really is (the window manager may have given it another size).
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
    impl.ChooseTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, impl.fbo);
    return Result::Ok;
}

bool GlDevice::ReadBackBuffer(std::vector<uint32_t>& argb, uint32_t& width, uint32_t& height) {
    Impl& impl = *m_Impl;
    impl.Flush();
    width = impl.width;
    height = impl.height;
    std::vector<uint32_t> rows(size_t{width} * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl.fbo);
    // The window's own back buffer; Mesa's software swap copies it to the window and leaves it
    // as drawn, so a read-back after a present still finds the frame.
    if (impl.fbo == 0) glReadBuffer(GL_BACK);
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
    impl.Flush();
    impl.rasterValid = false;  // the clear changes masks, scissor and viewport
    impl.gl.BindFramebuffer(impl.fbo);
    impl.SetViewport(area, false);
    GLbitfield bits = 0;
    if (flags & ClearFlags::Target) {
        const ColorValue c = ColorValueFromArgb(color);
        impl.gl.ClearColor({c.r, c.g, c.b, c.a});
        impl.gl.ColorMask({true, true, true, true});
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & ClearFlags::ZBuffer) {
        impl.gl.ClearDepth(z);
        impl.gl.DepthMask(true);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    glClear(bits);
}

void GlDevice::DoDraw(const DrawCall& call) {
    Impl& impl = *m_Impl;
    const DeviceState& state = State();
    if (impl.shortcuts &&
        gl::CheaperDraw(state, call, Impl::UploadedOpaque(state), impl.shortcutState)) {
        impl.Draw(impl.shortcutState, call);
        return;
    }
    impl.Draw(state, call);
}

void GlDevice::OnResourceDestroyed(Resource* resource) {
    // The queued draws may use it. Its GL name goes with it, and GL unbinds that name
    // everywhere, the vertex attributes included, so a new buffer that gets it is set up anew.
    m_Impl->Flush();
    m_Impl->gl.ForgetBindings();
    m_Impl->attribsValid = false;
    m_Impl->residency.Forget(resource);
}

uint64_t GlDevice::GlDrawCount() const {
    return m_Impl->glDraws;
}

bool GlDevice::DrawsIntoWindow() const {
    return m_Impl->fbo == 0;
}

void GlDevice::SetDrawIntoWindow(bool on) {
    Impl& impl = *m_Impl;
    impl.Flush();
    impl.drawIntoWindow = on;
    impl.ChooseTarget();
}

void GlDevice::SetDrawShortcuts(bool on) {
    m_Impl->Flush();
    m_Impl->shortcuts = on;
}

void GlDevice::SetDrawBatching(bool on) {
    m_Impl->Flush();
    m_Impl->batching = on;
}

}  // namespace gfx
