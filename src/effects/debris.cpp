/*
 * Keeps a list of short-lived bursts of flying splinters and draws them. Spawn fills a burst's
 * pieces from a table of looks and appends it to m_Bursts; Update moves, shrinks and fades the
 * pieces, then removes the dead bursts; Render turns each piece's state into a world matrix and
 * draws its model. The pieces of a burst share one material and one texture cell, so these are set
 * per burst and only the matrix per piece.
 */
#include "effects/debris.h"

#include <cmath>

#include "effects/effects_scene.h"
#include "field/block_field.h"
#include "framework/font.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"

ZL_DEFINE_STATIC_OBJECT(CDebris, g_Debris);

namespace {

// One group of pieces of a kind: model, step, spin rate, hop amplitude, size.
struct PieceLook {
    // Counted from kFirstSplinterModel, which Render adds: 3 draws mesh 28.
    int32_t model;
    float step;
    float spinRate;
    float hopAmplitude;
    float size;
};

// By kind: pieces 0 and 1, pieces 2 and 3, piece 4, piece 5.
constexpr PieceLook kPieceLooks[CDebris::kKindCount][4] = {
    {{3, 0.10f, -2, 30, 3},
     {2, 0.15f, -12, 20, 2.75f},
     {0, 0.20f, -4, 10, 3.5f},
     {2, 0.12f, -8, 50, 3}},
    {{3, 0.12f, -2, 30, 4},
     {2, 0.18f, -12, 20, 3.5f},
     {0, 0.23f, -4, 10, 4.25f},
     {2, 0.15f, -8, 50, 3.75f}},
    {{3, 0.17f, -6, 30, 1.5f},
     {2, 0.22f, -16, 20, 1.0f},
     {0, 0.28f, -8, 10, 1.75f},
     {2, 0.20f, -12, 50, 1.25f}},
    {{3, 0.17f, -6, 30, 2.5f},
     {2, 0.22f, -16, 20, 2.0f},
     {0, 0.28f, -8, 10, 2.75f},
     {2, 0.20f, -12, 50, 2.25f}},
    {{3, 0.10f, -10, 40, 2.75f},
     {2, 0.27f, -20, 45, 2.25f},
     {0, 0.33f, -12, 35, 3},
     {2, 0.25f, -16, 60, 2.5f}},
    {{3, 0.10f, -10, 40, 1.0f}, {1, 0.10f, -20, 45, 1.0f}, {}, {}},
    {{3, 0.30f, -10, 40, 0.5f},
     {1, 0.30f, -20, 45, 0.5f},
     {1, 0.30f, -20, 45, 0.5f},
     {1, 0.30f, -20, 45, 0.5f}},
};

// This is 55.5 turns, so a random angle in the range covers one half circle 56 times and the other
// 55, which is close to even.
constexpr float kDirectionRange = 348.7168f;  // 111 pi
// Both the total and the remaining hops of a new piece start here.
constexpr int kHops = 5;
// An atlas is eight cells wide, so this column and the next lie outside it and can stand for other
// textures.
constexpr int32_t kWaterColumn = 87;
constexpr int32_t kPanelColumn = 86;

// The group of piece i by g = 3 + 4 i; kinds 5 and 6 have two groups only.
int GroupOf(int32_t kind, int32_t g) {
    // Pieces 0 to 5 give g = 3, 7, 11, 15, 19, 23, so piece 2 is the first in group 1. For these
    // kinds every later piece stays there, and the empty table entries of kind 5 are never read.
    // The tests below run from the highest down because a large g passes them all.
    if (kind == 5 || kind == 6) return g >= 11 ? 1 : 0;
    if (g >= 23) return 3;
    if (g >= 19) return 2;
    if (g >= 11) return 1;
    return 0;
}

// The texture cell a burst's pieces are drawn with; bursts in a row that share it set it once.
struct TextureCell {
    // Column -1 is no atlas cell, so the first burst drawn sets its texture.
    int32_t column = -1, row = -1, atlas = 0;
    bool operator==(const TextureCell&) const = default;
};

// last must describe what stage 0 holds now; it is only right while nothing else changes the
// texture or its matrix between bursts.
void SetBurstTexture(gfx::Device& d, const CDebrisBurst& burst, TextureCell& last) {
    const TextureCell wanted{burst.texColumn, burst.texRow, burst.altAtlas};
    if (wanted == last) return;
    // Without the font object the pieces are drawn with no texture.
    const bool font = g_FontObject.Alive();
    if (burst.texColumn == kWaterColumn) {
        // The game field's scrolling water at scale 1.
        d.SetTexture(0, font ? g_Font.m_pWater.get() : nullptr);
        // A copy, so resetting the scale below leaves the field's own matrix alone while its
        // scroll offset is kept.
        math::Matrix m = g_GameBlockFieldObject.Alive() ? g_GameBlockField.m_TextureMatrix
                                                        : math::MatrixIdentity();
        m._11 = 1.0f;
        m._22 = 1.0f;
        d.SetTransform(gfx::TransformType::Texture0, m);
        last = {kWaterColumn, burst.texRow, last.atlas};
    } else if (burst.texColumn == kPanelColumn) {
        d.SetTexture(0, font ? g_Font.m_pPb.get() : nullptr);
        // Full width and an eighth of the height, so only the row picks the panel.
        d.SetTransform(gfx::TransformType::Texture0,
                       TextureCellMatrix(1.0f, 0.125f, 0.0f, static_cast<float>(burst.texRow)));
        // Never matches a burst: the next one sets its texture again.
        last = {10, 10, last.atlas};
    } else {
        gfx::Texture* atlas = nullptr;
        if (font) atlas = burst.altAtlas == 0 ? g_Font.m_pAtlas1.get() : g_Font.m_pAtlas2.get();
        d.SetTexture(0, atlas);
        d.SetTransform(gfx::TransformType::Texture0,
                       TextureCellMatrix(0.125f, 0.125f, static_cast<float>(burst.texColumn),
                                         static_cast<float>(burst.texRow)));
        last = wanted;
    }
}

}  // namespace

// The colour's alpha goes into diffuse and ambient; for a burst, Update later overwrites both with
// the fade.
gfx::Material ColourMaterialSpecular(uint32_t argb, float specular) {
    gfx::Material m;
    m.Diffuse = gfx::ColorValueFromArgb(argb);
    m.Ambient = m.Diffuse;
    m.Specular = {specular, specular, specular, 0.0f};
    m.Power = 100.0f;
    return m;
}

bool CDebris::Spawn(gfx::Device* /*device*/, float x, float y, float z, uint32_t argb,
                    int32_t texColumn, int32_t texRow, int32_t altAtlas, int32_t kind) {
    // Must come first, since kind indexes the table of looks.
    if (kind < 0 || kind >= kKindCount) return false;
    // Handed to m_Bursts at the end of the function. Nothing in this class deletes a burst
    // directly; that is left to the list.
    auto* burst = new CDebrisBurst;
    burst->position = {x, y, z};
    burst->colour = argb;
    burst->texColumn = texColumn;
    burst->texRow = texRow;
    burst->altAtlas = altAtlas;
    burst->kind = kind;
    burst->alpha = 1.0f;
    burst->alive = 1;
    burst->pieceCount = kind == 5 ? 4 : 6;
    burst->material = ColourMaterialSpecular(argb, 0.2f);
    for (int32_t i = 0; i < burst->pieceCount; ++i) {
        CDebrisPiece& p = burst->pieces[static_cast<std::size_t>(i)];
        // Serves both as the key for GroupOf and as a factor of the seed.
        const int32_t g = 3 + 4 * i;
        p.position = burst->position;
        p.age = 0.0f;
        p.shrink = 1.0f;
        p.hopsTotal = p.hopsLeft = kHops;
        p.height = 0.0f;
        p.hopDirection = {0.0f, 0.0f, -1.0f};
        const PieceLook& look = kPieceLooks[kind][GroupOf(kind, g)];
        p.model = look.model;
        p.step = look.step;
        p.spinRate = look.spinRate;
        p.hopAmplitude = look.hopAmplitude;
        p.size = look.size;
        // Seeds anew for each piece. The factors (i + 1) x g are 3, 14, 33, 60, 95 and 138, so
        // pieces made in the same millisecond still differ. Bursts spawned in the same millisecond
        // repeat each other's angles, and the generator's earlier sequence is lost to other users.
        os::Srand(os::TimeGetTime() * static_cast<uint32_t>(i + 1) * static_cast<uint32_t>(g));
        const float a =
            static_cast<float>(os::Rand()) / static_cast<float>(os::kRandMax) * kDirectionRange;
        // The value is dropped; the call only moves the generator on, which matters after the last
        // piece, since the next one seeds again.
        os::Rand();
        p.direction = math::Normalize({std::cos(a), std::sin(a), 0.0f});
        // The direction turned by a quarter: for a = 0 the piece flies along (1, 0, 0) and tumbles
        // about (0, 1, 0).
        p.spinAxis = {-std::sin(a), std::cos(a), 0.0f};
        os::Rand();
    }
    m_Bursts.AppendElement(burst);
    return true;
}

// Works in two passes: the first moves the pieces and marks dead bursts, the second takes them out
// of the list. Fading, shrinking and age follow dt.
void CDebris::Update(gfx::Device* /*device*/, float dt) {
    for (auto* node = m_Bursts.head; node != nullptr; node = node->next) {
        CDebrisBurst& b = *node->element;
        // Shrinking from 1 to 0 takes half a second for kind 5 and one second for the others.
        const float shrinkRate = b.kind == 5 ? 2.0f : 1.0f;
        // A full fade would take two seconds, so shrinking normally ends the burst first, with
        // alpha near 0.5, or 0.75 for kind 5.
        b.alpha -= 0.5f * dt;
        if (b.alpha <= 0.0f) {
            b.alive = 0;
            continue;
        }
        for (int32_t i = 0; i < b.pieceCount; ++i) {
            CDebrisPiece& p = b.pieces[static_cast<std::size_t>(i)];
            p.position += p.direction * p.step;
            p.age += dt;
            if (p.shrink > 0.0f) {
                p.shrink -= shrinkRate * dt;
                if (p.shrink < 0.0f) {
                    p.shrink = 0.0f;
                    // Only marks the burst. All its pieces shrink at the same rate, so the others
                    // reach zero in this same step.
                    b.alive = 0;
                    continue;
                }
            }
            // Render blends by the diffuse alpha, so the fade reaches the screen through this
            // material.
            b.material.Diffuse.a = b.alpha;
            b.material.Ambient.a = b.alpha;
            CFont::BounceStep(p.hopAmplitude, p.hopsTotal, p.hopsLeft, p.hopDirection, 0.0f, 0.0f,
                              1.0f, 2.0f, p.height, dt);
        }
    }
    // Every burst that died in this step goes now.
    for (auto* node = m_Bursts.head; node != nullptr;) {
        // Read before Remove, after which the node can no longer be relied on.
        auto* next = node->next;
        if (node->element->alive == 0) m_Bursts.Remove(node);
        node = next;
    }
}

// Turns off the texture transform, specular, blending and the texture at the end; the culling,
// filter and other stage settings stay as set here.
bool CDebris::Render(gfx::Device* device) {
    if (device == nullptr) return true;
    using gfx::RenderState;
    using gfx::TextureArg;
    using gfx::TextureOp;
    using gfx::TextureStageState;
    gfx::Device& d = *device;
    d.SetRenderState(RenderState::CullMode, gfx::Cull::CCW);
    d.SetRenderState(RenderState::SpecularEnable, 1u);
    d.SetRenderState(RenderState::AlphaBlendEnable, 1u);
    d.SetRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    d.SetRenderState(RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
    d.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    d.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    d.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    // Alpha comes from the diffuse colour alone, so the texture's own alpha has no effect on the
    // fade.
    d.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
    d.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
    d.SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::TextureFilter::Anisotropic);
    d.SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::TextureFilter::Anisotropic);
    d.SetRenderState(RenderState::AmbientMaterialSource, gfx::MaterialSource::Color1);
    d.SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                           gfx::TextureTransformFlags::Count2);
    const math::Matrix scene = EffectsSceneRotation();

    // New for each call, because other drawing may have changed stage 0 since the last frame.
    TextureCell last;
    for (auto* node = m_Bursts.head; node != nullptr; node = node->next) {
        const CDebrisBurst& b = *node->element;
        d.SetMaterial(b.material);
        SetBurstTexture(d, b, last);
        for (int32_t i = 0; i < b.pieceCount; ++i) {
            const CDebrisPiece& p = b.pieces[static_cast<std::size_t>(i)];
            const float s = p.size * p.shrink;
            math::Matrix scaling, spin, translation;
            math::MatrixScaling(&scaling, s, s, s);
            // The angle is worked out from the age, not summed up: at -2 radians per second a
            // piece has turned -1 radian after half a second.
            math::MatrixRotationAxis(&spin, &p.spinAxis, p.spinRate * p.age);
            math::MatrixTranslation(&translation, p.position.x, p.position.y,
                                    p.position.z - p.height);
            // Scale and spin come before the move so that the piece tumbles about its own origin;
            // the scene rotation comes last and turns the whole burst.
            d.SetTransform(gfx::TransformType::World, scaling * spin * translation * scene);
            DrawMachineModel(kFirstSplinterModel + p.model, 0);
        }
    }

    // Later drawing on stage 0 would otherwise still go through the last burst's cell matrix.
    d.SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                           gfx::TextureTransformFlags::Disable);
    d.SetRenderState(RenderState::SpecularEnable, 0u);
    d.SetRenderState(RenderState::AlphaBlendEnable, 0u);
    d.SetTexture(0, nullptr);
    return true;
}

bool CDebris::Clear() {
    m_Bursts.Clear();
    return true;
}

// Same work as Clear: the bursts hold no device resources, and the empty list can take new ones.
bool CDebris::Release() {
    m_Bursts.Clear();
    return true;
}
