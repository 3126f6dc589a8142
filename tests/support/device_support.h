#pragma once
// The game's screen as the tests' recording devices present it.

#include "platform/gfx/device.h"
#include "platform/gfx/types.h"

namespace testsupport {

// A 1024 x 768 X8R8G8B8 back buffer without a depth buffer.
inline gfx::PresentParameters ScreenParams() {
    gfx::PresentParameters p;
    p.BackBufferWidth = 1024;
    p.BackBufferHeight = 768;
    p.BackBufferFormat = gfx::Format::X8R8G8B8;
    return p;
}

// The sprite's states: blended over, alpha tested above 0, texture times vertex colour,
// filtered, no mip levels.
inline void SpriteStates(gfx::Device& d) {
    using namespace gfx;
    d.SetRenderState(RenderState::AlphaBlendEnable, 1);
    d.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    d.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    d.SetRenderState(RenderState::AlphaTestEnable, 1);
    d.SetRenderState(RenderState::AlphaFunc, Cmp::Greater);
    d.SetRenderState(RenderState::AlphaRef, 0);
    d.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    d.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    d.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    d.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
    d.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
    d.SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    d.SetSamplerState(0, SamplerState::MinFilter, TextureFilter::Linear);
    d.SetSamplerState(0, SamplerState::MagFilter, TextureFilter::Linear);
    d.SetSamplerState(0, SamplerState::MipFilter, TextureFilter::None);
}

}  // namespace testsupport
