/*
 * Loads small mesh files from a scratch folder through CMeshList and checks the draws that reach a
 * recording device. AddFromFile reads a file and gives it the next id, CloneAllToDevice makes the
 * device copies, and DrawSubset draws from those, so most tests go through load, clone and draw in
 * that order. The fixture makes its device the application's and wraps a single draw call so that
 * its recording can be examined alone. Further tests cover device resets, failed files, meshes
 * shared between lists and the search for media files.
 */
#include "framework/mesh_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/graphics_app.h"
#include "framework/media_file.h"
#include "mesh_fixtures.h"
#include "platform/gfx/recording_device.h"
#include "platform/image/image.h"
#include "platform/os/message_box.h"

namespace {

using meshtest::WriteFile;

// Used both to create the device and to reset it, so the settings are the same before and after a
// reset.
gfx::PresentParameters SmallBackBuffer() {
    gfx::PresentParameters p;
    p.BackBufferWidth = 64;
    p.BackBufferHeight = 64;
    p.BackBufferFormat = gfx::Format::X8R8G8B8;
    p.EnableAutoDepthStencil = true;
    p.AutoDepthStencilFormat = gfx::Format::D24S8;
    return p;
}

// The positions a recorded draw used, in index order.
std::vector<std::array<float, 3>> DrawnCorners(const gfx::RecordedDraw& draw) {
    std::vector<std::array<float, 3>> corners;
    for (uint32_t index : draw.indices) {
        std::array<float, 3> p{};
        // Takes the position from the first 12 bytes of each vertex. The index is widened to
        // size_t before the multiplication, and memcpy avoids reading floats through a byte
        // pointer.
        std::memcpy(p.data(), draw.vertices.data() + size_t{index} * draw.stride, sizeof p);
        corners.push_back(p);
    }
    return corners;
}

// A mesh list on a recording device that is the application's device, in a scratch folder.
class MeshListTest : public ::testing::Test {
protected:
    // The folder is named after the running test, so tests do not see each other's files.
    MeshListTest()
        : scratch(::testing::UnitTest::GetInstance()->current_test_info()->name()),
          device(SmallBackBuffer()) {
        app.m_pDevice = &device;
    }
    // Runs before the members are destroyed, so the meshes are released while the device and the
    // application still exist.
    ~MeshListTest() override { list.DestroyAll(); }

    // The draws that one DrawSubset call made.
    std::vector<gfx::RecordedDraw> Draw(int32_t id, uint32_t subset) {
        device.BeginScene();
        // Drops what earlier calls recorded. The draws are returned by value, so a test can keep
        // them across later draws and a device reset.
        device.ClearRecording();
        list.DrawSubset(id, subset);
        device.EndScene();
        return device.Draws();
    }

    // Declared first and so destroyed last: the working directory changes back after the list and
    // the device are gone.
    meshtest::ScratchDirectory scratch;
    gfx::RecordingDevice device;
    CGraphicsApp app;
    CMeshList list;
};

// The files are added in the opposite order to that in which they were written, so the ids can
// only come from the order of the AddFromFile calls. The material counts, 2 for the quad and 1 for
// the triangle, tell which file an id holds.
TEST_F(MeshListTest, IdsFollowLoadOrderAndStartAgainAfterDestroyAll) {
    WriteFile("tri.x", meshtest::kTriangle);
    WriteFile("quad.x", meshtest::kTwoMaterialQuad);
    ASSERT_TRUE(list.AddFromFile("quad.x"));
    ASSERT_TRUE(list.AddFromFile("tri.x"));
    ASSERT_TRUE(list.CloneAllToDevice());
    for (int32_t id : {0, 1}) {
        ASSERT_NE(list.Find(id), nullptr);
        EXPECT_EQ(list.Find(id)->m_Id, id);
        // Both meshes carry the same name, so a name does not tell them apart; the id does.
        EXPECT_EQ(list.Find(id)->Name(), "CD3DFile_Mesh");
    }
    EXPECT_EQ(list.Find(0)->NumMaterials(), 2u);
    EXPECT_EQ(list.Find(1)->NumMaterials(), 1u);

    list.DestroyAll();
    EXPECT_EQ(list.Find(0), nullptr);
    ASSERT_TRUE(list.AddFromFile("tri.x"));
    ASSERT_TRUE(list.CloneAllToDevice());
    ASSERT_NE(list.Find(0), nullptr);
    EXPECT_EQ(list.Find(0)->NumMaterials(), 1u) << "ids start at 0 again";
    // One file was added after DestroyAll, so a mesh at id 1 would be a leftover.
    EXPECT_EQ(list.Find(1), nullptr);
}

TEST_F(MeshListTest, SubsetIDrawsTheFacesOfMaterialIWithTheCallersStates) {
    WriteFile("quad.x", meshtest::kTwoMaterialQuad);
    ASSERT_TRUE(list.AddFromFile("quad.x"));
    ASSERT_TRUE(list.CloneAllToDevice());

    gfx::Material mine;
    // Differs from both materials in the file, so a draw that set the mesh's own material would
    // show.
    mine.Diffuse = {0.25f, 0.5f, 0.75f, 1.0f};
    device.SetMaterial(mine);
    gfx::Matrix world = math::MatrixIdentity();
    // Moves the world by 3 in x, so a draw that put back an identity matrix would be noticed.
    world._41 = 3.0f;
    device.SetTransform(gfx::TransformType::World, world);

    // Face 1 of the file (lower right) has material 0, face 0 (upper left) material 1.
    const std::vector<std::array<float, 3>> lowerRight{{-1, -1, 0}, {1, 1, 0}, {1, -1, 0}};
    const std::vector<std::array<float, 3>> upperLeft{{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    // Subset 0 selects face 1 with indices 0,2,3, which gives corners (-1,-1), (1,1) and (1,-1).
    // Subset 1 selects face 0 with indices 0,1,2.
    for (auto [subset, corners] : {std::pair{0u, lowerRight}, std::pair{1u, upperLeft}}) {
        const auto draws = Draw(0, subset);
        ASSERT_EQ(draws.size(), 1u) << "subset " << subset;
        EXPECT_EQ(draws[0].primitiveCount, 1u);
        EXPECT_EQ(draws[0].fvf, CXMesh::kFvf);
        EXPECT_EQ(DrawnCorners(draws[0]), corners) << "subset " << subset;
        EXPECT_EQ(draws[0].state.material, mine) << "the caller's material draws";
        EXPECT_EQ(draws[0].state.Transform(gfx::TransformType::World), world);
    }
}

// Nothing is cloned here: the materials can be read as soon as the file is loaded.
TEST_F(MeshListTest, MaterialsComeFromTheFile) {
    WriteFile("quad.x", meshtest::kTwoMaterialQuad);
    ASSERT_TRUE(list.AddFromFile("quad.x"));
    const CXMesh* mesh = list.Find(0);
    ASSERT_NE(mesh->GetMaterial(0), nullptr);
    const gfx::Material& red = *mesh->GetMaterial(0);
    EXPECT_EQ(red.Diffuse, (gfx::ColorValue{1, 0, 0, 1}));
    // The file format has no ambient colour, and its specular and emissive colours have no alpha,
    // so those values are expected to be 0.
    EXPECT_EQ(red.Ambient, (gfx::ColorValue{0, 0, 0, 0}));
    EXPECT_EQ(red.Specular, (gfx::ColorValue{0.5f, 0.5f, 0.5f, 0}));
    EXPECT_EQ(red.Emissive, (gfx::ColorValue{0, 0, 0.25f, 0}));
    EXPECT_EQ(red.Power, 20.0f);
    EXPECT_EQ(mesh->GetMaterial(1)->Diffuse, (gfx::ColorValue{0, 1, 0, 1}));
    // The quad has materials 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(mesh->GetMaterial(2), nullptr);
    EXPECT_EQ(mesh->GetTexture(0), nullptr) << "no texture named";
}

// A file that is missing or bad keeps its id; the meshes after it load, clone and draw.
TEST_F(MeshListTest, AFailedFileInTheMiddleKeepsLaterIdsDrawable) {
    // One case without a file and three with contents that fail: text without the header, a vertex
    // list that ends after two of its three vertices, and a face that uses vertex 7 of 3.
    const struct {
        const char* what;
        const char* contents;  // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"nonsense", "this is not a mesh"},
        {"truncated", "xof 0303txt 0032\nMesh M {\n 3; 0;0;0;, 0;1;0;"},
        {"bad index", "xof 0303txt 0032\nMesh M { 3; 0;0;0;, 0;1;0;, 1;0;0;; 1; 3; 0,1,7;; }"},
    };
    WriteFile("tri.x", meshtest::kTriangle);
    WriteFile("quad.x", meshtest::kTwoMaterialQuad);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no meshes, so the failed file gets id 1 every time.
        list.DestroyAll();
        // A missing file is no error for remove, which matters in the first case, where middle.x
        // has not been written yet.
        if (c.contents != nullptr)
            WriteFile("middle.x", c.contents);
        else
            std::filesystem::remove("middle.x");

        EXPECT_TRUE(list.AddFromFile("tri.x"));
        EXPECT_FALSE(list.AddFromFile("middle.x")) << "a failed file is reported";
        EXPECT_TRUE(list.AddFromFile("quad.x"));
        // The failed mesh has nothing to copy and does not make the whole call fail.
        EXPECT_TRUE(list.CloneAllToDevice()) << "every mesh that loaded is copied";

        ASSERT_NE(list.Find(1), nullptr) << "the failed file keeps its id";
        EXPECT_FALSE(list.Find(1)->HasSystemMesh());
        EXPECT_FALSE(list.Find(1)->LoadError().empty());
        // Drawing the failed id records nothing, so callers can keep using fixed ids without
        // checking each load.
        EXPECT_TRUE(Draw(1, 0).empty());
        EXPECT_EQ(Draw(0, 0).size(), 1u);
        ASSERT_NE(list.Find(2), nullptr);
        EXPECT_EQ(list.Find(2)->NumMaterials(), 2u) << "id 2 is still the third file";
        EXPECT_EQ(Draw(2, 0).size(), 1u);
        EXPECT_EQ(Draw(2, 1).size(), 1u);
    }
}

TEST_F(MeshListTest, DrawingAnUnknownIdOrSubsetDoesNothing) {
    WriteFile("quad.x", meshtest::kTwoMaterialQuad);
    ASSERT_TRUE(list.AddFromFile("quad.x"));
    EXPECT_TRUE(Draw(0, 0).empty()) << "no device copy yet";
    ASSERT_TRUE(list.CloneAllToDevice());
    // With one mesh loaded, 1 is the first id past the end; the int limits would expose a lookup
    // that does arithmetic on the id before checking it.
    for (int32_t id : {-1, 1, 100, INT_MAX, INT_MIN}) {
        EXPECT_TRUE(Draw(id, 0).empty()) << id;
        EXPECT_EQ(list.Find(id), nullptr) << id;
    }
    // The quad's subsets are 0 and 1, so 2 is the first one refused.
    EXPECT_TRUE(Draw(0, 2).empty()) << "a subset past the materials";
    EXPECT_EQ(Draw(0, 1).size(), 1u);
}

// Walks the order a device reset needs: release the device copies, reset, clone again. The draws
// recorded before are compared with those after.
TEST_F(MeshListTest, ReleaseAndCloneAroundAResetDrawTheSame) {
    WriteFile("quad.x", meshtest::kTwoMaterialQuad);
    WriteFile("tri.x", meshtest::kTriangle);
    ASSERT_TRUE(list.AddFromFile("quad.x"));
    ASSERT_TRUE(list.AddFromFile("tri.x"));
    ASSERT_TRUE(list.CloneAllToDevice());
    const auto before0 = Draw(0, 0), before1 = Draw(1, 0);
    ASSERT_EQ(before0.size(), 1u);
    ASSERT_EQ(before1.size(), 1u);

    // A Reset tried too early is refused, and the list and device can still go through the proper
    // order afterwards.
    EXPECT_NE(device.Reset(SmallBackBuffer()), gfx::Result::Ok)
        << "device copies are in the default pool and block a reset";
    EXPECT_TRUE(list.ReleaseDeviceMeshes());
    EXPECT_EQ(device.DefaultPoolObjects(), 0);
    ASSERT_EQ(device.Reset(SmallBackBuffer()), gfx::Result::Ok);
    EXPECT_TRUE(Draw(0, 0).empty()) << "nothing to draw between release and clone";

    // No file is added again: the meshes keep their ids through the release, and a second clone is
    // enough to draw them.
    ASSERT_TRUE(list.CloneAllToDevice());
    for (auto [id, before] : {std::pair{0, before0}, std::pair{1, before1}}) {
        const auto after = Draw(id, 0);
        ASSERT_EQ(after.size(), 1u);
        // Compares the raw vertex bytes, so normals and texture coordinates have to match as well
        // as positions.
        EXPECT_EQ(after[0].vertices, before[0].vertices) << id;
        EXPECT_EQ(after[0].indices, before[0].indices) << id;
        EXPECT_EQ(after[0].primitiveCount, before[0].primitiveCount) << id;
    }
}

// Two lists that load one file (the game's bonuses and the menus' showcase) hold one system
// mesh between them, each with its own device copy that draws the same; once the file is
// written again, it is read again.
TEST_F(MeshListTest, ModelsOfOneFileShareTheirSystemMesh) {
    WriteFile("quad.x", meshtest::kTwoMaterialQuad);
    CMeshList showcase;
    ASSERT_TRUE(list.AddFromFile("quad.x"));
    ASSERT_TRUE(showcase.AddFromFile("quad.x"));
    ASSERT_TRUE(list.CloneAllToDevice());
    ASSERT_TRUE(showcase.CloneAllToDevice());
    // Same system mesh, different device copies: one list can release its copy without taking away
    // the other's.
    EXPECT_EQ(list.Find(0)->SystemMesh(), showcase.Find(0)->SystemMesh());
    EXPECT_NE(list.Find(0)->GetDeviceMesh(), showcase.Find(0)->GetDeviceMesh());
    // Kept as a copy, because ClearRecording below empties the device's list of draws.
    const auto mine = Draw(0, 1);
    // The fixture's Draw works on its own list, so the same steps are written out for the second
    // one.
    device.BeginScene();
    device.ClearRecording();
    showcase.DrawSubset(0, 1);
    device.EndScene();
    ASSERT_EQ(mine.size(), 1u);
    ASSERT_EQ(device.Draws().size(), 1u);
    EXPECT_EQ(DrawnCorners(device.Draws()[0]), DrawnCorners(mine[0]));

    list.DestroyAll();
    EXPECT_NE(showcase.Find(0)->SystemMesh(), nullptr) << "the other list keeps it";
    // Both lists are now empty, so the next load starts with no list holding the mesh.
    showcase.DestroyAll();

    const auto first = std::filesystem::last_write_time("quad.x");
    ASSERT_TRUE(list.AddFromFile("quad.x"));
    // list goes on holding this mesh while the file is read again, so its address cannot be reused
    // and the comparison below is meaningful.
    const xfile::Mesh* before = list.Find(0)->SystemMesh();
    WriteFile("quad.x", meshtest::kTriangle);
    // Two quick writes can get the same time stamp on a coarse file clock. Setting it two seconds
    // ahead makes the change visible whatever the resolution.
    std::filesystem::last_write_time("quad.x", first + std::chrono::seconds(2));
    ASSERT_TRUE(showcase.AddFromFile("quad.x"));
    EXPECT_NE(showcase.Find(0)->SystemMesh(), before);
    EXPECT_EQ(showcase.Find(0)->NumMaterials(), 1u) << "the file as written now";
    showcase.DestroyAll();
}

TEST_F(MeshListTest, LoadFilesShowsOneMessageNamingEveryFailedFile) {
    WriteFile("tri.x", meshtest::kTriangle);
    // Fails on its face, which uses index 2 while the mesh has two vertices, 0 and 1.
    WriteFile("bad.x", "xof 0303txt 0032\nMesh M { 2; 0;0;0;, 0;1;0;; 1; 3; 0,1,2;; }");
    std::vector<os::MessageBoxCall> shown;
    // The sink refers to a local vector, so it must be taken out before the test returns.
    auto previous = os::SetMessageBoxSink([&](const os::MessageBoxCall& c) { shown.push_back(c); });

    // Good files stand before, between and after the failures at positions 1 and 3, so the good
    // ids are 0, 2 and 4.
    const std::vector<std::string> files{"tri.x", "models\\gone.x", "tri.x", "bad.x", "tri.x"};
    const bool loaded = list.LoadFiles(files, "Could't load the block meshes");
    // Put back before the first check, because a failing ASSERT returns at once and would leave
    // the sink pointing at a dead local.
    os::SetMessageBoxSink(previous);

    EXPECT_FALSE(loaded);
    ASSERT_EQ(shown.size(), 1u) << "one message for the whole list";
    EXPECT_EQ(shown[0].caption, "Zephyrlode 2 Orvane");
    EXPECT_EQ(shown[0].icon, os::MessageBoxIcon::Error);
    // rfind with position 0 matches only at the start, so this checks that the text begins with
    // the caller's message.
    EXPECT_EQ(shown[0].text.rfind("Could't load the block meshes", 0), 0u) << shown[0].text;
    // The name was given with a backslash and is reported with a forward slash, together with the
    // reason.
    EXPECT_NE(shown[0].text.find("models/gone.x: file not found"), std::string::npos)
        << shown[0].text;
    EXPECT_NE(shown[0].text.find("bad.x"), std::string::npos) << shown[0].text;
    // Files that loaded must not appear in the message.
    EXPECT_EQ(shown[0].text.find("tri.x"), std::string::npos) << shown[0].text;
    for (int32_t id : {0, 2, 4})
        EXPECT_EQ(Draw(id, 0).size(), 1u) << "mesh " << id << " loaded and was copied";

    // A list whose files all load says nothing.
    list.DestroyAll();
    shown.clear();
    previous = os::SetMessageBoxSink([&](const os::MessageBoxCall& c) { shown.push_back(c); });
    const std::vector<std::string> good{"tri.x", "tri.x"};
    EXPECT_TRUE(list.LoadFiles(good, "Could't load the mixer meshes"));
    os::SetMessageBoxSink(previous);
    EXPECT_TRUE(shown.empty());
}

// The media search: a folder that does not exist falls back to the bare name in the working
// directory; textures named by materials are found in the working directory, not beside the
// mesh, and load without the colour key; a missing texture is silent.
TEST_F(MeshListTest, MeshesAndTheirTexturesAreFoundInTheWorkingDirectory) {
    image::Image img;
    img.width = 2;
    img.height = 1;
    // Two pixels of four bytes each, in the order red, green, blue, alpha.
    img.rgba = {0, 0, 0, 255, 255, 255, 255, 255};  // opaque black, white
    std::string error;
    // Saved with a capital S while the material asks for "skin.png", so the lookup has to ignore
    // case.
    ASSERT_TRUE(image::WritePng("Skin.png", img, error)) << error;
    WriteFile("graphics/models/blocks/penta.x", meshtest::TexturedPentagon("skin.png"));
    // A decoy beside the mesh. It is not a valid image, so picking it would leave the mesh without
    // the texture expected below.
    WriteFile("graphics/models/blocks/Skin.png", "not read: textures are not looked up here");
    // The .x text receives doubled backslashes, the escaped form inside its quoted string. No such
    // texture exists, and the mesh must still load.
    WriteFile("loose.x", meshtest::TexturedPentagon("graphics\\\\textures\\\\none.png"));

    ASSERT_TRUE(list.AddFromFile("graphics\\models\\blocks\\penta.x"));
    ASSERT_TRUE(list.AddFromFile("no\\such\\folder\\LOOSE.x")) << "the bare name is tried";
    ASSERT_TRUE(list.CloneAllToDevice());

    gfx::Texture* skin = list.Find(0)->GetTexture(0);
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->Width(), 2u);
    gfx::LockedRect locked;
    ASSERT_TRUE(gfx::Succeeded(skin->LockRect(0, locked)));
    uint32_t firstTexel = 0;
    // Copies the first four bytes as one 32-bit value with alpha in the top byte: 0xFF000000 is
    // black with alpha 255. A loader that keyed out black would have cleared that alpha.
    std::memcpy(&firstTexel, locked.pBits, sizeof firstTexel);
    skin->UnlockRect(0);
    EXPECT_EQ(firstTexel, 0xFF000000u) << "opaque black stays opaque: no colour key";
    EXPECT_EQ(list.Find(1)->GetTexture(0), nullptr) << "a missing texture is left out";

    const auto draws = Draw(0, 0);
    ASSERT_EQ(draws.size(), 1u);
    // A polygon of n corners fans into n - 2 triangles, here 5 - 2 = 3.
    EXPECT_EQ(draws[0].primitiveCount, 3u) << "the pentagon is fanned";
    // The texture is available through GetTexture, but DrawSubset leaves binding it to the caller.
    EXPECT_EQ(draws[0].state.textures[0], nullptr) << "the mesh binds no texture itself";
}

TEST_F(MeshListTest, AGameFolderDeepInTheFileSystemLoadsItsMeshes) {
    // Depths on both sides of Windows' 260-character limit, and near the system's own.
    for (const std::size_t depth : {100u, 300u, 1000u, 3000u}) {
        SCOPED_TRACE(depth);
        // Each round builds its path from this folder and returns to it, so the depths do not add
        // up.
        const std::filesystem::path base = std::filesystem::current_path();
        std::filesystem::path deep = base;
        // Each pass adds a separator and 40 characters, so a path of 90 becomes 131 and passes
        // 100. Many short names are used because file systems also limit the length of a single
        // name.
        while (deep.string().size() < depth)
            deep /= std::string(40, 'd');
        std::filesystem::create_directories(deep / "graphics");
        std::filesystem::current_path(deep);
        WriteFile("graphics/tri.x", meshtest::kTriangle);
        // Empties the list so that id 0 below is the mesh loaded in this round.
        list.DestroyAll();
        const std::vector<std::string> files{"graphics\\tri.x"};
        EXPECT_TRUE(list.LoadFiles(files, "Could't load the block meshes"));
        EXPECT_EQ(Draw(0, 0).size(), 1u);
        std::string path;
        // The full path is returned whole even at the deepest level, so kMaxPath has to be larger
        // than these depths.
        EXPECT_EQ(FindMediaFile(path, kMaxPath, "graphics\\tri.x"), S_OK);
        EXPECT_EQ(path, (deep / "graphics/tri.x").string());
        std::filesystem::current_path(base);
    }
}

// Needs no device, so it uses no fixture and makes its own scratch folder.
TEST(MediaFile, SearchAndBoundedCopy) {
    meshtest::ScratchDirectory scratch("MediaFileSearch");
    WriteFile("sub/a.x", "x");
    WriteFile("b.x", "x");
    std::string path;
    // Backslashes and upper case still find the file, and the result has the full path as it is
    // spelled on disk.
    EXPECT_EQ(FindMediaFile(path, kMaxPath, "SUB\\A.X"), S_OK);
    EXPECT_EQ(path, (scratch.Path() / "sub/a.x").string());
    // The named folder does not exist, so the bare name is tried. That hit comes back as the
    // relative "b.x", not as a full path.
    EXPECT_EQ(FindMediaFile(path, kMaxPath, "elsewhere/b.x"), S_OK);
    EXPECT_EQ(path, "b.x");
    EXPECT_EQ(FindMediaFile(path, kMaxPath, "gone\\c.x"), kFileNotFound);
    // The output is written even when the search fails, so a caller can show the name in its
    // message.
    EXPECT_EQ(path, "gone\\c.x") << "the name as it came";
    EXPECT_EQ(FindMediaFile(path, kMaxPath, ""), E_INVALIDARG);
    EXPECT_EQ(FindMediaFile(path, 0, "b.x"), E_INVALIDARG);
    // The name alone would fit in 4, but the file is found directly and its full path is what must
    // fit.
    EXPECT_EQ(FindMediaFile(path, 4, "b.x"), E_FAIL) << "the full path does not fit";

    std::string out = "old";
    // The size counts a terminator, so 4 leaves room for three characters. Cutting the text still
    // counts as success.
    EXPECT_EQ(SafeStrCopy(out, "abcdef", 4), S_OK);
    EXPECT_EQ(out, "abc");
    // With size 0 the call is refused and the earlier "abc" stays in place.
    EXPECT_EQ(SafeStrCopy(out, "abcdef", 0), E_INVALIDARG);
    EXPECT_EQ(out, "abc");
}

}  // namespace
