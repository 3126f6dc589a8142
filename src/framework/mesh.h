#pragma once
// One ".x" model: the mesh in system memory for the whole life of the object, the materials of
// the file with one texture per material, and a copy on the device (default pool) that is made
// on restore and dropped before every device reset. It is drawn one subset at a time; subset i
// holds the faces of material i. Material, texture, world transform and states are the caller's.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/device_mesh.h"
#include "platform/xfile/xfile.h"

class CXMesh {
public:
    // Names are kept to 511 characters, as the 512-byte name field held them.
    static constexpr std::size_t kNameCapacity = 512;
    // Every mesh: position, normal and one texture coordinate pair (the reader's vertex).
    static constexpr uint32_t kFvf = gfx::Fvf::Xyz | gfx::Fvf::Normal | gfx::Fvf::Tex1;

    explicit CXMesh(std::string_view name);
    virtual ~CXMesh();
    CXMesh(const CXMesh&) = delete;
    CXMesh& operator=(const CXMesh&) = delete;

    // Loads the file (found by the media search) into system memory with its materials and
    // the textures they name (loaded without the colour key; a texture that fails stays null).
    // `device` may be null: then no texture is loaded. 0, or a negative result when the file is
    // missing or bad (LoadError() says why); the mesh then has no system mesh.
    int32_t Create(gfx::Device* device, std::string_view fileName);
    // Copies the system mesh to a default-pool device mesh. E_FAIL without a system mesh or
    // when the device refuses it.
    int32_t CloneToDevice(gfx::Device* device);
    // Drops the device copy; 0.
    int32_t ReleaseDeviceMesh();
    // Draws one subset of the device copy (a subset without faces draws nothing). E_FAIL
    // without a device copy.
    int32_t RenderSubset(gfx::Device* device, uint32_t subset);
    // Releases the device copy, the textures, the materials and the system mesh; 0.
    int32_t Destroy();

    const std::string& Name() const { return m_Name; }
    bool HasSystemMesh() const { return m_pSysMemMesh != nullptr; }
    bool HasDeviceMesh() const { return m_pLocalMesh != nullptr; }
    const xfile::Mesh* SystemMesh() const { return m_pSysMemMesh.get(); }
    gfx::DeviceMesh* GetDeviceMesh() const { return m_pLocalMesh.get(); }
    uint32_t NumMaterials() const { return m_dwNumMaterials; }
    // Null past the material count.
    const gfx::Material* GetMaterial(uint32_t index) const;
    // Null past the material count, where no texture is named or where it failed to load.
    gfx::Texture* GetTexture(uint32_t index) const;
    // Why the last Create failed (empty after a success).
    const std::string& LoadError() const { return m_LoadError; }

    int32_t m_Id = 0;

private:
    std::string m_Name;
    std::shared_ptr<const xfile::Mesh> m_pSysMemMesh;  // shared by the models of one file
    std::unique_ptr<gfx::DeviceMesh> m_pLocalMesh;
    uint32_t m_dwNumMaterials = 0;
    std::vector<gfx::Material> m_pMaterials;
    std::vector<std::unique_ptr<gfx::Texture>> m_pTextures;
    std::string m_LoadError;
};

// A material of the file as the device takes it: the face colour is the diffuse colour, and
// the ambient colour stays black (the file has none).
gfx::Material MaterialFromFile(const xfile::Material& material);
