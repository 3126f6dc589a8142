#include "framework/mesh.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <span>

#include "framework/media_file.h"
#include "framework/result_codes.h"
#include "platform/gfx/texture_loader.h"

namespace {

// Models read from the same file share one system mesh, which nothing changes once read (the
// bonuses' models are loaded both by the game's bonuses and by the menus' showcase). A file
// written again since is read again.
xfile::Result<std::shared_ptr<const xfile::Mesh>> LoadSharedXFile(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string,
                    std::pair<std::filesystem::file_time_type, std::weak_ptr<const xfile::Mesh>>>
        loaded;
    std::error_code ec, absoluteError;
    const auto written = std::filesystem::last_write_time(path, ec);
    const std::string key =
        std::filesystem::absolute(path, absoluteError).lexically_normal().string();
    if (absoluteError) ec = absoluteError;
    {
        std::lock_guard lock(mutex);
        const auto found = loaded.find(key);
        if (!ec && found != loaded.end() && found->second.first == written) {
            if (auto mesh = found->second.second.lock())
                return xfile::Result<std::shared_ptr<const xfile::Mesh>>::Ok(std::move(mesh));
        }
    }
    xfile::Result<xfile::Mesh> read = xfile::LoadXFile(path);
    if (!read) return xfile::Result<std::shared_ptr<const xfile::Mesh>>::Fail(read.error());
    auto mesh = std::make_shared<const xfile::Mesh>(std::move(read).value());
    if (!ec) {
        std::lock_guard lock(mutex);
        std::erase_if(loaded, [](const auto& entry) { return entry.second.second.expired(); });
        loaded[key] = {written, mesh};
    }
    return xfile::Result<std::shared_ptr<const xfile::Mesh>>::Ok(std::move(mesh));
}

}  // namespace

CXMesh::CXMesh(std::string_view name) {
    SafeStrCopy(m_Name, name, kNameCapacity);
}

CXMesh::~CXMesh() {
    Destroy();
}

gfx::Material MaterialFromFile(const xfile::Material& material) {
    gfx::Material m;
    m.Diffuse = {material.diffuse[0], material.diffuse[1], material.diffuse[2],
                 material.diffuse[3]};
    m.Specular = {material.specular[0], material.specular[1], material.specular[2], 0.0f};
    m.Emissive = {material.emissive[0], material.emissive[1], material.emissive[2], 0.0f};
    m.Power = material.power;
    return m;
}

int32_t CXMesh::Create(gfx::Device* device, std::string_view fileName) {
    Destroy();
    m_LoadError.clear();

    // A failed search leaves a path that does not load; the loader says so.
    std::string path;
    const int32_t found = LocateMediaFile(path, kMaxPath, fileName);

    // The reader hands the mesh over already in the order drawing wants (faces grouped by
    // material, vertices compacted per group), so nothing is left to optimise here.
    auto loaded = LoadSharedXFile(path);
    if (!loaded) {
        m_LoadError = found == kFileNotFound ? "file not found" : loaded.error();
        return E_FAIL;
    }
    m_pSysMemMesh = std::move(loaded).value();

    const std::vector<xfile::Material>& materials = m_pSysMemMesh->materials;
    m_dwNumMaterials = static_cast<uint32_t>(materials.size());
    m_pMaterials.reserve(materials.size());
    m_pTextures.resize(materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i) {
        m_pMaterials.push_back(MaterialFromFile(materials[i]));
        if (materials[i].textureFile.empty() || device == nullptr) continue;
        // Bare names are found in the working directory, not beside the mesh. A texture that
        // is missing or bad is silently left out.
        std::string textureName, texturePath;
        SafeStrCopy(textureName, materials[i].textureFile, kMaxPath);
        LocateMediaFile(texturePath, kMaxPath, textureName);
        m_pTextures[i] = gfx::CreateTextureFromFile(*device, texturePath, gfx::ColorKey::None);
    }
    return S_OK;
}

int32_t CXMesh::CloneToDevice(gfx::Device* device) {
    if (m_pSysMemMesh == nullptr || device == nullptr) return E_FAIL;
    const xfile::Mesh& mesh = *m_pSysMemMesh;

    // Subset i is material i, so every face's attribute is the index of its subset.
    std::vector<uint32_t> indices(mesh.indices.begin(), mesh.indices.end());
    std::vector<uint32_t> attributes(mesh.FaceCount(), 0);
    for (uint32_t s = 0; s < mesh.subsets.size(); ++s) {
        const xfile::Subset& subset = mesh.subsets[s];
        for (uint32_t f = 0; f < subset.faceCount && subset.faceStart + f < attributes.size(); ++f)
            attributes[subset.faceStart + f] = s;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(mesh.vertices.data());
    std::span<const uint8_t> vertexBytes(bytes, mesh.vertices.size() * sizeof(xfile::Vertex));

    m_pLocalMesh.reset();
    m_pLocalMesh = gfx::DeviceMesh::Create(*device, kFvf, vertexBytes, indices, attributes,
                                           gfx::Pool::Default);
    if (m_pLocalMesh == nullptr) return E_FAIL;
    // The system mesh outlives its device copy: a model never drawn keeps one copy of its
    // vertices, not two.
    m_pLocalMesh->KeepVerticesOnlyIn(vertexBytes);
    return S_OK;
}

int32_t CXMesh::ReleaseDeviceMesh() {
    m_pLocalMesh.reset();
    return S_OK;
}

int32_t CXMesh::RenderSubset(gfx::Device* /*device*/, uint32_t subset) {
    // The device copy draws on the device it was cloned to.
    if (m_pLocalMesh == nullptr) return E_FAIL;
    m_pLocalMesh->DrawSubset(subset);
    return S_OK;
}

int32_t CXMesh::Destroy() {
    m_pLocalMesh.reset();
    m_pTextures.clear();
    m_pMaterials.clear();
    m_pSysMemMesh.reset();
    m_dwNumMaterials = 0;
    return S_OK;
}

const gfx::Material* CXMesh::GetMaterial(uint32_t index) const {
    return index < m_pMaterials.size() ? &m_pMaterials[index] : nullptr;
}

gfx::Texture* CXMesh::GetTexture(uint32_t index) const {
    return index < m_pTextures.size() ? m_pTextures[index].get() : nullptr;
}
