#pragma once
// The device on OpenGL 3.3 core (SDL2 context, libepoxy). While the window's real drawable is
// the present parameters' size (and its pixels are the back buffer's kind) the frame is drawn
// straight into the window's own back buffer and Present only swaps; otherwise the back buffer
// is an offscreen framebuffer of that size, which Present scales into the window (keeping its
// aspect, whatever size the window manager gave) before swapping. The window's size is asked
// of GLX again only after an event of the window. Present does not wait for the vertical sync
// when the interval is Immediate. Shader programs emulate the
// fixed-function pipeline the game uses, one variant per combination of the states that change
// what is computed (gl_shaders.h). Consecutive draws that differ only in their world matrix,
// texture matrix and material are queued and drawn as one instanced draw, in their order; the
// queue is drawn before anything else reaches GL (another draw, a clear, a present, a
// read-back, a resource going away). GL state that would not change is not set again.
//
// - Transforms: world, view, projection as row-vector matrices; depth 0..1 through
//   glClipControl when present, else remapped in the shader; Direct3D 9's pixel centres.
//   Vertices with XyzRhw are screen pixels and are neither transformed nor lit.
// - Lighting (per vertex, in camera space) with the first enabled light, point or
//   directional: ambient = Ca (global ambient + atten La), diffuse = Cd Ld (N.L) atten,
//   specular = Cs Ls (N.H)^Power atten with H from the local viewer; attenuation
//   1 / (A0 + A1 d + A2 d^2), nothing beyond Range; colour sources from the material or the
//   vertex colours (falling back to the material when the vertex has none); normals
//   renormalised only with NormalizeNormals. The vertex alpha is the diffuse source's alpha.
//   Without lighting the vertex colours (white and black when absent) pass through.
// - Texture stage 0: MODULATE, SELECTARG1, SELECTARG2, DISABLE with the arguments TEXTURE,
//   DIFFUSE, CURRENT, SPECULAR, TFACTOR; with no texture bound the stage passes its input
//   through. Stage 1 is always treated as disabled. The specular colour is added after the
//   stage when SpecularEnable is on.
// - Texture transform (TextureTransformFlags Count2): (u, v, 1, 0) times the Texture0
//   matrix, so a 2D translation sits in _31/_32.
// - Alpha test (AlphaFunc against AlphaRef, on the 0..255 alpha), blending (SrcBlend,
//   DestBlend; the back buffer has no alpha, so DestAlpha reads 1), z enable, z write, z func,
//   culling with Direct3D's clockwise front faces (CullMode CCW removes faces that appear
//   counter-clockwise), flat shading with the first vertex's colour, fill mode, colour write
//   mask.
// - Points are drawn as screen-aligned quads (so no GL point-size limit applies) of
//   Direct3D's size: with PointScaleEnable, H * size * sqrt(1 / (A + B d + C d^2)) pixels
//   (H the viewport height, d the distance from the eye), else size pixels; clamped to
//   PointSizeMin..PointSizeMax; the size from the vertex (PSize) or the PointSize state.
//   With PointSpriteEnable the texture spans the quad. A point whose centre lies before the
//   near or beyond the far plane is not drawn.
// - Samplers: POINT, LINEAR, ANISOTROPIC (as linear plus anisotropy) filters; the mip filter
//   chooses whether and how the mip chain is used; WRAP, MIRROR, CLAMP, BORDER addressing.
// Fog, stencil, clip planes and vertex blending are recorded but not drawn (the game turns
// them off).

#include <memory>
#include <string>

#include "platform/gfx/device.h"

namespace gfx {

class GlDevice final : public Device {
public:
    // A device on `sdlWindow` (an SDL_Window* created with SDL_WINDOW_OPENGL). Null with a
    // message when no OpenGL 3.3 context can be had. Fullscreen parameters switch the window
    // to fullscreen (the display's own mode of that size when it has one, else the desktop
    // with the back buffer scaled into it).
    static std::unique_ptr<GlDevice> Create(void* sdlWindow, const PresentParameters& params,
                                            std::string* error = nullptr);
    // A device on a hidden window of its own, for tests, tools and benchmarks; it always
    // draws into an offscreen framebuffer.
    static std::unique_ptr<GlDevice> CreateOffscreen(uint32_t width, uint32_t height,
                                                     std::string* error = nullptr);
    // Asks SDL for windows whose pixels are the back buffer's kind: no alpha (X8R8G8B8, so
    // destination alpha reads 1) and a 24-bit depth buffer. Call before creating the window.
    static void ChooseWindowPixelFormat();
    ~GlDevice() override;

    Result TestCooperativeLevel() override { return Result::Ok; }
    Result Present() override;
    bool ReadBackBuffer(std::vector<uint32_t>& argb, uint32_t& width, uint32_t& height) override;
    bool DrawsFromCopiesOfItsOwn() const override;
    void TexelsKeptUntilDrawn(Texture& texture) override;
    // Waits until the GPU has done every command (benchmarks).
    void Finish();
    // The GL renderer string (for logs).
    std::string RendererName() const;
    // On by default; off, every draw goes to GL by itself (to compare pictures against).
    void SetDrawBatching(bool on);
    // On by default; off, draws keep their own states where cheaper ones would give the same
    // pixels (gl_draw_shortcut.h; to compare pictures against).
    void SetDrawShortcuts(bool on);
    // GL draw calls made since the device was created (a batch counts once).
    uint64_t GlDrawCount() const;
    // True while frames are drawn straight into the window (no offscreen copy at Present).
    bool DrawsIntoWindow() const;
    // On by default; off, every frame goes through the offscreen framebuffer and its copy
    // (to compare pictures against). Takes effect now, the back buffer's content undefined.
    void SetDrawIntoWindow(bool on);

protected:
    Result DoReset(const PresentParameters& params) override;
    void DoClear(uint32_t flags, Color color, float z, const Viewport& area) override;
    void DoDraw(const DrawCall& call) override;
    void OnResourceDestroyed(Resource* resource) override;

private:
    struct Impl;
    GlDevice();
    static std::unique_ptr<GlDevice> Open(void* sdlWindow, const PresentParameters& params,
                                          bool offscreen, std::string* error);
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace gfx
