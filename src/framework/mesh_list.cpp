/*
 * Loads models and draws them by number, keeping two views of the same meshes: m_Meshes owns them,
 * while m_ById holds plain pointers so that an id is found by indexing. Adding a mesh has to
 * extend both and raise m_NextId together, or ids and entries drift apart. After loading, the
 * device copies can be dropped and made again around a device reset while the system-memory meshes
 * stay.
 */
#include "framework/mesh_list.h"

#include "framework/graphics_app.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"

namespace {

// The caption of the game's load-failure messages (the game title).
constexpr const char* kLoadFailureCaption = "Zephyrlode 2 Orvane";
// More failed files than this are summed up in one line.
constexpr std::size_t kMaxListedFailures = 8;

// Null while no application is active: files then load without textures, and cloning a loaded mesh
// fails.
gfx::Device* SharedDevice() {
    return g_pActiveApp != nullptr ? g_pActiveApp->m_pDevice : nullptr;
}

}  // namespace

bool CMeshList::AddFromFile(std::string_view path) {
    auto* mesh = new CXMesh(kMeshName);
    mesh->m_Id = m_NextId;
    const int32_t result = mesh->Create(SharedDevice(), path);
    m_Meshes.AppendElement(mesh);
    m_ById.push_back(mesh);
    ++m_NextId;
    return SUCCEEDED(result);
}

bool CMeshList::CloneAllToDevice() {
    gfx::Device* device = SharedDevice();
    bool allCloned = true;
    for (CListNode<CXMesh>* node = m_Meshes.head; node != nullptr; node = node->next) {
        if (!node->element->HasSystemMesh()) continue;
        if (FAILED(node->element->CloneToDevice(device))) allCloned = false;
    }
    return allCloned;
}

bool CMeshList::ReleaseDeviceMeshes() {
    for (CListNode<CXMesh>* node = m_Meshes.head; node != nullptr; node = node->next)
        node->element->ReleaseDeviceMesh();
    return true;
}

void CMeshList::DrawSubset(int32_t id, uint32_t subset) {
    CXMesh* mesh = Find(id);
    if (mesh != nullptr) mesh->RenderSubset(SharedDevice(), subset);
}

CXMesh* CMeshList::Find(int32_t id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= m_ById.size()) return nullptr;
    return m_ById[static_cast<std::size_t>(id)];
}

void CMeshList::DestroyAll() {
    for (CListNode<CXMesh>* node = m_Meshes.head; node != nullptr; node = node->next)
        node->element->Destroy();
    m_Meshes.Clear();
    // Clear has just freed the meshes these pointers refer to, so they must go too.
    m_ById.clear();
    m_NextId = 0;
}

bool CMeshList::LoadFiles(std::span<const std::string> paths, std::string_view failureText) {
    std::string failures;
    std::size_t failed = 0;
    for (const std::string& path : paths) {
        if (AddFromFile(path)) continue;
        // A failed mesh was added as well, so m_NextId - 1 is its id and Find returns it. Ten
        // failures give eight lines and "(and 2 more)".
        if (++failed <= kMaxListedFailures) {
            failures += "\n" + os::NormalizePath(path) + ": " + Find(m_NextId - 1)->LoadError();
        }
    }
    if (failed > kMaxListedFailures)
        failures += "\n(and " + std::to_string(failed - kMaxListedFailures) + " more)";
    if (failed > 0) {
        os::MessageBox(std::string(failureText) + failures, kLoadFailureCaption,
                       os::MessageBoxIcon::Error);
    }
    const bool cloned = CloneAllToDevice();
    return failed == 0 && cloned;
}
