// The block drawing on the recording device: for each kind of block the subsets drawn with
// their materials, textures and world matrices; the precedence of the overriding matrices; the
// texture set once for equal cells; the states around the drawing.
#include <filesystem>
#include <functional>
#include <set>

#include "field/block_drawing.h"
#include "field/block_style.h"
#include "field/device_material.h"
#include "game/game_progress.h"
#include "support/matrix_support.h"
#include "unit/scene/level_fixture.h"

namespace scenetest {
namespace {

using math::Matrix;
using namespace testsupport::matrices;

// The frame time given to each Render call. The animated values expected below come from it, such
// as a water shift of 0.25 x 0.1 = 0.025 per frame.
constexpr float kDt = 0.1f;
constexpr float kHalfPi = math::kPi / 2.0f;

// T x S of a block: its position (less the hop) and the scene rotation.
Matrix TS(const CBlock& b) {
    // Negative z is towards the camera, so subtracting the hop height lifts the block towards the
    // viewer. The scene rotation comes last and turns the placed block along with the field.
    return Tr(b.m_Position[0], b.m_Position[1], b.m_Position[2] - b.m_HopHeight) * SceneRotation();
}
// The multi-cell shift to the mesh centre.
Matrix Centre(const CBlock& b) {
    // A block with half sizes 6, 3 and 3 gets no shift at all, so the factor matters only for
    // larger ones: a half width of 12 moves the mesh by 6 in x. The y and z shifts go the negative
    // way.
    return Tr(b.m_HalfSize[0] - 6.0f, -(b.m_HalfSize[1] - 3.0f), -(b.m_HalfSize[2] - 3.0f));
}

// One expected draw. CheckDraws compares it field by field with the recorded one at the same
// position; an empty texture means that none is bound.
struct Expected {
    int list;
    int id;
    int subset;
    gfx::Material material;
    std::string texture;
    Matrix world;
};

// One row of the table. The expectation is a function and not a list because Render itself
// advances some blocks, and their matrices must be built from the values left after it.
struct StyleCase {
    const char* name;
    std::vector<LevelBlock> blocks;
    // Changes made to the loaded block before drawing (animation state).
    std::function<void(CBlock&)> tweak;
    // The draws expected, from the block as it stands after the drawing.
    std::function<std::vector<Expected>(const CBlock&)> expected;
};

const std::string kAtlas1 = "graphics//textures//bt_1.jpg";
const std::string kAtlas2 = "graphics//textures//bt_2.jpg";
const std::string kWater = "graphics\\textures\\water.jpg";
const std::string kStrip = "graphics\\textures\\pb.jpg";

gfx::Material Own(const CBlock& b) {
    return b.m_Material;
}
gfx::Material Colour(uint32_t argb) {
    return field::ColourMaterial(argb);
}
// The block's own fixed rotation. Some kinds leave it out: the matrices expected for the explosive
// block, the spinner and the indestructible strip do without it.
Matrix R(const CBlock& b) {
    return Ypr(b.m_Rotation[0], b.m_Rotation[1], b.m_Rotation[2]);
}

class BlockDrawingTest : public LevelSceneFixture {
protected:
    // The order of the draws is part of the check. A wrong count ends this helper before an
    // element is read; a gtest ASSERT leaves only the function it stands in, so the calling test
    // goes on.
    void CheckDraws(const std::vector<Expected>& want, std::size_t from = 0) {
        const std::vector<Drawn> got = Draws();
        ASSERT_EQ(got.size() - from, want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE("draw " + std::to_string(i));
            const Drawn& d = got[from + i];
            EXPECT_EQ(d.list, want[i].list);
            EXPECT_EQ(d.id, want[i].id);
            EXPECT_EQ(d.subset, want[i].subset);
            EXPECT_EQ(d.material, want[i].material);
            EXPECT_EQ(d.texture, want[i].texture);
            ExpectMatrixNear(d.world, want[i].world, "world");
        }
    }
};

TEST_F(BlockDrawingTest, EachKindDrawsItsSubsetsWithItsMaterialsTexturesAndMatrices) {
    const std::vector<StyleCase> cases = {
        {"plain",
         {Block(1, 2, 0, 0, 3, 4)},
         nullptr,
         [](const CBlock& b) {
             // The mesh id is not the style number: style 0 happens to draw mesh 0, but style 59
             // draws mesh 19 and style 83 mesh 34.
             return std::vector<Expected>{{kBlockList, 0, 0, Own(b), kAtlas1, R(b) * TS(b)}};
         }},
        {"three hits, second atlas",
         {Block(0, 0, 1, 59, 2, 1, true)},
         nullptr,
         [](const CBlock& b) {
             // All three passes share one matrix. The first uses the block's own material, while
             // the other two have fixed colours that do not depend on the block's.
             const Matrix w = R(b) * TS(b);
             return std::vector<Expected>{{kBlockList, 19, 0, Own(b), kAtlas2, w},
                                          {kBlockList, 19, 1, Colour(0xFFBBBBFF), kAtlas2, w},
                                          {kBlockList, 19, 2, Colour(0xFF00FF00), kAtlas2, w}};
         }},
        {"switch, off",
         {Block(4, 0, 0, 83)},
         nullptr,
         [](const CBlock& b) {
             const Matrix w = R(b) * TS(b);
             return std::vector<Expected>{{kBlockList, 34, 0, Own(b), kAtlas1, w},
                                          {kBlockList, 34, 1, b.m_SwitchMaterial, kAtlas1, w}};
         }},
        {"switch, on: the second pass pulses",
         {Block(4, 0, 0, 84)},
         [](CBlock& b) {
             b.m_Active = 1;
             b.SetSwitchMaterial();
             b.m_SwitchPulse = 1.3f;
         },
         [](const CBlock& b) {
             // The pulse of 1.3 is the leftmost factor, so it scales the mesh about its own origin
             // and does not move it. The first pass keeps its size.
             return std::vector<Expected>{
                 {kBlockList, 34, 0, Own(b), kAtlas1, R(b) * TS(b)},
                 {kBlockList, 34, 1, b.m_SwitchMaterial, kAtlas1, Sc(1.3f) * R(b) * TS(b)}};
         }},
        {"pusher: the piston moves along x",
         {Block(2, 3, 0, 80)},
         [](CBlock& b) { b.m_PistonOffset = 1.5f; },
         [](const CBlock& b) {
             // The offset comes after the block's rotation, so the piston slides along the field's
             // x axis however the block itself is turned. The housing, pass 0, stays put.
             return std::vector<Expected>{
                 {kBlockList, 32, 0, Own(b), kAtlas1, R(b) * TS(b)},
                 {kBlockList, 32, 1, Colour(0xFFDDDDDD), kAtlas1, R(b) * Tr(1.5f, 0, 0) * TS(b)}};
         }},
        {"explosive: the size pulse",
         {Block(5, 5, 0, 61)},
         [](CBlock& b) { b.m_Scale = 0.9f; },
         [](const CBlock& b) {
             // One frame adds 0.1 x 5 x 0.075 = 0.0375, so the scale is 0.9375 when the matrix is
             // built. The draw must use this new value and not the 0.9 set before.
             EXPECT_FLOAT_EQ(b.m_Scale, 0.9f + kDt * 5.0f * 0.075f);
             return std::vector<Expected>{
                 {kBlockList, 20, 0, Own(b), kAtlas1, Sc(b.m_Scale) * TS(b)}};
         }},
        {"spinner: turned by its angle",
         {Block(6, 1, 0, 14)},
         [](CBlock& b) { b.m_Angle = 0.7f; },
         [](const CBlock& b) {
             // The angle takes the place of the whole block rotation and is not added to it.
             return std::vector<Expected>{
                 {kBlockList, 14, 0, Own(b), kAtlas1, Ypr(0, 0.7f, 0) * TS(b)}};
         }},
        {"generator: the second pass rolls",
         {Block(3, 3, 0, 164)},
         [](CBlock& b) {
             b.m_Angle = 0.4f;
             b.m_Scale = 0.8f;
         },
         [](const CBlock& b) {
             // The centre shift comes after the scale and the roll, so the second pass shrinks and
             // turns about the mesh's own origin. Scale and angle leave the first pass alone.
             return std::vector<Expected>{
                 {kBlockList, 68, 0, Own(b), kAtlas1, R(b) * Centre(b) * TS(b)},
                 {kBlockList, 68, 1, Colour(0xFFBBBBFF), kAtlas1,
                  Sc(0.8f) * R(b) * Ypr(0, 0, 0.4f) * Centre(b) * TS(b)}};
         }},
        {"water",
         {Block(0, 0, 0, 0, TEXTURE_COLUMN_WATER, 0)},
         nullptr,
         [](const CBlock& b) {
             // The water column swaps the texture only; mesh, material and matrix are those of a
             // plain block.
             return std::vector<Expected>{{kBlockList, 0, 0, Own(b), kWater, R(b) * TS(b)}};
         }},
        {"indestructible strip",
         {Block(7, 2, 0, 63, TEXTURE_COLUMN_INDESTRUCTIBLE, 5)},
         nullptr,
         [](const CBlock& b) {
             // The strip has its own texture, and its matrix takes the block's scale but not its
             // rotation.
             return std::vector<Expected>{
                 {kBlockList, 22, 0, Own(b), kStrip, Sc(b.m_Scale) * TS(b)}};
         }},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: load, change the block, clear the recording, draw, and only then ask
        // for the expectation, which reads the block as the drawing left it.
        LoadBlocks(c.blocks);
        CBlock& b = *Blocks().at(0);
        if (c.tweak) c.tweak(b);
        device.ClearRecording();
        g_GameBlockField.Render(kDt);
        CheckDraws(c.expected(b));
    }
}

TEST_F(BlockDrawingTest, TextureTransformsSelectTheCellTheStripAndTheScrolledWater) {
    LoadBlocks({Block(0, 0, 0, 0, 3, 4), Block(1, 0, 0, 63, TEXTURE_COLUMN_INDESTRUCTIBLE, 5),
                Block(2, 0, 0, 0, TEXTURE_COLUMN_WATER, 0)});
    // The saved level keeps the editor's block order: find each draw by its texture.
    auto drawWith = [this](const std::string& texture) {
        for (const Drawn& d : Draws())
            if (d.texture == texture) return d;
        // ASSERT cannot be used in a function that returns a value, so a missing draw is reported
        // without stopping and an empty one is handed back.
        ADD_FAILURE() << "no draw with " << texture;
        return Drawn{};
    };
    g_GameBlockField.Render(kDt);
    const auto d = Draws();
    ASSERT_EQ(d.size(), 3u);
    // A cell is an eighth of the atlas in each direction, and 3 and 4 are the column and row given
    // to the block. The strip spans the full width, so only its row, 5, selects anything.
    ExpectMatrixNear(drawWith(kAtlas1).textureMatrix, TextureCellMatrix(0.125f, 0.125f, 3, 4),
                     "cell");
    ExpectMatrixNear(drawWith(kStrip).textureMatrix, TextureCellMatrix(1.0f, 0.125f, 0, 5),
                     "strip");
    // The water moved 0.25 texture widths per second in u and v.
    Matrix water = math::MatrixIdentity();
    // With two texture coordinates the fixed-function pipeline takes the translation from the
    // third row of the matrix, hence _31 and _32 and not the fourth row.
    water._31 = water._32 = 0.25f * kDt;
    ExpectMatrixNear(drawWith(kWater).textureMatrix, water, "water");
    device.ClearRecording();
    g_GameBlockField.Render(kDt);
    // The shift adds up over the frames: 0.025 after the first and 0.05 after the second.
    water._31 = water._32 = 0.5f * kDt;
    ExpectMatrixNear(drawWith(kWater).textureMatrix, water, "water, second frame");
    // These are the draws copied from the first frame. Count2 makes the device apply the texture
    // matrix to two coordinates; without it the cells and the scroll would have no effect.
    EXPECT_EQ(d[0].state.Get(0, gfx::TextureStageState::TextureTransformFlags),
              static_cast<uint32_t>(gfx::TextureTransformFlags::Count2));
}

TEST_F(BlockDrawingTest, BoxDrawsItsParachuteWhileItHasNotFaded) {
    LoadBlocks({});
    CBlock* box = g_GameBlockField.AddBlock(10.0f, 20.0f, -6.0f);
    // The style is set before the call below, and the animation values after it, so nothing the
    // call sets can overwrite them.
    box->m_Style = STYLE_BOX;
    GetBlockStyleTransform(box);
    box->m_Scale = 0.8f;
    box->m_SwingAngle = 0.3f;
    box->m_HopHeight = 1.0f;
    box->m_ParachuteFade = 1.0f;
    g_GameBlockField.Render(kDt);
    const CBlock& b = *box;
    const Matrix body = Sc(0.8f) * Centre(b) * TS(b);
    // The swing of 0.3 appears doubled, as 0.6, in two of the angles. The z shift depends on the
    // scale: (1 - 0.8) x 6 - 9.5 = -8.3, against -9.5 at full size. The last two factors are the
    // box's own, so the parachute follows it.
    const Matrix chute = Sc(0.8f) * Ypr(0, -kHalfPi, 0) * Ypr(0, 0.6f, 0.6f + kHalfPi) *
                         Tr(0, -3, (1 - 0.8f) * 6 - 9.5f) * Centre(b) * TS(b);
    auto mat = [&](int i) { return b.m_BoxMaterials[i]; };
    // The box goes to the block list and the parachute, untextured, to the scene list. Its subsets
    // are not drawn in numerical order, and subsets 0 and 3 share material 0.
    CheckDraws({{kBlockList, BLOCK_KIND_BOX, 0, Own(b), kAtlas1, body},
                {kSceneList, MODEL_PARACHUTE, 0, mat(0), "", chute},
                {kSceneList, MODEL_PARACHUTE, 3, mat(0), "", chute},
                {kSceneList, MODEL_PARACHUTE, 1, mat(2), "", chute},
                {kSceneList, MODEL_PARACHUTE, 2, mat(1), "", chute},
                {kSceneList, MODEL_PARACHUTE, 4, mat(3), "", chute}});

    // Once faded, only the box; and the atlas is set again after the parachute's none.
    box->m_ParachuteFade = 0.0f;
    device.ClearRecording();
    g_GameBlockField.Render(kDt);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].texture, kAtlas1);
}

TEST_F(BlockDrawingTest, LaterMatrixCasesOverrideEarlierOnes) {
    // Style 100 (a 1 x 1 x 4 block): with hits left its second pass rolls; destroyed, the
    // multi-cell shrink applies to every pass.
    LoadBlocks({Block(0, 0, 0, 100)});
    CBlock& b = *Blocks().at(0);
    // These two checks guard the premise: were the style a single cell or a single pass, the cases
    // below would not compete for the matrix.
    ASSERT_FALSE(b.IsSingleCell());
    ASSERT_EQ(b.m_Passes, 2);
    b.m_Angle = 0.5f;
    b.m_Scale = 0.6f;
    g_GameBlockField.Render(kDt);
    // While hits are left, the scale of 0.6 is ignored and only the second pass turns by 0.5.
    CheckDraws({{kBlockList, 45, 0, Own(b), kAtlas1, R(b) * Centre(b) * TS(b)},
                {kBlockList, 45, 1, Colour(0xFFFFFF00), kAtlas1,
                 R(b) * Ypr(0, 0, 0.5f) * Centre(b) * TS(b)}});
    b.m_Hits = 0;
    device.ClearRecording();
    g_GameBlockField.Render(kDt);
    // With no hits left it is the other way round: both passes shrink to 0.6 and the roll of 0.5
    // is gone.
    const Matrix shrink = Sc(0.6f) * R(b) * Centre(b) * TS(b);
    CheckDraws({{kBlockList, 45, 0, Own(b), kAtlas1, shrink},
                {kBlockList, 45, 1, Colour(0xFFFFFF00), kAtlas1, shrink}});

    // Style 156 with hits left: the fixed offset beats the multi-cell rules; destroyed, the
    // shrink wins.
    LoadBlocks({Block(0, 0, 0, 156)});
    CBlock& c = *Blocks().at(0);
    c.m_Scale = 0.7f;
    device.ClearRecording();
    g_GameBlockField.Render(kDt);
    const auto before = Draws();
    ASSERT_FALSE(before.empty());
    // The shift of -3 on each axis stands where the centre shift would be, and the scale of 0.7
    // has no effect yet.
    ExpectMatrixNear(before[0].world, R(c) * Tr(-3, -3, -3) * TS(c), "156 with hits");
    c.m_Hits = 0;
    device.ClearRecording();
    g_GameBlockField.Render(kDt);
    ExpectMatrixNear(Draws().at(0).world, Sc(0.7f) * R(c) * Centre(c) * TS(c), "156 destroyed");

    // An indestructible block made of several cells and destroyed: the shrink (listed later)
    // beats the scaled kind-22 matrix.
    LoadBlocks({Block(0, 0, 0, 63)});
    CBlock& d = *Blocks().at(0);
    // Twice the usual half width makes this a multi-cell block, and the centre shift becomes 6 in
    // x.
    d.m_HalfSize = {12.0f, 3.0f, 3.0f};
    d.m_Hits = 0;
    d.m_Scale = 0.5f;
    device.ClearRecording();
    g_GameBlockField.Render(kDt);
    // The block's rotation and the centre shift are both present here, and the scaled matrix of
    // this kind has neither, so the two cases cannot be confused.
    ExpectMatrixNear(Draws().at(0).world, Sc(0.5f) * R(d) * Centre(d) * TS(d), "22 destroyed");
}

TEST_F(BlockDrawingTest, EqualCellsSetTheTextureOnceAndEveryFrameStartsAfresh) {
    // Two blocks share cell (2, 2) and one has (2, 3), so a run over the three needs just two
    // texture changes.
    LoadBlocks({Block(0, 0, 0, 0, 2, 2), Block(1, 0, 0, 0, 2, 2), Block(2, 0, 0, 0, 2, 3)});
    auto countAtlasSets = [this] {
        // Texture-matrix changes between consecutive draws show each SetTextureCell.
        int sets = 0;
        const auto d = Draws();
        // The first draw counts as a change since nothing precedes it; after that a cell counts
        // only when its matrix differs from the draw before.
        for (std::size_t i = 0; i < d.size(); ++i)
            if (i == 0 || !(d[i].textureMatrix == d[i - 1].textureMatrix)) ++sets;
        return sets;
    };
    g_GameBlockField.Render(kDt);
    EXPECT_EQ(countAtlasSets(), 2);

    // The next frame's first block sets its own cell even though it matches the last block of
    // the frame before: the device's texture transform was changed in between.
    g_Font.SetTextureCell(0.125f, 7, 7);
    device.ClearRecording();
    g_GameBlockField.Render(kDt);
    // If the last cell were remembered across frames, a block could skip setting its own and be
    // drawn with cell (7, 7) instead.
    ExpectMatrixNear(Draws().at(0).textureMatrix, TextureCellMatrix(0.125f, 0.125f, 2, 2),
                     "first cell");
}

TEST_F(BlockDrawingTest, HiddenAndRemovedBlocksAreNotDrawnButDestroyedOnesStillAre) {
    LoadBlocks({Block(0, 0, 0, 0), Block(1, 0, 0, 0), Block(2, 0, 0, 0)});
    auto blocks = Blocks();
    // The top byte is alpha, and zero there hides the block although it still has its hits.
    blocks[0]->SetColour(0x00FFFFFF);  // hidden
    blocks[1]->m_Hits = 0;             // destroyed, not yet removed: still present
    blocks[2]->m_Hits = 0;
    // Blocks 1 and 2 both have no hits left; only the presence of zero makes the second count as
    // removed.
    blocks[2]->m_Presence = 0.0f;
    g_GameBlockField.Render(kDt);
    ASSERT_EQ(Draws().size(), 1u);
    ExpectMatrixNear(Draws()[0].world, TS(*blocks[1]), "the destroyed block");

    // Revealed with alpha 0x78 it is drawn, blended.
    blocks[0]->SetColour(0x78FFFFFF);
    device.ClearRecording();
    g_GameBlockField.Render(kDt);
    // The revealed block and the destroyed one. Alpha 0x78 is 120 of 255, about 0.47, and reaches
    // the draw through the diffuse colour of the material.
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_NEAR(Draws()[0].material.Diffuse.a, 0x78 / 255.0f, 1e-6f);
    EXPECT_TRUE(Draws()[0].state.IsOn(gfx::RenderState::AlphaBlendEnable));
}

// With the camera turned away nothing is seen: the blocks that stand still are left out, the
// ones the drawing animates are drawn (and animate) as ever, and the material of the block
// left out last stays in force. Turned back, every block is drawn where it stands.
TEST_F(BlockDrawingTest, BlocksOutsideTheViewAreLeftOutUnlessTheirDrawingAnimatesThem) {
    // Styles 61, 15 and 160 are the animated ones and draw meshes 20, 15 and 67. The two blocks of
    // style 0 stand still, one at each end of the list.
    LoadBlocks({Block(0, 0, 0, 0), Block(1, 0, 0, 61), Block(2, 0, 0, 15), Block(3, 0, 0, 160),
                Block(4, 0, 0, 0)});
    const auto blocks = Blocks();
    // A colour of its own lets the check on the device's material below recognise this block, the
    // last one left out.
    blocks[4]->SetColour(0xFF336699);
    blocks[1]->m_Scale = 0.9f;
    const float scale = blocks[1]->m_Scale, wobble = blocks[2]->m_WobbleOffset,
                angle = blocks[3]->m_Angle;
    device.SetTransform(gfx::TransformType::View, Tr(0, 0, -5000));  // all behind the eye
    g_GameBlockField.Render(kDt);
    std::set<int> drawn;
    for (const Drawn& d : Draws())
        drawn.insert(d.id);
    // A set ignores order and repeated passes, so it tells only which meshes were drawn: the
    // animated three and neither block of mesh 0.
    EXPECT_EQ(drawn, (std::set<int>{20, 15, 67}));
    // Drawing is what advances these values. If the blocks were skipped while out of view, their
    // animation would stop and then resume from an old position.
    EXPECT_NE(blocks[1]->m_Scale, scale);
    EXPECT_NE(blocks[2]->m_WobbleOffset, wobble);
    EXPECT_NE(blocks[3]->m_Angle, angle);
    EXPECT_EQ(device.GetMaterial(), blocks[4]->m_Material);

    // Replaces the view set by hand above, so the second frame sees the field again.
    UpdateCameraMatrices();
    device.ClearRecording();
    g_GameBlockField.Render(kDt);
    const auto draws = Draws();
    ASSERT_FALSE(draws.empty());
    // First and last draw are the two still blocks, back in their places in the order of the list.
    EXPECT_EQ(draws.front().id, 0);
    ExpectMatrixNear(draws.front().world, R(*blocks[0]) * TS(*blocks[0]), "first block");
    EXPECT_EQ(draws.back().id, 0);
    ExpectMatrixNear(draws.back().world, R(*blocks[4]) * TS(*blocks[4]), "last block");
}

TEST_F(BlockDrawingTest, StatesAreSetAndRestoredAlsoOnTheFrameTheLevelCompletes) {
    // Only an indestructible block is left: the level-complete test after the drawing arms the
    // level-end countdown; the recount before it has run too.
    LoadBlocks({Block(0, 0, 0, 63)});
    g_GameProgress.m_DelayAfterLevel = 4.0f;
    g_GameProgress.m_LevelEndCountdown = 0.0f;
    // A deliberately wrong count: it can only become 0 if Render counts again, and the
    // indestructible block must not be included.
    g_GameBlockField.m_BlocksLeft = 99;
    // Leaves a foreign addressing mode on the device, to show that the block pass sets its own.
    device.SetSamplerState(0, gfx::SamplerState::AddressU, gfx::TextureAddress::Mirror);
    g_GameBlockField.Render(kDt);
    // The countdown starts at the full delay of 4; the frame that arms it takes nothing off.
    EXPECT_FLOAT_EQ(g_GameProgress.m_LevelEndCountdown, 4.0f);
    EXPECT_EQ(g_GameBlockField.m_BlocksLeft, 0);

    const auto draws = Draws();
    // Recorded with the first draw, so these are the states in force during the pass and not those
    // left after it.
    const gfx::DeviceState& at = draws.at(0).state;
    EXPECT_EQ(at.Get(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::CCW));
    EXPECT_TRUE(at.IsOn(gfx::RenderState::SpecularEnable));
    EXPECT_TRUE(at.IsOn(gfx::RenderState::NormalizeNormals));
    EXPECT_EQ(at.Get(gfx::RenderState::SrcBlend), static_cast<uint32_t>(gfx::Blend::SrcAlpha));
    EXPECT_EQ(at.Get(gfx::RenderState::DestBlend), static_cast<uint32_t>(gfx::Blend::InvSrcAlpha));
    EXPECT_EQ(at.Get(0, gfx::TextureStageState::ColorOp),
              static_cast<uint32_t>(gfx::TextureOp::Modulate));
    // Alpha is taken from the first argument alone, the diffuse colour, so a block's transparency
    // comes from its material and the texture's alpha plays no part.
    EXPECT_EQ(at.Get(0, gfx::TextureStageState::AlphaOp),
              static_cast<uint32_t>(gfx::TextureOp::SelectArg1));
    EXPECT_EQ(at.Get(0, gfx::TextureStageState::AlphaArg1),
              static_cast<uint32_t>(gfx::TextureArg::Diffuse));
    EXPECT_EQ(at.Get(0, gfx::SamplerState::MinFilter),
              static_cast<uint32_t>(gfx::TextureFilter::Anisotropic));
    // Addressing is the pass's own, not the mirror left by the pass before.
    EXPECT_EQ(at.Get(0, gfx::SamplerState::AddressU),
              static_cast<uint32_t>(gfx::TextureAddress::Wrap));
    EXPECT_EQ(at.Get(0, gfx::SamplerState::MipFilter),
              static_cast<uint32_t>(gfx::TextureFilter::Linear));

    // From here on the device itself is asked. A texture transform left on would shift the
    // coordinates of whatever is drawn next by the last cell.
    EXPECT_EQ(device.GetTextureStageState(0, gfx::TextureStageState::TextureTransformFlags),
              static_cast<uint32_t>(gfx::TextureTransformFlags::Disable));
    EXPECT_EQ(device.GetRenderState(gfx::RenderState::SpecularEnable), 0u);
    EXPECT_EQ(device.GetRenderState(gfx::RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(device.GetTexture(0), nullptr);
}

TEST_F(BlockDrawingTest, ExplosivePulseAndWobblerAnimation) {
    // A block of its own, outside the field, so that one pass can be animated at a time. It starts
    // at scale 1 and rate 5.
    CBlock b;
    b.m_Kind = BLOCK_KIND_EXPLOSIVE;
    Matrix out;
    // From 1 with rate 5: clamped at 1 and turned; then down at 0.375 per second to 0.75.
    g_GameBlockField.AnimateBlockTransform(&b, 0, out, 0.1f);
    // 1 + 0.0375 would pass the upper bound, so the scale is held at 1 and the sign of the rate
    // turns.
    EXPECT_FLOAT_EQ(b.m_Scale, 1.0f);
    EXPECT_FLOAT_EQ(b.m_Rate, -5.0f);
    for (int i = 0; i < 7; ++i)
        g_GameBlockField.AnimateBlockTransform(&b, 0, out, 0.1f);
    // Seven steps of 0.0375 take off 0.2625, which would give 0.7375; the lower bound holds the
    // scale at 0.75 and turns the rate again.
    EXPECT_FLOAT_EQ(b.m_Scale, 0.75f);
    EXPECT_FLOAT_EQ(b.m_Rate, 5.0f);
    // Outside play the explosive kinds do not pulse; in the editor styles 61 and 62 do.
    app.m_GameState = GAME_STATE_EDITOR;
    // In the editor the kind alone is not enough: with neither style 61 nor 62 the scale stays as
    // it is.
    g_GameBlockField.AnimateBlockTransform(&b, 0, out, 0.1f);
    EXPECT_FLOAT_EQ(b.m_Scale, 0.75f);
    b.m_Style = 61;
    g_GameBlockField.AnimateBlockTransform(&b, 0, out, 0.1f);
    // One step up from the bound: 0.75 + 0.0375.
    EXPECT_FLOAT_EQ(b.m_Scale, 0.7875f);

    CBlock w;
    w.m_Style = STYLE_WOBBLER;
    w.m_WobbleOffset = 0.45f;
    g_GameBlockField.AnimateBlockTransform(&w, 0, out, 0.1f);  // 0.45 + 0.25 -> bound 0.5
    EXPECT_FLOAT_EQ(w.m_WobbleOffset, 0.5f);
    EXPECT_FLOAT_EQ(w.m_Rate, -5.0f);
    ExpectMatrixNear(out, Tr(0, 0, 0.5f), "pass 0");
    // The second pass mirrors the offset without advancing it. With the rate now negative, another
    // step would have moved it away from the bound, and -0.5 would not come out.
    g_GameBlockField.AnimateBlockTransform(&w, 1, out, 0.1f);
    ExpectMatrixNear(out, Tr(0, 0, -0.5f), "pass 1");
    // A recognisable matrix put in beforehand shows that pass 2 leaves the output untouched.
    out = Sc(2.0f);
    g_GameBlockField.AnimateBlockTransform(&w, 2, out, 0.1f);
    ExpectMatrixNear(out, Sc(2.0f), "other passes unchanged");
}

// Blocks and panels are numbered separately and each count goes on where it stopped: 25 is
// block_26, 26 starts the panels at 1, and 32 resumes with block_27. Index 100, one past the last
// mesh, gives an empty name.
TEST_F(BlockDrawingTest, BlockMeshFilesFollowTheLoadOrder) {
    EXPECT_EQ(BlockMeshFile(0), "graphics\\models\\blocks\\block_1.x");
    EXPECT_EQ(BlockMeshFile(25), "graphics\\models\\blocks\\block_26.x");
    EXPECT_EQ(BlockMeshFile(26), "graphics\\models\\blocks\\panel_1.x");
    EXPECT_EQ(BlockMeshFile(32), "graphics\\models\\blocks\\block_27.x");
    EXPECT_EQ(BlockMeshFile(56), "graphics\\models\\blocks\\panel_28.x");
    EXPECT_EQ(BlockMeshFile(61), "graphics\\models\\blocks\\panel_29.x");
    EXPECT_EQ(BlockMeshFile(82), "graphics\\models\\blocks\\block_34.x");
    EXPECT_EQ(BlockMeshFile(83), "graphics\\models\\blocks\\box.x");
    EXPECT_EQ(BlockMeshFile(98), "graphics\\models\\blocks\\panel_64.x");
    EXPECT_EQ(BlockMeshFile(99), "graphics\\models\\blocks\\block_35.x");
    EXPECT_EQ(BlockMeshFile(100), "");
}

TEST_F(BlockDrawingTest, AMissingBlockMeshIsReportedAndTheOthersStillDraw) {
    // Deletes one mesh from the scratch directory, the one for kind 1, since file numbers start at
    // 1 and kinds at 0.
    std::filesystem::remove(scratch.Root() / "graphics/models/blocks/block_2.x");
    EXPECT_FALSE(g_GameBlockField.LoadMeshes());
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 can only match at the very start, so this tests the beginning of the
    // message and leaves the rest open.
    EXPECT_EQ(messages[0].rfind("Could't load the block meshes", 0), 0u) << messages[0];
    // The missing mesh keeps its slot. Without it every later mesh would move down by one and
    // blocks would be drawn with the wrong shape.
    EXPECT_EQ(g_GameBlockField.m_Meshes.Count(), 100);
    LoadBlocks({Block(0, 0, 0, 1), Block(1, 0, 0, 0)});  // kind 1 has no mesh now
    g_GameBlockField.Render(kDt);
    // The block without a mesh is passed over, and the one of kind 0 is still drawn.
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].id, 0);
}

}  // namespace
}  // namespace scenetest
