#pragma once
// The 2D sprite (ID3DXSprite with alpha blending): between Begin and End, each Draw puts one
// textured quad on the screen in pixels. Each quad is texture x colour, blended SRCALPHA /
// INVSRCALPHA, alpha-tested (alpha > 0), without depth test, linear filtering, clamped
// addressing. Begin saves the device's states and End puts them back, so the sprite leaves
// the caller's states as they were. Quads are drawn in the order given.

#include <memory>
#include <vector>

#include "platform/gfx/device.h"

namespace gfx {

class Sprite {
public:
    explicit Sprite(Device& device) : m_Device(device) {}
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    Result Begin();
    // The source rectangle of `texture` (null: the whole texture) scaled by `scaling`, turned
    // by `rotation` radians (clockwise on the screen) about `rotationCenter` (in scaled
    // pixels), then moved by `translation`; colour multiplies the texels. Null vectors mean
    // no scaling (1, 1), centre (0, 0), no translation. A null texture draws nothing.
    Result Draw(Texture* texture, const Rect* source, const math::Vec2* scaling,
                const math::Vec2* rotationCenter, float rotation, const math::Vec2* translation,
                Color color);
    // Draws what was queued and restores the states saved by Begin.
    Result End();
    bool InBegin() const { return m_Saved != nullptr; }

private:
    struct Vertex {
        float x, y, z, rhw;
        Color color;
        float u, v;
    };
    void Flush();

    Device& m_Device;
    std::unique_ptr<StateBlock> m_Saved;
    Texture* m_BatchTexture = nullptr;
    std::vector<Vertex> m_Batch;
};

}  // namespace gfx
