/*
 * Keeps a model in two halves: the parsed mesh in system memory and a device copy built from it on
 * demand. Loading fills just the system half and asks for no device; CloneAllToDevice then uploads
 * what lacks a device copy, and until it has run DrawSubset draws nothing. ReleaseDeviceMeshes
 * leaves the system half in place, so a later CloneAllToDevice rebuilds the copies without reading
 * the files again.
 */
#include "field/model_list.h"

#include <cstring>
#include <span>

#include "framework/graphics_app.h"
#include "platform/os/paths.h"

namespace {

gfx::Device* SharedDevice() {
    return g_pActiveApp != nullptr ? g_pActiveApp->m_pDevice : nullptr;
}

// Position, normal and one texture coordinate set. CloneAllToDevice hands the vertices over as raw
// bytes, so this format must match the layout of xfile::Vertex.
constexpr uint32_t kModelFvf = gfx::Fvf::Xyz | gfx::Fvf::Normal | gfx::Fvf::Tex1;

}  // namespace

bool CModelList::AddFromFile(std::string_view path) {
    const std::string resolved = os::ResolvePath(os::NormalizePath(std::string(path)));
    auto loaded = xfile::LoadXFile(resolved);
    if (!loaded) {
        m_LastError = std::string(path) + ": " + loaded.error();
        // If the second of three files fails, the third is still id 2.
        m_Models.push_back({});
        return false;
    }
    AddMesh(std::move(loaded).value());
    return true;
}

void CModelList::AddMesh(xfile::Mesh mesh) {
    m_Models.push_back({std::make_unique<xfile::Mesh>(std::move(mesh)), nullptr});
}

bool CModelList::CloneAllToDevice() {
    gfx::Device* device = SharedDevice();
    if (device == nullptr) return false;
    bool all = true;
    for (Model& model : m_Models) {
        // Skipping finished models makes a repeated call try just those that failed before.
        if (!model.system || model.device) continue;
        const xfile::Mesh& mesh = *model.system;
        std::vector<uint32_t> indices(mesh.indices.begin(), mesh.indices.end());
        // One subset number per face: subsets of 2 and 3 faces starting at 0 and 2 give 0, 0, 1,
        // 1, 1. A face outside the subsets stays 0.
        std::vector<uint32_t> attributes(mesh.FaceCount(), 0);
        for (uint32_t s = 0; s < mesh.subsets.size(); ++s) {
            const xfile::Subset& subset = mesh.subsets[s];
            for (uint32_t f = 0; f < subset.faceCount; ++f)
                attributes[subset.faceStart + f] = s;
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(mesh.vertices.data());
        std::string error;
        model.device = gfx::DeviceMesh::Create(
            *device, kModelFvf,
            std::span<const uint8_t>(bytes, mesh.vertices.size() * sizeof(xfile::Vertex)), indices,
            attributes, gfx::Pool::Default, &error);
        if (!model.device) {
            m_LastError = error;
            all = false;
        }
    }
    return all;
}

bool CModelList::ReleaseDeviceMeshes() {
    for (Model& model : m_Models)
        model.device.reset();
    return true;
}

void CModelList::DrawSubset(int32_t id, uint32_t subset) {
    if (id < 0 || id >= Count()) return;
    Model& model = m_Models[static_cast<std::size_t>(id)];
    if (model.device) model.device->DrawSubset(subset);
}

void CModelList::DestroyAll() {
    m_Models.clear();
}

const xfile::Mesh* CModelList::SystemMesh(int32_t id) const {
    if (id < 0 || id >= Count()) return nullptr;
    return m_Models[static_cast<std::size_t>(id)].system.get();
}
