// CBlockField::LoadMeshes, CBlockField::Render and CBlockField::AnimateBlockTransform.
#include "field/block_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "field/block_field.h"
#include "field/block_style.h"
#include "field/device_material.h"
#include "field/field.h"
#include "field/scene_models.h"
#include "framework/font.h"
#include "game/game_app.h"
#include "game/scene_camera.h"
#include "machine/machine.h"

namespace {

using math::Matrix;

using math::Scaling;
using math::Translation;
using math::YawPitchRoll;

// The texture last set for a block. It starts empty on every call, so the first block of a
// frame always sets its own atlas and cell.
struct TextureCache {
    int32_t column = -1;
    int32_t row = -1;
    int32_t altAtlas = -1;

    // Only the texture is compared. Materials are not cached and are set for each block.
    bool Matches(const CBlock& b) const {
        return column == b.m_TexCell[0] && row == b.m_TexCell[1] && altAtlas == b.m_AltAtlas;
    }
    void Remember(const CBlock& b) {
        column = b.m_TexCell[0];
        row = b.m_TexCell[1];
        altAtlas = b.m_AltAtlas;
    }
    // Back to -1 in all three, so a block with a cell from 0 up no longer matches and sets its
    // texture again.
    void Forget() { *this = TextureCache{}; }
};

bool IsSpinningRollStyle(int32_t style) {
    return style == 100 || style == 151 || style == 158 || style == 159;
}

// The materials of the second and third passes.
struct PassMaterials {
    gfx::Material piston = field::ColourMaterial(kPistonPassColour);
    gfx::Material yellow = field::ColourMaterial(kYellowPassColour);
    gfx::Material standard = field::ColourMaterial(kDefaultPassColour);
    gfx::Material third = field::ColourMaterial(kThirdPassColour);
};

// The material a pass sets; none when it keeps the one set last.
std::optional<gfx::Material> PassMaterial(const CBlock& b, int p, const PassMaterials& m) {
    if (p == 1) {
        if (b.m_Kind == BLOCK_KIND_WOBBLER) return std::nullopt;  // keeps the block's own
        if (b.m_Kind == BLOCK_KIND_SWITCH) return b.m_SwitchMaterial;
        if (b.m_Kind == BLOCK_KIND_PUSHER) return m.piston;
        if (b.m_Style == 100 || b.m_Style == 151) return m.yellow;
        return m.standard;
    }
    if (p == 2) return m.third;
    return std::nullopt;
}

// Everything a pass's world matrix is built from (the style 160/161 turn already taken).
BlockPassMatrices::Inputs PassInputs(const CBlock& b, uint32_t scene) {
    BlockPassMatrices::Inputs in;
    in.scene = scene;
    in.kind = b.m_Kind;
    in.style = b.m_Style;
    in.hitsLeft = b.m_Hits > 0 ? 1 : 0;
    in.active = b.m_Active;
    in.rotation = b.m_Rotation;
    in.position = b.m_Position;
    in.halfSize = b.m_HalfSize;
    in.angle = b.m_Angle;
    in.hopHeight = b.m_HopHeight;
    in.wobbleOffset = b.m_WobbleOffset;
    in.scale = b.m_Scale;
    in.pistonOffset = b.m_PistonOffset;
    in.switchPulse = b.m_SwitchPulse;
    return in;
}

// R: the block's own rotation (a spinner's turn about y).
Matrix BlockRotation(const CBlock& b) {
    return b.m_Kind == BLOCK_KIND_SPINNER
               ? YawPitchRoll(0.0f, b.m_Angle, 0.0f)
               : YawPitchRoll(b.m_Rotation[0], b.m_Rotation[1], b.m_Rotation[2]);
}

// T . S: the block's place (lifted by its hop) in the turned scene.
Matrix PlaceInScene(const CBlock& b, const Matrix& S) {
    return Translation(b.m_Position[0], b.m_Position[1], b.m_Position[2] - b.m_HopHeight) * S;
}

// The box around the vertices of each subset; none for a subset without vertices.
std::vector<std::optional<BoundingBox>> SubsetBoxes(const xfile::Mesh& mesh) {
    std::vector<std::optional<BoundingBox>> boxes;
    for (const xfile::Subset& subset : mesh.subsets) {
        const std::size_t first = subset.vertexStart;
        const std::size_t end =
            std::min<std::size_t>(first + subset.vertexCount, mesh.vertices.size());
        if (first >= end) {
            boxes.emplace_back();
            continue;
        }
        math::Vec3 low{}, high{};
        for (int axis = 0; axis < 3; ++axis)
            low[axis] = high[axis] = mesh.vertices[first].position[axis];
        for (std::size_t v = first; v < end; ++v)
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], mesh.vertices[v].position[axis]);
                high[axis] = std::max(high[axis], mesh.vertices[v].position[axis]);
            }
        boxes.push_back(BoundingBox{(low + high) * 0.5f, (high - low) * 0.5f});
    }
    return boxes;
}

// The world matrix of pass p; of the cases that apply, the later one wins.
Matrix PassWorld(const CBlock& b, int p, const Matrix& R, const Matrix& A, const Matrix& TS) {
    const bool hitsLeft = b.m_Hits > 0;
    Matrix world = R * A * TS;
    if (b.m_Kind == BLOCK_KIND_PUSHER && p == 1)
        world = R * Translation(b.m_PistonOffset, 0.0f, 0.0f) * TS;
    if (b.m_Kind == BLOCK_KIND_WOBBLER) world = A * TS;
    if (b.m_Kind == BLOCK_KIND_SWITCH && b.m_Active != 0 && p == 1)
        world = Scaling(b.m_SwitchPulse) * R * TS;
    if (IsExplosiveKind(b.m_Kind) || b.m_Kind == BLOCK_KIND_INDESTRUCTIBLE)
        world = Scaling(b.m_Scale) * A * TS;
    if (b.m_Style == STYLE_BOX) world = Scaling(b.m_Scale) * A * TS;
    if (!b.IsSingleCell() && !hitsLeft) world = Scaling(b.m_Scale) * R * A * TS;
    if (p == 1 && hitsLeft) {
        if (IsSpinningRollStyle(b.m_Style))
            world = R * YawPitchRoll(0.0f, 0.0f, b.m_Angle) * A * TS;
        if (b.m_Style == STYLE_GENERATOR)
            world = Scaling(b.m_Scale) * R * YawPitchRoll(0.0f, 0.0f, b.m_Angle) * A * TS;
        if (b.m_Style == 160 || b.m_Style == 161)
            world = R * YawPitchRoll(b.m_Angle, 0.0f, 0.0f) * A * TS;
    }
    if (hitsLeft) {
        if (b.m_Style == 156) world = R * Translation(-3.0f, -3.0f, -3.0f) * TS;
        if (b.m_Style == 157) world = R * Translation(3.0f, -3.0f, -3.0f) * TS;
        if (b.m_Style == 162)
            world = R * YawPitchRoll(0.0f, b.m_Angle, 0.0f) * Translation(-3.0f, -3.0f, -3.0f) * TS;
        if (b.m_Style == 163)
            world = R * YawPitchRoll(0.0f, b.m_Angle, 0.0f) * Translation(3.0f, -3.0f, -3.0f) * TS;
    }
    return world;
}

// Counts the scene rotations the drawing has seen (shared by every block field, so a block
// copied between fields never takes a matrix of another rotation); 0 is never returned.
uint32_t SceneCount(const Matrix& S) {
    static Matrix last;
    static uint32_t count = 0;
    if (count == 0 || !(S == last)) {
        last = S;
        if (++count == 0) count = 1;
    }
    return count;
}

// Where the eye is, in the coordinates the blocks are placed in (before the scene rotation).
std::optional<math::Vec3> EyeInField(const gfx::Device& device, const Matrix& S) {
    const Matrix toView = S * device.GetTransform(gfx::TransformType::View);
    Matrix fromView;
    if (math::MatrixInverse(&fromView, nullptr, &toView) == nullptr) return std::nullopt;
    return math::Vec3{fromView._41, fromView._42, fromView._43};
}

// Ids 0..99 in load order: blocks and panels interleaved as the kinds were added.
struct MeshRun {
    // One run maps count consecutive ids to consecutive file numbers; firstNumber 0 means the stem
    // stands without a number.
    int firstId;
    int count;
    const char* stem;
    int firstNumber;
};
// The runs cover 0 to 99 without gap or overlap. An id is also a block's m_Kind, so inserting a
// run in the middle would give existing kinds other meshes.
constexpr MeshRun kMeshRuns[] = {
    {0, 26, "block_", 1},   {26, 6, "panel_", 1},   {32, 3, "block_", 27}, {35, 22, "panel_", 7},
    {57, 4, "block_", 30},  {61, 21, "panel_", 29}, {82, 1, "block_", 34}, {83, 1, "box", 0},
    {84, 15, "panel_", 50}, {99, 1, "block_", 35},
};

}  // namespace

// Id 40 falls in the run that starts at 35 with panel 7, so its number is 7 + 40 - 35 = 12 and the
// file is panel_12.x. Id 83 gives box.x, and an id outside the runs gives an empty name.
std::string BlockMeshFile(int id) {
    for (const MeshRun& run : kMeshRuns) {
        if (id < run.firstId || id >= run.firstId + run.count) continue;
        std::string name = run.stem;
        if (run.firstNumber != 0) name += std::to_string(run.firstNumber + id - run.firstId);
        return "graphics\\models\\blocks\\" + name + ".x";
    }
    return {};
}

bool CBlockField::s_DrawShortcuts = true;

bool CBlockField::LoadMeshes() {
    m_Meshes.DestroyAll();
    std::vector<std::string> files;
    for (int id = 0; id < kBlockMeshCount; ++id)
        files.push_back(BlockMeshFile(id));
    // What loaded is drawn all the same; a missing kind draws nothing.
    const bool loaded = m_Meshes.LoadFiles(files, "Could't load the block meshes");
    m_SubsetBoxes.assign(kBlockMeshCount, {});
    m_MeshReach.assign(kBlockMeshCount, 0.0f);
    for (int id = 0; id < kBlockMeshCount; ++id) {
        const CXMesh* mesh = m_Meshes.Find(id);
        if (mesh == nullptr || !mesh->HasSystemMesh()) continue;
        const auto i = static_cast<std::size_t>(id);
        m_SubsetBoxes[i] = SubsetBoxes(*mesh->SystemMesh());
        for (const auto& box : m_SubsetBoxes[i]) {
            if (!box) continue;
            const math::Vec3 corner{std::abs(box->centre.x) + box->halfSize.x,
                                    std::abs(box->centre.y) + box->halfSize.y,
                                    std::abs(box->centre.z) + box->halfSize.z};
            m_MeshReach[i] = std::max(
                m_MeshReach[i],
                std::sqrt(corner.x * corner.x + corner.y * corner.y + corner.z * corner.z));
        }
    }
    // What a closed cell holds reaches this far from its centre: the brick, or the cell.
    m_ClosedCellReach = std::max(
        {m_MeshReach[0], m_MeshReach[10], std::sqrt(6.0f * 6.0f + 3.0f * 3.0f + 3.0f * 3.0f)});
    return loaded;
}

// The pass animation changes the block (the explosive pulse, the wobbler's halves).
static bool AnimationAdvances(const CBlock& b) {
    const int state = CurrentGameState();
    return (state == GAME_STATE_PLAYING && IsExplosiveKind(b.m_Kind)) ||
           (state == GAME_STATE_EDITOR && (b.m_Style == 61 || b.m_Style == 62)) ||
           b.m_Style == STYLE_WOBBLER;
}

bool CBlockField::Unseen(CBlock& b, std::size_t place, const BlockView& view, float dt) {
    if (!m_Enclosed.DrawsStatically(place)) return false;
    if (view.hidingHolds && m_Enclosed.IsHidden(place)) return true;

    if (b.m_Passes > BlockPassMatrices::kPasses) return false;
    if (b.m_Kind < 0 || static_cast<std::size_t>(b.m_Kind) >= m_SubsetBoxes.size()) return false;
    const auto& boxes = m_SubsetBoxes[static_cast<std::size_t>(b.m_Kind)];
    if (boxes.empty()) return false;  // no mesh
    // Most blocks are plainly in view. Every pass of such a block turns its mesh about its
    // origin, shifts it to its cells' centre and moves it to the block's place, so it lies in
    // this sphere. (Were that ever not so, the sphere would only send the block on to the
    // exact test below.)
    const math::Vec3 centre{b.m_Position[0] + b.m_HalfSize[0] - 6.0f,
                            b.m_Position[1] - (b.m_HalfSize[1] - 3.0f),
                            b.m_Position[2] - b.m_HopHeight - (b.m_HalfSize[2] - 3.0f)};
    if (view.field.SphereInside(centre, m_MeshReach[static_cast<std::size_t>(b.m_Kind)]))
        return false;
    for (int p = 0; p < b.m_Passes; ++p) {
        const auto subset = static_cast<std::size_t>(p);
        if (subset >= boxes.size() || !boxes[subset]) continue;  // the pass draws nothing
        // The pass's kept matrix, brought up to date as drawing it would: the animation of
        // such a block only shifts it to its cells' centre and changes nothing.
        const BlockPassMatrices::Inputs inputs = PassInputs(b, view.scene);
        BlockPassMatrices::Inputs& kept = b.m_DrawMatrices.inputs[p];
        if (!(kept == inputs)) {
            Matrix A = math::MatrixIdentity();
            AnimateBlockTransform(&b, p, A, dt);
            b.m_DrawMatrices.world[p] =
                PassWorld(b, p, BlockRotation(b), A, PlaceInScene(b, view.rotation));
            kept = inputs;
        }
        if (!view.world.BoxOutside(*boxes[subset], b.m_DrawMatrices.world[p])) return false;
    }
    return true;
}

bool CBlockField::NearPlaneCutsNoClosedCell(const ViewFrustum& field) const {
    // Mostly the whole grid lies beyond it; else each closed cell is asked.
    const math::Vec3 first = g_Field.CellCentre(0.0f, 0.0f, 0.0f);
    const math::Vec3 last = g_Field.CellCentre(19.0f, 19.0f, 19.0f);
    const math::Vec3 half{std::abs(last.x - first.x) * 0.5f + m_ClosedCellReach,
                          std::abs(last.y - first.y) * 0.5f + m_ClosedCellReach,
                          std::abs(last.z - first.z) * 0.5f + m_ClosedCellReach};
    if (field.BoxBeyondNearPlane(BoundingBox{(first + last) * 0.5f, half})) return true;
    return m_Enclosed.EveryClosedCell([&](int column, int row, int layer) {
        const math::Vec3 centre = g_Field.CellCentre(
            static_cast<float>(column), static_cast<float>(row), static_cast<float>(layer));
        return field.SphereBeyondNearPlane(centre, m_ClosedCellReach);
    });
}

// Advances the block's own pulse or wobble and writes the local offset of the pass to out. A block
// with half size (12, 3, 3) gets (6, 0, 0), a single cell of (6, 3, 3) gets no shift. For a
// wobbler pass above 1, out keeps what the caller had in it.
void CBlockField::AnimateBlockTransform(CBlock* block, int pass, Matrix& out, float dt) {
    CBlock& b = *block;
    const int state = CurrentGameState();
    // The explosive blocks pulse between 0.75 and 1 (once per drawn pass).
    if ((state == GAME_STATE_PLAYING && IsExplosiveKind(b.m_Kind)) ||
        (state == GAME_STATE_EDITOR && (b.m_Style == 61 || b.m_Style == 62))) {
        // At the initial rate of 5 the scale moves 5 * 0.075 = 0.375 per second, about two thirds
        // of a second from 1 to 0.75 with one pass. Setting it to the limit before turning the
        // rate round keeps it from sticking outside the range.
        b.m_Scale += dt * b.m_Rate * 0.075f;
        if (b.m_Scale > 1.0f) {
            b.m_Scale = 1.0f;
            b.m_Rate = -b.m_Rate;
        } else if (b.m_Scale < 0.75f) {
            b.m_Scale = 0.75f;
            b.m_Rate = -b.m_Rate;
        }
    }
    if (b.m_Style == STYLE_WOBBLER) {
        // The two halves move apart and together along z.
        if (pass == 0) {
            // Only pass 0 moves the offset; pass 1 uses the same value with the opposite sign, so
            // the halves stay mirrored. Pass 0 therefore has to come first. At rate 5 the offset
            // moves 2.5 units per second.
            b.m_WobbleOffset += dt * b.m_Rate * 0.5f;
            if (b.m_WobbleOffset >= 0.5f) {
                b.m_WobbleOffset = 0.5f;
                b.m_Rate = -b.m_Rate;
            } else if (b.m_WobbleOffset <= -1.5f) {
                b.m_WobbleOffset = -1.5f;
                b.m_Rate = -b.m_Rate;
            }
            out = Translation(0.0f, 0.0f, b.m_WobbleOffset);
        } else if (pass == 1) {
            out = Translation(0.0f, 0.0f, -b.m_WobbleOffset);
        }
        return;
    }
    // A multi-cell mesh is built around its centre: move it there from the first cell.
    out = Translation(b.m_HalfSize[0] - 6.0f, -(b.m_HalfSize[1] - 3.0f), -(b.m_HalfSize[2] - 3.0f));
}

void SetBlockPassStates(gfx::Device& device) {
    using gfx::RenderState;
    using gfx::SamplerState;
    using gfx::TextureStageState;
    device.SetRenderState(RenderState::CullMode, gfx::Cull::CCW);
    device.SetRenderState(RenderState::SpecularEnable, 1);
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, gfx::Blend::SrcAlpha);
    device.SetRenderState(RenderState::DestBlend, gfx::Blend::InvSrcAlpha);
    device.SetTextureStageState(0, TextureStageState::ColorArg1, gfx::TextureArg::Texture);
    device.SetTextureStageState(0, TextureStageState::ColorArg2, gfx::TextureArg::Diffuse);
    device.SetTextureStageState(0, TextureStageState::ColorOp, gfx::TextureOp::Modulate);
    // Alpha is taken from the lit material colour alone, so a block's transparency follows its
    // material and not the alpha of the atlas.
    device.SetTextureStageState(0, TextureStageState::AlphaArg1, gfx::TextureArg::Diffuse);
    device.SetTextureStageState(0, TextureStageState::AlphaOp, gfx::TextureOp::SelectArg1);
    device.SetSamplerState(0, SamplerState::MinFilter, gfx::TextureFilter::Anisotropic);
    device.SetSamplerState(0, SamplerState::MagFilter, gfx::TextureFilter::Anisotropic);
    // Addressing and mip filter are this pass's own, not whatever the last pass left.
    device.SetSamplerState(0, SamplerState::MipFilter, gfx::TextureFilter::Linear);
    device.SetSamplerState(0, SamplerState::AddressU, gfx::TextureAddress::Wrap);
    device.SetSamplerState(0, SamplerState::AddressV, gfx::TextureAddress::Wrap);
    device.SetSamplerState(0, SamplerState::AddressW, gfx::TextureAddress::Wrap);
}

void CBlockField::Render(float dt) {
    gfx::Device* device = SceneDevice();
    if (device == nullptr) return;
    using gfx::RenderState;
    using gfx::SamplerState;
    using gfx::TextureStageState;

    // 1. States of every block pass.
    const Matrix S = SceneRotation();
    SetBlockPassStates(*device);
    device->SetRenderState(RenderState::NormalizeNormals, 1);
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                 gfx::TextureTransformFlags::Count2);
    device->SetTexture(0, g_Font.m_pAtlas1.get());

    // 2. Blocks fall into emptied cells; the blocks left are recounted.
    RunFrameRules(FramePhase::BeforeDrawing, dt);

    // 3. The water drifts diagonally at 0.25 texture widths per second.
    g_Font.ScrollTextureTransform(m_TextureMatrix, m_TextureScroll[0], m_TextureScroll[1],
                                  m_TextureScroll[2], 0.25f * dt);

    const PassMaterials materials;

    // 4. Every block in list order.
    if (s_DrawShortcuts) {
        m_Enclosed.Find(m_Blocks);
        if (const auto eye = EyeInField(*device, S)) m_Enclosed.FindHiddenFrom(*eye);
    }
    const uint32_t scene = SceneCount(S);
    // What the view and projection the blocks are drawn with take in.
    const Matrix viewProjection = device->GetTransform(gfx::TransformType::View) *
                                  device->GetTransform(gfx::TransformType::Projection);
    BlockView view{ViewFrustum(viewProjection), ViewFrustum(S * viewProjection), S, scene};
    // The cells that hide the blocks behind them must be drawn whole: where the near plane
    // cuts one open, no block is left out for being hidden.
    view.hidingHolds = s_DrawShortcuts && NearPlaneCutsNoClosedCell(view.field);
    m_BlocksDrawn = 0;
    const CBlock* skippedLast = nullptr;
    TextureCache cache;
    Matrix A = math::MatrixIdentity();
    std::size_t place = 0;
    for (bool more = m_Blocks.First(); more; more = m_Blocks.Next(), ++place) {
        CBlock& b = *m_Blocks.Current();
        skippedLast = nullptr;
        if (s_DrawShortcuts && Unseen(b, place, view, dt)) {
            skippedLast = &b;
            continue;
        }
        device->SetMaterial(b.m_Material);
        if ((b.m_Colour >> 24) == 0) continue;  // hidden
        if (b.m_Hits == 0 && b.m_Presence <= 0.0f) continue;
        ++m_BlocksDrawn;

        // R and T . S are built only when a pass needs a new matrix.
        bool built = false;
        Matrix R, TS;
        const auto build = [&] {
            if (built) return;
            built = true;
            R = BlockRotation(b);
            TS = PlaceInScene(b, S);
        };

        for (int p = 0; p < b.m_Passes; ++p) {
            // 4.4.1 The pass's material.
            if (const auto passMaterial = PassMaterial(b, p, materials))
                device->SetMaterial(*passMaterial);

            // 4.4.2 The pass's animation; one that advances nothing is only needed for a new
            // matrix.
            const bool animates = AnimationAdvances(b);
            bool animated = false;
            const auto animate = [&] {
                if (animated) return;
                animated = true;
                AnimateBlockTransform(&b, p, A, dt);
            };
            if (animates || !s_DrawShortcuts) animate();
            if (p == 1 && b.m_Hits > 0 && (b.m_Style == 160 || b.m_Style == 161))
                b.m_Angle += 5.0f * dt * b.m_Rate;

            // 4.4.3 The world matrix, kept while nothing it is built from changes.
            if (s_DrawShortcuts && p < BlockPassMatrices::kPasses) {
                const BlockPassMatrices::Inputs inputs = PassInputs(b, scene);
                BlockPassMatrices::Inputs& kept = b.m_DrawMatrices.inputs[p];
                if (!(kept == inputs)) {
                    build();
                    animate();
                    b.m_DrawMatrices.world[p] = PassWorld(b, p, R, A, TS);
                    kept = inputs;
                }
                device->SetTransform(gfx::TransformType::World, b.m_DrawMatrices.world[p]);
            } else {
                build();
                animate();
                device->SetTransform(gfx::TransformType::World, PassWorld(b, p, R, A, TS));
            }

            // 4.4.5 The texture, when it differs from the last one set.
            if (!cache.Matches(b)) {
                if (b.m_TexCell[0] == TEXTURE_COLUMN_WATER) {
                    device->SetTexture(0, g_Font.m_pWater.get());
                    g_Font.SetTextureScale(1.0f, m_TextureMatrix);
                    cache.Remember(b);
                } else if (b.m_TexCell[0] == TEXTURE_COLUMN_INDESTRUCTIBLE) {
                    device->SetTexture(0, g_Font.m_pPb.get());
                    g_Font.SetTextureCellXY(1.0f, 0.125f, 0.0f, static_cast<float>(b.m_TexCell[1]));
                    cache.Forget();
                } else {
                    device->SetTexture(
                        0, b.m_AltAtlas != 0 ? g_Font.m_pAtlas2.get() : g_Font.m_pAtlas1.get());
                    g_Font.SetTextureCell(0.125f, static_cast<float>(b.m_TexCell[0]),
                                          static_cast<float>(b.m_TexCell[1]));
                    cache.Remember(b);
                }
            }

            // 4.4.6
            m_Meshes.DrawSubset(b.m_Kind, static_cast<uint32_t>(p));

            // 4.4.7 The parachute of a dropped box, while it has not faded.
            if (b.m_Style == STYLE_BOX && b.m_ParachuteFade > 0.0f) {
                build();
                animate();
                device->SetTexture(0, nullptr);
                const float w = b.m_SwingAngle;
                const Matrix chute =
                    Scaling(b.m_Scale) * YawPitchRoll(0.0f, -math::kPi / 2.0f, 0.0f) *
                    YawPitchRoll(0.0f, 2.0f * w, 2.0f * w + math::kPi / 2.0f) *
                    Translation(0.0f, -3.0f, (1.0f - b.m_Scale) * 6.0f - 9.5f) * A * TS;
                device->SetTransform(gfx::TransformType::World, chute);
                // Box materials: 0 white, 1 blue, 2 red, 3 dark grey.
                constexpr struct {
                    uint32_t subset;
                    int material;
                } kChuteParts[] = {{0, 0}, {3, 0}, {1, 2}, {2, 1}, {4, 3}};
                for (const auto& part : kChuteParts) {
                    device->SetMaterial(b.m_BoxMaterials[part.material]);
                    g_Machine.m_Models.DrawSubset(MODEL_PARACHUTE, part.subset);
                }
                cache.Forget();
            }
        }
    }
    // A skipped last block leaves the material it would have left.
    if (skippedLast != nullptr) {
        device->SetMaterial(skippedLast->m_Material);
        const bool drawn = (skippedLast->m_Colour >> 24) != 0;
        for (int p = 1; drawn && p < skippedLast->m_Passes && p <= 2; ++p) {
            if (const auto passMaterial = PassMaterial(*skippedLast, p, materials))
                device->SetMaterial(*passMaterial);
        }
    }

    // 5. The level-complete test.
    RunFrameRules(FramePhase::AfterDrawing, dt);

    // 6. Restored on every call, also on the frame the level completes.
    device->SetTextureStageState(0, TextureStageState::TextureTransformFlags,
                                 gfx::TextureTransformFlags::Disable);
    device->SetRenderState(RenderState::SpecularEnable, 0);
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device->SetTexture(0, nullptr);
}
